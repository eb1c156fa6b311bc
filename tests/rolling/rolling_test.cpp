// The rolling exports against the layer exports: every bar is what the layer
// gives on that bar's own window, bit for bit, whatever the thread count;
// failing windows, refused arguments and the elements outside the written
// range. Linked with the shared library, so it runs against libkestrova.so
// natively and against each Kestrova.dll under wine.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cluster_calls.h"
#include "layers/cluster_layers.h"
#include "test_support.h"

namespace {

using kestrova_test::CallLayer;
using kestrova_test::CallRollingLayer;
using kestrova_layers::Info;
using kestrova_layers::Layer;
using kestrova_layers::Params;
using kestrova_test::Guarded;
using kestrova_test::Prices;
using kestrova_test::SameBits;

struct LayerCase {
    const char* label;
    Layer layer;
    Params params;
};

Params MakeParams(int channel, int count, int mode, double width, double damping, double shift, double scale,
                  double softening) {
    Params p;
    p.channel = channel;
    p.count = count;
    p.mode = mode;
    p.width = width;
    p.damping = damping;
    p.shift = shift;
    p.scale = scale;
    p.softening = softening;
    return p;
}

// Every layer, both smoothing modes, both kinds of differentiation.
const LayerCase kLayerCases[] = {
    {"raw, spectral", Layer::Raw, MakeParams(1, 24, 1, 2.0, 0.05, 0.0, 1.0, 0.1)},
    {"raw, five-point", Layer::Raw, MakeParams(1, 10, 0, 0.0, 1.0, 0.0, 1.0, 0.1)},
    {"nd, derivative", Layer::ND, MakeParams(1, 30, 1, 0.0, 1.0, 0.0, 1.0, 0.1)},
    {"nd, Taylor", Layer::ND, MakeParams(1, 20, 0, 0.0, 1.0, 2.5, 100.0, 0.1)},
    {"pair USDCHF", Layer::Pair, MakeParams(3, 25, 1, 1.5, 0.2, -3.0, 1.0, 0.1)},
    {"family EURJPY", Layer::PerPair, MakeParams(7, 22, 1, 0.0, 1.0, 0.0, 2.0, 0.1)},
    {"signals GBPJPY", Layer::Signals, MakeParams(9, 26, 1, 0.0, 1.0, 0.0, 1.0, 1e-3)},
};

int Outputs(Layer layer) { return Info(layer).outputCount; }

bool Fails(Layer layer, double result) { return kestrova_layers::IsFailedResult(layer, result); }

// One rolling call's guarded arrays: the ten prices and the outputs, `bars`
// elements each; the outputs start as a pattern that tells them apart.
class RollingCall {
public:
    explicit RollingCall(const Prices& prices, Layer layer) : prices_(prices), layer_(layer) {
        bars_ = static_cast<int>(prices[0].size());
        for (const auto& s : prices) pairs_.emplace_back(s);
        for (int o = 0; o < Outputs(layer); ++o) {
            start_.push_back(kestrova_test::ClusterCall::OutputStart(o, bars_));
            outputs_.emplace_back(start_.back());
        }
    }

    double Run(const Params& p, int first, int threads) { return Run(p, first, threads, bars_); }
    double Run(const Params& p, int first, int threads, int bars) {
        double* in[10];
        double* out[5] = {};
        for (int k = 0; k < 10; ++k) in[k] = pairs_[static_cast<std::size_t>(k)].data();
        for (int o = 0; o < Outputs(layer_); ++o) out[o] = outputs_[static_cast<std::size_t>(o)].data();
        return CallRollingLayer(layer_, p, bars, first, threads, in, out);
    }

    double Output(int o, int bar) { return outputs_[static_cast<std::size_t>(o)][bar]; }
    std::vector<double> Output(int o) const { return outputs_[static_cast<std::size_t>(o)].Values(); }

