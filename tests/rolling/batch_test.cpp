// The batched rolling path against the window-by-window one, bit for bit:
// the batched filter against the one-window filter, and the engine (which
// batches long enough runs in a filtering mode) against the layer on each
// window's own copies, at every instruction set the processor has, with
// whole batches, a partial last batch and failing windows.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "cluster_calls.h"
#include "layers/run_layer.h"
#include "rolling/engine.h"
#include "rolling/policy.h"
#include "series/spectral/batch.h"
#include "spectral_support.h"
#include "test_support.h"

namespace {

using kestrova::kSeriesPerPass;
using kestrova_fast_test::AvailableLevels;
using kestrova_fast_test::ForcedLevel;
using kestrova_layers::Layer;
using kestrova_layers::Params;
using kestrova_test::SameBits;

TEST(RollingBatch, EachWindowGetsTheOneWindowFiltersBits) {
    kestrova_test::Random rng(31);
    for (auto level : AvailableLevels()) {
        const ForcedLevel forced(level);
        const int w = kestrova::WindowBatchSize();
        ASSERT_GE(w, 1);
        ASSERT_LE(w, kestrova::kMaxWindowBatch);
        if (w == 1) continue;  // the level filters window by window
        for (int count : {2, 9, 33, 100, 750}) {
            SCOPED_TRACE(count);
            // Mixed signs and magnitudes, so that any change in the order of
            // a sum shows in its last bits.
            std::vector<std::vector<double>> prices(kSeriesPerPass);
            const double* in[kSeriesPerPass];
            std::vector<std::vector<double>> filtered(kSeriesPerPass, std::vector<double>(count * w));
            double* out[kSeriesPerPass];
            for (int s = 0; s < kSeriesPerPass; ++s) {
                for (int i = 0; i < count + w - 1; ++i)
                    prices[s].push_back(rng.Uniform(-1.0, 1.0) * std::pow(10.0, rng.Uniform(-3.0, 3.0)));
                in[s] = prices[s].data();
                out[s] = filtered[s].data();
            }
            ASSERT_TRUE(kestrova::FilterWindowsSpectrally(count, 1.5, 0.05, w, in, out));
            for (int window = 0; window < w; ++window) {
                std::vector<std::vector<double>> alone(kSeriesPerPass), sums(kSeriesPerPass);
                double* series[kSeriesPerPass];
                double* sumArrays[kSeriesPerPass];
                for (int s = 0; s < kSeriesPerPass; ++s) {
                    alone[s].assign(prices[s].begin() + window, prices[s].begin() + window + count);
                    sums[s].resize(count);
                    series[s] = alone[s].data(), sumArrays[s] = sums[s].data();
                }
                ASSERT_TRUE(kestrova::FilterSpectrally(count, 1.5, 0.05, series, sumArrays, kSeriesPerPass));
                for (int s = 0; s < kSeriesPerPass; ++s)
                    for (int j = 0; j < count; ++j)
                        if (!SameBits(filtered[s][j * w + window], alone[s][j])) {
                            ADD_FAILURE() << "window " << window << " series " << s << " element " << j << ": "
                                          << filtered[s][j * w + window] << " against " << alone[s][j];
                            return;
                        }
            }
        }
    }
}

struct EngineCase {
    const char* label;
    Layer layer;
    int count, windows, mode;
    bool failing;  // EURUSD zero over a stretch: windows that fail in the raw layer
};

Params ParamsOf(const EngineCase& c) {
    Params p;
    p.channel = 9;
    p.count = c.count;
    p.mode = c.mode;
    p.width = 1.5;
    p.damping = 0.05;
    p.softening = 1e-3;
    return p;
}

TEST(RollingBatch, TheEngineGivesEveryWindowItsOwnLayersBits) {
    // Window counts one short of and past whole batches, so that the last
    // windows run alone; mode 0 never batches and checks the reference.
    const EngineCase cases[] = {
        {"raw, 750 bars", Layer::Raw, 750, 13, 1, false},
        {"signals, 200 bars", Layer::Signals, 200, 85, 1, false},
        {"raw, failing windows", Layer::Raw, 60, 150, 1, true},
        {"nd, five-point only", Layer::ND, 200, 41, 0, false},
    };
    kestrova_test::Random rng(3);
    auto ws = std::make_unique<kestrova::SignalsScratch>();
    for (const EngineCase& c : cases) {
        SCOPED_TRACE(c.label);
        const Params p = ParamsOf(c);
        const int bars = c.count - 1 + c.windows;
        kestrova_test::Prices prices = kestrova_test::RandomPrices(rng, bars);
        if (c.failing)
            for (int i = c.count + 10; i < c.count + 80; ++i) prices[0][static_cast<std::size_t>(i)] = 0.0;
        const int outputs = kestrova_layers::Info(c.layer).outputCount;

        // The reference: the layer on fresh copies of each window.
        std::vector<std::vector<double>> want(outputs, std::vector<double>(bars, 0.0));
        double wantResult = 0.0;
        for (int bar = c.count - 1; bar < bars; ++bar) {
            std::vector<std::vector<double>> copies(kSeriesPerPass), out(5, std::vector<double>(c.count));
            kestrova::PairSeries pairs;
            double* o[5];
            for (int k = 0; k < kSeriesPerPass; ++k) {
                copies[k].assign(prices[k].begin() + (bar - c.count + 1), prices[k].begin() + bar + 1);
                pairs[static_cast<std::size_t>(k)] = copies[k].data();
            }
            for (int k = 0; k < 5; ++k) o[k] = out[k].data();
            const double result = kestrova::RunLayer(c.layer, p, pairs, o, *ws);
            const bool failed = kestrova_layers::IsFailedResult(c.layer, result);
            if (failed && wantResult == 0.0) wantResult = result;
            for (int k = 0; k < outputs; ++k) want[k][bar] = failed ? std::nan("") : out[k][c.count - 1];
        }
        ASSERT_EQ(c.failing, wantResult != 0.0);

        for (auto level : AvailableLevels()) {
            const ForcedLevel forced(level);
            for (int threads : {1, 4}) {
                SCOPED_TRACE(threads);
                std::vector<std::vector<double>> got(outputs, std::vector<double>(bars, 0.0));
                kestrova::RollingRequest r{c.layer, p, bars, 0, threads, {}, {}};
                for (int k = 0; k < kSeriesPerPass; ++k) r.pairs[k] = prices[k].data();
                for (int k = 0; k < outputs; ++k) r.outputs[k] = got[k].data();
                EXPECT_TRUE(SameBits(kestrova::RunRolling(r), wantResult));
                for (int k = 0; k < outputs; ++k)
                    for (int bar = 0; bar < bars; ++bar)
                        if (!SameBits(got[k][bar], want[k][bar]) &&
                            !(std::isnan(got[k][bar]) && std::isnan(want[k][bar]))) {
                            ADD_FAILURE() << "output " << k << " at bar " << bar << ": " << got[k][bar]
                                          << " against " << want[k][bar];
                            return;
                        }
            }
        }
    }
}

TEST(RollingBatch, OnlyLongRunsInAFilteringModeAreBatched) {
    struct Case {
        int windows, count, mode, batch;
        bool batched;
    };
    const Case cases[] = {
        {6000, 750, 1, 8, true},
        {8, 750, 1, 8, true},     // one whole batch, milliseconds of work
        {7, 750, 1, 8, false},    // no whole batch
        {6000, 750, 0, 8, false}, // nothing to filter
        {6000, 750, 1, 1, false}, // a level without batches
        {20, 20, 1, 8, false},    // too little work to start a thread for
    };
    for (const Case& c : cases)
        EXPECT_EQ(kestrova::BatchWindows(c.windows, c.count, c.mode, c.batch), c.batched)
            << c.windows << " windows of " << c.count << ", mode " << c.mode << ", batch " << c.batch;
}

}  // namespace
