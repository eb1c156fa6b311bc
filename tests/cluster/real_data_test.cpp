// The engine on real daily closes around the day the Swiss franc was set
// free: the differentials must move with the prices they come from.
#include <gtest/gtest.h>

#include <cmath>

#include "cluster_calls.h"

namespace {

using namespace kestrova_test;

using Series = std::vector<double>;

int LargestMagnitudeAt(const Series& s) {
    int at = 0;
    for (int i = 1; i < static_cast<int>(s.size()); ++i)
        if (std::fabs(s[static_cast<std::size_t>(i)]) > std::fabs(s[static_cast<std::size_t>(at)])) at = i;
    return at;
}

class RealData : public ::testing::TestWithParam<int> {};  // the smoothing mode

TEST_P(RealData, RawIndexesAreScaledAndTheProductLiesInZeroOne) {
    ClusterArgs a;
    a.count = kRealCloseCount;
    a.mode = GetParam();
    ClusterCall call(RealPrices(0, kRealCloseCount), 5);
    const double product = call.Run(RawExport(), a);
    EXPECT_GT(product, 0.0);
    EXPECT_LE(product, 1.0);
    for (int cur = 0; cur < 5; ++cur) {
        const Series index = call.Output(cur, a.count);
        EXPECT_EQ(std::fabs(index[static_cast<std::size_t>(LargestMagnitudeAt(index))]), 1.0) << cur;
    }
}

// A pair's differential index is the change of its base currency's index
// against its quote currency's, so it moves with the pair's own price: with
// base and quote swapped the correlation would be close to -1.
TEST_P(RealData, EveryPairIndexMovesWithItsOwnPrice) {
    ClusterArgs a;
    a.count = kRealCloseCount;
    a.mode = GetParam();
    for (int channel = 1; channel <= 10; ++channel) {
        a.channel = channel;
        ClusterCall call(RealPrices(0, kRealCloseCount), 4);
        ASSERT_GT(call.Run(PairExport(), a), 0.0);
        Series pair = call.Output(0, a.count);
        Series smoothed = call.Pair(channel - 1, a.count);
        Series priceChange(smoothed.size()), product(smoothed.size());
        GetFirstDeriv(0, a.count, 1.0, smoothed.data(), priceChange.data());
        EXPECT_GT(GetPairCorrLinear(0, a.count, pair.data(), priceChange.data(), product.data()), 0.99)
            << kPairNames[channel - 1];
    }
}

// On 2015-01-15 every franc cross fell by about 15%: the franc's ND index
// has its largest rise there, and the pairs quoted in francs their largest
// falls (CHFJPY, with the franc as base, its largest rise).
TEST_P(RealData, TheFrancShockStandsOutOnItsDay) {
    ClusterArgs a;
    a.count = kRealCloseCount;
    a.mode = GetParam();
    ClusterCall nd(RealPrices(0, kRealCloseCount), 5);
    ASSERT_GT(nd.Run(NDExport(), a), 0.0);
    const Series chf = nd.Output(CHF, a.count);
    const int at = LargestMagnitudeAt(chf);
    EXPECT_NEAR(at, kFrancFloorRemovedRow, 1);
    EXPECT_EQ(chf[static_cast<std::size_t>(at)], 1.0);

    const std::pair<int, double> francPairs[] = {{USDCHF, -1.0}, {EURCHF, -1.0}, {GBPCHF, -1.0}, {CHFJPY, 1.0}};
    for (auto [pair, sign] : francPairs) {
        ClusterCall call(RealPrices(0, kRealCloseCount), 3);
        ASSERT_GT(call.Run(PerPairExport(pair), a), 0.0);
        const Series index = call.Output(2, a.count);
        const int extreme = LargestMagnitudeAt(index);
        EXPECT_NEAR(extreme, kFrancFloorRemovedRow, 1) << kPairNames[pair];
        EXPECT_EQ(index[static_cast<std::size_t>(extreme)], sign) << kPairNames[pair];
    }
}

INSTANTIATE_TEST_SUITE_P(BothModes, RealData, ::testing::Values(0, 1));

}  // namespace
