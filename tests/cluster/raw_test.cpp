// The raw layer against a reference built from the exported primitives in
// the order of the correlation table (the currency blocks of
// cluster/tables.h), and the statuses degenerate pairs give
// through every layer.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "cluster/tables.h"
#include "cluster_calls.h"

namespace {

using namespace kestrova_test;

struct RawReference {
    double result;
    Prices smoothed;
    std::array<std::vector<double>, 5> indexes;
};

// The raw layer step by step: smooth each series, then per block clear the
// index, add the product series of each correlation that passes, and scale.
RawReference ReferenceRaw(const Prices& prices, const ClusterArgs& a) {
    const int size = static_cast<int>(prices[0].size());
    const int n = a.count;
    RawReference ref{1.0, prices, {}};
    for (auto& s : ref.smoothed) GetSmoothing(n, a.mode, a.width, a.damping, s.data());
    for (int b = 0; b < 5; ++b) ref.indexes[static_cast<std::size_t>(b)] = ClusterCall::OutputStart(b, size);

    auto operand = [&](const kestrova::Operand& q) {
        std::vector<double> v = ref.smoothed[static_cast<std::size_t>(q.pair)];
        if (q.reciprocal)
            for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = 1.0 / v[static_cast<std::size_t>(i)];
        return v;
    };
    for (int b = 0; b < 5; ++b) {
        std::vector<double>& index = ref.indexes[static_cast<std::size_t>(b)];
        for (int i = 0; i < n; ++i) index[static_cast<std::size_t>(i)] = 0.0;
        for (int k = 0; k < 6; ++k) {
            const kestrova::CurrencyBlock& block = kestrova::kCurrencyBlocks[b];
            std::vector<double> first = operand(block.operands[block.correlations[k].first]);
            std::vector<double> second = operand(block.operands[block.correlations[k].second]);
            std::vector<double> product(static_cast<std::size_t>(n));
            const double c = GetPairCorrShape(0, n, first.data(), second.data(), product.data());
            ref.result = ref.result * c;
            if (c == KESTROVA_E_CORRELATION) {
                ref.result = KESTROVA_E_CLUSTER_CORRELATION(b + 1, k);
                return ref;
            }
            for (int i = 0; i < n; ++i) index[static_cast<std::size_t>(i)] += product[static_cast<std::size_t>(i)];
        }
        if (NormToTrueMax(0, n, index.data()) == KESTROVA_E_NOT_NORMALISABLE) {
            ref.result = KESTROVA_E_CLUSTER_SCALING(b + 1);
            return ref;
        }
    }
    return ref;
}

// Runs the raw export on guarded copies and compares everything with the
// reference: result, the five indexes (untouched ones included) and the
// smoothed pair series, bit for bit, and nothing written from count on.
void ExpectRawMatchesReference(const Prices& prices, const ClusterArgs& a, const std::string& what) {
    const RawReference ref = ReferenceRaw(prices, a);
    ClusterCall call(prices, 5);
    const double result = call.Run(RawExport(), a);
    EXPECT_TRUE(SameBits(result, ref.result)) << what << ": " << result << " vs " << ref.result;
    for (int b = 0; b < 5; ++b)
        EXPECT_TRUE(SameSeries(call.Output(b), ref.indexes[static_cast<std::size_t>(b)])) << what << ": index " << b;
    for (int k = 0; k < 10; ++k)
        EXPECT_TRUE(SameSeries(call.Pair(k), ref.smoothed[static_cast<std::size_t>(k)])) << what << ": pair " << k;
    EXPECT_TRUE(call.NothingWrittenFrom(a.count)) << what;
}

TEST(RawLayer, FollowsTheCorrelationTableBitForBit) {
    struct Case {
        int count, mode;
        double width, damping;
    } const cases[] = {
        {10, 1, 2.0, 0.05}, {111, 0, 0.0, 0.0}, {111, -5, 1.0, 0.1}, {200, 7, 3.0, 0.01}, {750, 1, 2.0, 0.05},
    };
    Random rng(11);
    for (const auto& c : cases) {
        ClusterArgs a;
        a.count = c.count;
        a.mode = c.mode;
        a.width = c.width;
        a.damping = c.damping;
        const Prices prices = RandomPrices(rng, c.count + 7);
        ExpectRawMatchesReference(prices, a, "count " + std::to_string(c.count) + " mode " + std::to_string(c.mode));
    }
}

TEST(RawLayer, ModeBelowZeroActsAsZeroAndAboveOneAsOne) {
    Random rng(12);
    const Prices prices = RandomPrices(rng, 60);
    ClusterArgs a;
    a.count = 60;
    for (auto [mode, same] : {std::pair{-5, 0}, std::pair{7, 1}}) {
        ClusterCall x(prices, 5), y(prices, 5);
        a.mode = mode;
        const double rx = x.Run(RawExport(), a);
        a.mode = same;
        const double ry = y.Run(RawExport(), a);
        EXPECT_TRUE(SameBits(rx, ry)) << mode;
        for (int b = 0; b < 5; ++b) EXPECT_TRUE(SameSeries(x.Output(b), y.Output(b))) << mode;
    }
}

// A pair that is 0 throughout makes the first correlation that uses it
// directly fail, or, entering first as a reciprocal (an infinity), the
// block's scaling: the product series turn NaN and the index cannot be
// scaled.
struct DegenerateCase {
    int zeroPair;
    int expected;
};
const DegenerateCase kDegenerate[] = {
    {USDCHF, -111}, {EURGBP, -210}, {EURUSD, -116}, {GBPUSD, -116}, {USDJPY, -112},
    {EURCHF, -211}, {EURJPY, -212}, {GBPCHF, -310}, {GBPJPY, -311}, {CHFJPY, -412},
};

TEST(RawLayer, ZeroPairGivesItsClusterStatusAndLeavesEarlierBlocksComplete) {
    Random rng(13);
    for (const auto& c : kDegenerate) {
        Prices prices = RandomPrices(rng, 50);
        prices[static_cast<std::size_t>(c.zeroPair)].assign(50, 0.0);
        ClusterArgs a;
        a.count = 43;
        const RawReference ref = ReferenceRaw(prices, a);
        ASSERT_EQ(ref.result, c.expected) << kPairNames[c.zeroPair];
        // Outputs of the earlier blocks complete, the failing block's partial
        // sum, the later blocks untouched: all as the reference left them.
        ExpectRawMatchesReference(prices, a, std::string(kPairNames[c.zeroPair]));
    }
}

TEST(ClusterLayers, ReturnTheRawStatusUnchangedWithoutWritingTheirOutputs) {
    Random rng(14);
    for (const auto& c : kDegenerate) {
        Prices prices = RandomPrices(rng, 30);
        prices[static_cast<std::size_t>(c.zeroPair)].assign(30, 0.0);
        ClusterArgs a;
        a.count = 30;
        a.channel = 4;
        a.shift = 1.5;
        const RawReference ref = ReferenceRaw(prices, a);
        for (const auto& e : AllClusterExports()) {
            if (e.layer == Layer::Raw) continue;
            ClusterCall call(prices, e.outputs);
            EXPECT_EQ(call.Run(e, a), c.expected) << e.name << " " << kPairNames[c.zeroPair];
            EXPECT_TRUE(call.OutputsUntouched()) << e.name << " " << kPairNames[c.zeroPair];
            for (int k = 0; k < 10; ++k)
                EXPECT_TRUE(SameSeries(call.Pair(k), ref.smoothed[static_cast<std::size_t>(k)]))
                    << e.name << ": pair arrays are smoothed all the same";
        }
    }
}

// A pair series that crosses zero makes some coefficients negative; their
// product is not a status, yet every layer above returns it at once.
TEST(ClusterLayers, PassANegativeCoefficientProductUpLikeAStatus) {
    Random rng(15);
    Prices prices = RandomPrices(rng, 60);
    for (int i = 0; i < 60; ++i) prices[USDCHF][static_cast<std::size_t>(i)] = std::sin(0.3 * i + 0.1);
    ClusterArgs a;
    a.count = 60;
    a.mode = 0;
    const RawReference ref = ReferenceRaw(prices, a);
    ASSERT_LT(ref.result, 0.0);
    ASSERT_GT(ref.result, -1.0);  // not one of the statuses
    ExpectRawMatchesReference(prices, a, "zero-crossing USDCHF");
    for (const auto& e : AllClusterExports()) {
        if (e.layer == Layer::Raw) continue;
        ClusterCall call(prices, e.outputs);
        EXPECT_TRUE(SameBits(call.Run(e, a), ref.result)) << e.name;
        EXPECT_TRUE(call.OutputsUntouched()) << e.name;
    }
}

}  // namespace