    // The prices are never written, nor the outputs outside [from, to).
    bool OnlyWrote(int from, int to) const {
        for (std::size_t k = 0; k < pairs_.size(); ++k)
            if (!pairs_[k].UntouchedOutside(0, 0, prices_[k])) return false;
        for (std::size_t o = 0; o < outputs_.size(); ++o)
            if (!outputs_[o].UntouchedOutside(from, to, start_[o])) return false;
        return true;
    }

private:
    Prices prices_;
    Layer layer_;
    int bars_ = 0;
    std::vector<Guarded> pairs_, outputs_;
    std::vector<std::vector<double>> start_;
};

// The layer export on fresh copies of the count bars ending at `bar`: its
// result and its outputs' values at the window's last bar.
struct WindowResult {
    double result;
    std::vector<double> last;
};

WindowResult LayerOnWindow(const Prices& prices, Layer layer, const Params& p, int bar) {
    const int count = p.count;
    std::vector<std::vector<double>> copies(10), outputs(5, std::vector<double>(static_cast<std::size_t>(count)));
    double* in[10];
    double* out[5];
    for (int k = 0; k < 10; ++k) {
        const auto& s = prices[static_cast<std::size_t>(k)];
        copies[static_cast<std::size_t>(k)].assign(s.begin() + (bar - count + 1), s.begin() + bar + 1);
        in[k] = copies[static_cast<std::size_t>(k)].data();
    }
    for (int o = 0; o < 5; ++o) out[o] = outputs[static_cast<std::size_t>(o)].data();
    WindowResult w{CallLayer(layer, p, in, out), {}};
    for (int o = 0; o < Outputs(layer); ++o) w.last.push_back(outputs[static_cast<std::size_t>(o)].back());
    return w;
}

// Checks every bar of a rolling call from `begin` on against the layer on
// its window; returns the result the rolling call must give.
double ExpectEveryBarIsItsWindow(const Prices& prices, const LayerCase& c, RollingCall& call, int begin) {
    const int bars = static_cast<int>(prices[0].size());
    double expected = 0.0;
    bool failed = false;
    for (int b = begin; b < bars; ++b) {
        const WindowResult w = LayerOnWindow(prices, c.layer, c.params, b);
        const bool fails = Fails(c.layer, w.result);
        if (fails && !failed) expected = w.result;
        failed = failed || fails;
        for (int o = 0; o < Outputs(c.layer); ++o) {
            const double want = fails ? std::nan("") : w.last[static_cast<std::size_t>(o)];
            const double got = call.Output(o, b);
            if (fails ? !std::isnan(got) : !SameBits(got, want)) {
                ADD_FAILURE() << c.label << ": output " << o << " at bar " << b << " is " << got << ", the layer on "
                              << "its window gives " << want << " (result " << w.result << ")";
                return expected;
            }
        }
    }
    return expected;
}

TEST(Rolling, EveryBarIsTheLayerOnItsOwnWindow) {
    const Prices prices = kestrova_test::RealPrices(0, 70);
    for (const LayerCase& c : kLayerCases) {
        SCOPED_TRACE(c.label);
        for (int first : {-5, 0, c.params.count + 7}) {
            RollingCall call(prices, c.layer);
            const double result = call.Run(c.params, first, 0);
            const int begin = std::max(first, c.params.count - 1);
            EXPECT_EQ(ExpectEveryBarIsItsWindow(prices, c, call, begin), 0.0) << "the case should not fail";
            EXPECT_EQ(result, 0.0);
            EXPECT_TRUE(call.OnlyWrote(begin, 70)) << "first " << first;
        }
    }
}

TEST(Rolling, TheSameBitsOnAnyNumberOfThreads) {
    // Enough work (and windows) for the library to start many threads.
    kestrova_test::Random rng(7);
    const Prices prices = kestrova_test::RandomPrices(rng, 460);
    for (const LayerCase& c : {kLayerCases[2], kLayerCases[6]}) {
        SCOPED_TRACE(c.label);
        Params p = c.params;
        p.count = 200;
        RollingCall serial(prices, c.layer);
        ASSERT_EQ(serial.Run(p, 0, 1), 0.0);
        for (int threads : {0, 2, 3, 5, 8, 16, 64}) {
            RollingCall parallel(prices, c.layer);
            EXPECT_EQ(parallel.Run(p, 0, threads), 0.0);
            for (int o = 0; o < Outputs(c.layer); ++o) {
                const auto a = parallel.Output(o), b = serial.Output(o);
                for (std::size_t i = 0; i < a.size(); ++i)
                    if (!SameBits(a[i], b[i])) {
                        ADD_FAILURE() << "output " << o << " on " << threads << " threads differs at bar " << i << ": "
                                      << a[i] << " against " << b[i];
                        break;
                    }
            }
        }
    }
}

TEST(Rolling, FailingWindowsAreNaNAndTheEarliestGivesTheResult) {
    // EURUSD is zero over two stretches, each somewhat longer than a window,
    // and CHFJPY over a third: the windows inside them fail in the raw layer
    // (with different cluster codes), and the layers above pass that on.
    Prices prices = kestrova_test::RealPrices(0, 120);
    const int count = 12;
    auto zero = [&](int pair, int from, int to) {
        for (int i = from; i < to; ++i) prices[static_cast<std::size_t>(pair)][static_cast<std::size_t>(i)] = 0.0;
    };
    zero(kestrova_test::CHFJPY, 30, 30 + count + 2);
    zero(kestrova_test::EURUSD, 60, 60 + count + 3);
    zero(kestrova_test::EURUSD, 95, 95 + count + 1);
    for (const LayerCase& base : kLayerCases) {
        LayerCase c = base;
        c.params.count = count;
        SCOPED_TRACE(c.label);
        for (int threads : {1, 4}) {
            RollingCall call(prices, c.layer);
            const double result = call.Run(c.params, 0, threads);
            const double expected = ExpectEveryBarIsItsWindow(prices, c, call, count - 1);
            EXPECT_TRUE(Fails(c.layer, expected)) << "the case should fail";
            EXPECT_TRUE(SameBits(result, expected)) << result << " on " << threads << " threads, expected " << expected;
            EXPECT_TRUE(call.OnlyWrote(count - 1, 120));
        }
    }
}

// What the layer's export gives for these parameters on `prices`. The
// per-pair layer's channel picks one of ten exports: the rolling family tests
// it after width and damping.
double LayerStatus(const Prices& prices, Layer layer, Params p) {
    const bool badFamilyChannel = layer == Layer::PerPair && (p.channel < 1 || p.channel > 10);
    if (badFamilyChannel) p.channel = 1;
    const int bars = static_cast<int>(prices[0].size());
    std::vector<std::vector<double>> copies(prices.begin(), prices.end());
    std::vector<std::vector<double>> outputs(5, std::vector<double>(static_cast<std::size_t>(bars)));
    double* in[10];
    double* out[5];
    for (int k = 0; k < 10; ++k) in[k] = copies[static_cast<std::size_t>(k)].data();
    for (int o = 0; o < 5; ++o) out[o] = outputs[static_cast<std::size_t>(o)].data();
    const double result = CallLayer(layer, p, in, out);
    return result < 0.0 || !badFamilyChannel ? result : KESTROVA_E_CHANNEL;
}

// An argument the layer refuses: the rolling call returns the layer's own
// status and writes nothing, whatever the bars.
TEST(Rolling, RefusedArgumentsGiveTheLayersStatusBeforeAnythingIsWritten) {
    struct Refusal {
        const char* label;
        void (*change)(Params&);
    };
    const Refusal refusals[] = {
        {"count 9", [](Params& p) { p.count = 9; }},
        {"count 751", [](Params& p) { p.count = 751; }},
        {"damping 0", [](Params& p) { p.width = 1.0, p.damping = 0.0; }},
        {"width NaN", [](Params& p) { p.width = std::nan(""); }},
        {"damping -1", [](Params& p) { p.damping = -1.0; }},
        {"shift 21", [](Params& p) { p.shift = 21.0; }},
        {"shift NaN", [](Params& p) { p.shift = std::nan(""); }},
        {"channel 0", [](Params& p) { p.channel = 0; }},
        {"channel 11 and shift -30", [](Params& p) { p.channel = 11, p.shift = -30.0; }},
        {"softening 0 and width -1", [](Params& p) { p.softening = 0.0, p.width = -1.0; }},
        {"softening 0", [](Params& p) { p.softening = 0.0; }},
    };
    const Prices prices = kestrova_test::RealPrices(0, 40);
    int refused = 0;
    for (const LayerCase& c : kLayerCases) {
        for (const Refusal& r : refusals) {
            SCOPED_TRACE(std::string(c.label) + ", " + r.label);
            Params p = c.params;
            r.change(p);
            const double status = LayerStatus(prices, c.layer, p);
            if (status >= 0.0) continue;  // the layer does not take this argument
            ++refused;
            for (int bars : {40, 5}) {
                RollingCall call(prices, c.layer);
                EXPECT_EQ(call.Run(p, 0, 0, bars), status) << bars << " bars";
                EXPECT_TRUE(call.OnlyWrote(0, 0)) << bars << " bars";
            }
        }
    }
    EXPECT_GT(refused, 40);
}

TEST(Rolling, NothingIsWrittenWithoutAFullWindow) {
    const Prices prices = kestrova_test::RealPrices(0, 40);
    const LayerCase& c = kLayerCases[2];  // count 30
    struct Range {
        int bars, first;
    };
    for (const Range r : {Range{29, 0}, Range{0, 0}, Range{-3, 0}, Range{40, 40}, Range{40, 1000}}) {
        RollingCall call(prices, c.layer);
        EXPECT_EQ(call.Run(c.params, r.first, 0, r.bars), 0.0) << r.bars << " bars from " << r.first;
        EXPECT_TRUE(call.OnlyWrote(0, 0)) << r.bars << " bars from " << r.first;
    }
    // One bar short of the arrays: the last element stays as it was.
    RollingCall call(prices, c.layer);
    EXPECT_EQ(call.Run(c.params, 0, 0, 39), 0.0);
    EXPECT_TRUE(call.OnlyWrote(29, 39));
}

}  // namespace
