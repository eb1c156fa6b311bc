// The cluster routines and their working storage: nothing is read that the
// same call did not write, nothing is written from count on, and the
// intermediate indexes are where the layers above look for them.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "cluster/nd.h"
#include "cluster/pair.h"
#include "cluster/raw.h"
#include "cluster/signals.h"
#include "cluster_calls.h"
#include "concurrency.h"

namespace {

using namespace kestrova_test;
// The signal layer's scratch holds every other cluster layer's.
using kestrova::SignalsScratch;

constexpr int kSeriesInStorage = 16;
static_assert(sizeof(SignalsScratch) == kSeriesInStorage * kestrova::kMaxBars * sizeof(double));

void Fill(SignalsScratch& ws, double value) {
    double* all = reinterpret_cast<double*>(&ws);
    for (int i = 0; i < kSeriesInStorage * kestrova::kMaxBars; ++i) all[i] = value;
}

// Runs every cluster routine on its own copy of `prices`, each with
// working storage filled with `fill` beforehand, and returns all results,
// outputs and smoothed series. With count below 750, it also checks that
// no scratch element from count on was written.
Observed RunAll(const Prices& prices, int count, double fill) {
    auto ws = std::make_unique<SignalsScratch>();
    Observed seen;
    auto run = [&](auto&& routine, int outputs) {
        Fill(*ws, fill);
        Prices copy = prices;
        kestrova::PairSeries pairs{};
        for (int k = 0; k < 10; ++k) pairs[static_cast<std::size_t>(k)] = copy[static_cast<std::size_t>(k)].data();
        std::vector<std::vector<double>> out(static_cast<std::size_t>(outputs), std::vector<double>(static_cast<std::size_t>(count), 0.0));
        seen.push_back(routine(pairs, out, *ws));
        for (const auto& o : out) seen.insert(seen.end(), o.begin(), o.end());
        for (const auto& s : copy) seen.insert(seen.end(), s.begin(), s.end());
        const double* all = reinterpret_cast<const double*>(ws.get());
        for (int series = 0; series < kSeriesInStorage; ++series)
            for (int i = count; i < kestrova::kMaxBars; ++i)
                ASSERT_TRUE(SameBits(all[series * kestrova::kMaxBars + i], fill))
                    << "scratch series " << series << " written at " << i;
    };
    using Out = std::vector<std::vector<double>>;
    run([&](const kestrova::PairSeries& p, Out& o, SignalsScratch& w) {
        return kestrova::GetRawClusterIndexes(count, 1, 2.0, 0.05, p, {o[0].data(), o[1].data(), o[2].data(), o[3].data(), o[4].data()},
                                              w.pairLayer.ndLayer.rawLayer);
    }, 5);
    run([&](const kestrova::PairSeries& p, Out& o, SignalsScratch& w) {
        return kestrova::GetNDClusterIndexes(count, 1, 2.0, 0.05, 1.5, 1.0, p, {o[0].data(), o[1].data(), o[2].data(), o[3].data(), o[4].data()},
                                             w.pairLayer.ndLayer);
    }, 5);
    run([&](const kestrova::PairSeries& p, Out& o, SignalsScratch& w) {
        return kestrova::GetNormDiffIndexPair(7, count, 0, 0.0, 0.0, -2.0, 1.0, p, o[0].data(), o[1].data(), o[2].data(), o[3].data(),
                                              w.pairLayer);
    }, 4);
    run([&](const kestrova::PairSeries& p, Out& o, SignalsScratch& w) {
        return kestrova::GetNormDiffIndexForPair(kestrova::kGBPCHF, count, 1, 2.0, 0.05, 1.0, p, o[0].data(), o[1].data(), o[2].data(),
                                                 w.pairLayer.ndLayer);
    }, 3);
    run([&](const kestrova::PairSeries& p, Out& o, SignalsScratch& w) {
        return kestrova::GetNDIRHTSignals(3, count, 1, 2.0, 0.05, 0.0, 1.0, 1e-3, p, o[0].data(), o[1].data(), o[2].data(), w);
    }, 3);
    return seen;
}

TEST(ClusterScratch, ResultsDoNotDependOnWhatTheStorageHeldBefore) {
    Random rng(31);
    for (int count : {10, 97, 750}) {
        const Prices prices = RandomPrices(rng, count);
        const Observed zeroFilled = RunAll(prices, count, 0.0);
        const Observed nanFilled = RunAll(prices, count, std::numeric_limits<double>::quiet_NaN());
        const Observed hugeFilled = RunAll(prices, count, -1e300);
        EXPECT_TRUE(SameObservation(zeroFilled, nanFilled)) << count;
        EXPECT_TRUE(SameObservation(zeroFilled, hugeFilled)) << count;
    }
}

// The ND layer leaves the raw indexes in RawIndexUSD ... RawIndexJPY and
// the pair layer its ND indexes in NDIndexUSD ... NDIndexJPY; the signals
// weight by what the pair layer wrote to WorkEnergy.
TEST(ClusterScratch, IntermediateIndexesAreLeftInTheirNamedSeries) {
    Random rng(32);
    const int n = 55;
    const Prices prices = RandomPrices(rng, n);
    ClusterArgs a;
    a.count = n;
    a.shift = 2.0;
    a.channel = 9;
    ClusterCall raw(prices, 5), nd(prices, 5), pairLayer(prices, 4);
    ASSERT_GT(raw.Run(RawExport(), a), 0.0);
    ASSERT_GT(nd.Run(NDExport(), a), 0.0);
    ASSERT_GT(pairLayer.Run(PairExport(), a), 0.0);

    auto ws = std::make_unique<SignalsScratch>();
    Prices copy = prices;
    kestrova::PairSeries pairs{};
    for (int k = 0; k < 10; ++k) pairs[static_cast<std::size_t>(k)] = copy[static_cast<std::size_t>(k)].data();
    std::vector<double> pair(n), base(n), quote(n);
    ASSERT_GT(kestrova::GetNDIRHTSignals(a.channel, n, a.mode, a.width, a.damping, a.shift, a.scale, a.softening,
                                         pairs, pair.data(), base.data(), quote.data(), *ws),
              0.0);
    auto head = [n](const double* s) { return std::vector<double>(s, s + n); };
    const auto& rawScratch = ws->pairLayer.ndLayer.raw;
    const auto& ndScratch = ws->pairLayer.nd;
    const double* rawIndexes[5] = {rawScratch.RawIndexUSD, rawScratch.RawIndexEUR, rawScratch.RawIndexGBP, rawScratch.RawIndexCHF, rawScratch.RawIndexJPY};
    const double* ndIndexes[5] = {ndScratch.NDIndexUSD, ndScratch.NDIndexEUR, ndScratch.NDIndexGBP, ndScratch.NDIndexCHF, ndScratch.NDIndexJPY};
    for (int cur = 0; cur < 5; ++cur) {
        EXPECT_TRUE(SameSeries(head(rawIndexes[cur]), raw.Output(cur, n))) << cur;
        EXPECT_TRUE(SameSeries(head(ndIndexes[cur]), nd.Output(cur, n))) << cur;
    }
    EXPECT_TRUE(SameSeries(head(ws->WorkEnergy), pairLayer.Output(3, n)));
}

}  // namespace
