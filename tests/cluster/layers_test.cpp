// The layers above the raw one: the ND layer against the differentiated raw
// indexes, the pair layer against the channel table, the per-pair family
// against both, and the signals against the pair layer; each bit for bit.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "cluster_calls.h"

namespace {

using namespace kestrova_test;

using Series = std::vector<double>;

// Base and quote currency of each channel (1 ... 10).
const int kChannelCurrencies[10][2] = {
    {EUR, USD}, {GBP, USD}, {USD, CHF}, {USD, JPY}, {EUR, GBP},
    {EUR, CHF}, {EUR, JPY}, {GBP, CHF}, {GBP, JPY}, {CHF, JPY},
};

// What one export call gave back: its status or coefficient, and its output series in the export's
// own order.
struct LayerRun {
    double result;
    std::vector<Series> outputs;  // over 0 ... count-1
};

// Makes one call on fresh buffers and also checks that nothing was written from bar count on. The
// prices may be longer than count, so each output is cut to count bars and can be compared
// directly with a series computed here.
LayerRun RunLayer(const ClusterExport& e, const Prices& prices, const ClusterArgs& a) {
    ClusterCall call(prices, e.outputs);
    LayerRun run{call.Run(e, a), {}};
    EXPECT_TRUE(call.NothingWrittenFrom(a.count)) << e.name;
    for (int o = 0; o < e.outputs; ++o) run.outputs.push_back(call.Output(o, a.count));
    return run;
}

// The change of scale * input as the layers take it, and its scaling.
double DifferentiateAndScale(const Series& input, Series& output, double shift, double scale) {
    const int n = static_cast<int>(input.size());
    Series in = input;
    output.assign(input.size(), 0.0);
    // A zero shift needs its own path, because GetTaylorSum would return without writing any
    // output.
    if (shift == 0.0)
        GetFirstDeriv(0, n, scale, in.data(), output.data());
    else
        GetTaylorSum(0, n, shift, scale, in.data(), output.data());
    // The caller gets the scaling, which is not positive when the series cannot be scaled, as when
    // it is all zero.
    return NormToTrueMax(0, n, output.data());
}

// An empty series also counts as all zero.
bool AllZero(const Series& s) {
    for (double v : s)
        if (!SameBits(v, 0.0)) return false;
    return true;
}

// Runs every export on prices of 1 at the shortest, a middle and the longest count accepted. The
// raw indexes are then constant, so every change above them is 0. The exports differ in what they
// leave behind: ND and per-pair calls write their zeros, while pair and signal calls return before
// writing.
TEST(ClusterLayers, AllOnesGiveRawOnesAndTheLayersAboveMinusSeven) {
    for (int count : {10, 37, 750}) {
        // Three bars more than count, so the call has input beyond the window that it must not
        // turn into output.
        const Prices ones = ConstantPrices(count + 3, 1.0);
        ClusterArgs a;
        a.count = count;
        a.mode = 0;
        a.width = 0.0;
        a.damping = 0.0;
        for (const auto& e : AllClusterExports()) {
            ClusterCall call(ones, e.outputs);
            const double result = call.Run(e, a);
            EXPECT_TRUE(call.NothingWrittenFrom(count)) << e.name;
            switch (e.layer) {
                case Layer::Raw:  // every coefficient 1, every index 1 at every bar
                    EXPECT_TRUE(SameBits(result, 1.0)) << count;
                    for (int o = 0; o < 5; ++o) EXPECT_TRUE(SameSeries(call.Output(o, count), Series(count, 1.0)));
                    break;
                case Layer::ND:  // the derivatives are 0 and JPY's cannot be scaled
                case Layer::PerPair:
                    EXPECT_EQ(result, KESTROVA_E_NOT_NORMALISABLE) << e.name << " " << count;
                    for (int o = 0; o < e.outputs; ++o) EXPECT_TRUE(AllZero(call.Output(o, count))) << e.name;
                    break;
                case Layer::Pair:  // the ND layer's -7 comes back before any output is written
                case Layer::Signals:
                    EXPECT_EQ(result, KESTROVA_E_NOT_NORMALISABLE) << e.name << " " << count;
                    EXPECT_TRUE(call.OutputsUntouched()) << e.name;
                    break;
            }
        }
    }
}

// Rebuilds the ND layer from the raw layer's outputs, for both the plain derivative and the Taylor
// change, with shifts up to both limits of 20.
TEST(NDLayer, IsTheScaledChangeOfEachRawIndex) {
    struct Case {
        int count;
        double shift, scale;
    } const cases[] = {
        {10, 0.0, 1.0}, {200, 0.0, 2.5}, {200, 0.5, 1.0}, {120, -3.0, 1.0}, {90, 20.0, 0.5}, {90, -20.0, 1.0},
    };
    Random rng(21);
    for (const auto& c : cases) {
        ClusterArgs a;
        a.count = c.count;
        a.shift = c.shift;
        a.scale = c.scale;
        const Prices prices = RandomPrices(rng, c.count + 5);
        const LayerRun raw = RunLayer(RawExport(), prices, a);
        const LayerRun nd = RunLayer(NDExport(), prices, a);
        double jpyScaling = 0.0;
        // JPY has to stay last: the scaling is overwritten on each pass, and the value left after
        // the loop is the one that decides the expected result.
        for (int cur : {EUR, USD, GBP, CHF, JPY}) {
            Series expected;
            jpyScaling = DifferentiateAndScale(raw.outputs[static_cast<std::size_t>(cur)], expected, c.shift, c.scale);
            EXPECT_TRUE(SameSeries(nd.outputs[static_cast<std::size_t>(cur)], expected))
                << "currency " << cur << " shift " << c.shift;
        }
        // A successful ND call passes on the raw layer's coefficient, not a scaling; only a failed
        // JPY scaling replaces it.
        EXPECT_TRUE(SameBits(nd.result, jpyScaling > 0.0 ? raw.result : jpyScaling)) << c.shift;
    }
}

// Four constant pairs make one currency's raw index constant (mode 0 keeps
// such a series exact), so its derivative is 0 and cannot be scaled. Only
// the last scaling of a call decides its result.
TEST(ClusterLayers, OnlyTheLastScalingDecidesTheResult) {
    const int n = 64;
    ClusterArgs a;
    a.count = n;
    a.mode = 0;
    // Starts from the same seed each time, so the two price sets below differ only in the pairs
    // that are made constant.
    auto withConstant = [&](std::initializer_list<std::pair<int, double>> constants) {
        Random rng(22);
        Prices prices = RandomPrices(rng, n);
        for (auto [pair, value] : constants) prices[static_cast<std::size_t>(pair)].assign(n, value);
        return prices;
    };
    // All four pairs that contain EUR; leaving one of them to vary would let the EUR index move.
    const Prices eurFlat = withConstant({{EURUSD, 1.25}, {EURGBP, 0.75}, {EURCHF, 1.5}, {EURJPY, 130.0}});
    const Prices jpyFlat = withConstant({{USDJPY, 110.0}, {EURJPY, 130.0}, {GBPJPY, 150.0}, {CHFJPY, 115.0}});
    const double rawEurFlat = RunLayer(RawExport(), eurFlat, a).result;
    ASSERT_GT(rawEurFlat, 0.0);

    // EUR's ND index is all zero and unscaled; JPY's scales: success.
    const LayerRun nd = RunLayer(NDExport(), eurFlat, a);
    // EUR's scaling failed in this call, yet the result is the raw coefficient, since JPY's later
    // scaling succeeded.
    EXPECT_TRUE(SameBits(nd.result, rawEurFlat));
    EXPECT_TRUE(AllZero(nd.outputs[EUR]));
    EXPECT_FALSE(AllZero(nd.outputs[USD]));

    // JPY's is all zero: -7, with the other four written and scaled.
    const LayerRun ndJpy = RunLayer(NDExport(), jpyFlat, a);
    EXPECT_EQ(ndJpy.result, KESTROVA_E_NOT_NORMALISABLE);
    EXPECT_TRUE(AllZero(ndJpy.outputs[JPY]));
    for (int cur : {USD, EUR, GBP, CHF}) {
        double largest = 0.0;
        // Scaling divides by the largest magnitude, so a scaled series peaks at exactly 1. This
        // shows that the four were really scaled even though the call returned -7.
        for (double v : ndJpy.outputs[static_cast<std::size_t>(cur)]) largest = std::fmax(largest, std::fabs(v));
        EXPECT_EQ(largest, 1.0) << cur;
    }

    // The per-pair family does not examine the base and quote scalings.
    const LayerRun eurusd = RunLayer(PerPairExport(EURUSD), eurFlat, a);
    // Output 0 is the base, EUR, and stays zero, but the ratio of the EUR and USD indexes still
    // varies with USD, so the last scaling succeeds and the raw coefficient comes back.
    EXPECT_TRUE(SameBits(eurusd.result, rawEurFlat));
    EXPECT_TRUE(AllZero(eurusd.outputs[0]));
    EXPECT_FALSE(AllZero(eurusd.outputs[1]));
}

// Recomputes all four pair outputs for each channel from one raw and one ND run, which do not
// depend on the channel. A mistake in a single row of the channel table therefore shows up as a
// wrong pair, base or quote.
TEST(PairLayer, FollowsTheChannelTable) {
    Random rng(23);
    for (double shift : {0.0, 2.5}) {
        ClusterArgs a;
        a.count = 80;
        a.shift = shift;
        a.scale = 1.5;
        const Prices prices = RandomPrices(rng, 84);
        const LayerRun raw = RunLayer(RawExport(), prices, a);
        const LayerRun nd = RunLayer(NDExport(), prices, a);
        // If the ND layer failed, the pair layer would write nothing and the comparisons below
        // would have no output to examine.
        ASSERT_GT(nd.result, 0.0);

        Series energy(80);
        for (std::size_t i = 0; i < energy.size(); ++i) {
            auto sq = [&](int cur) { return nd.outputs[static_cast<std::size_t>(cur)][i] * nd.outputs[static_cast<std::size_t>(cur)][i]; };
            // The order of the additions is part of the expectation: floating-point sums depend on
            // it, and the comparison is of bits. USD comes before EUR here, unlike in the other
            // loops over currencies.
            energy[i] = ((((sq(USD) + sq(EUR)) + sq(GBP)) + sq(CHF)) + sq(JPY)) / 5.0;
        }
        for (int channel = 1; channel <= 10; ++channel) {
            a.channel = channel;
            // Channels count from 1 and table rows from 0, so channel 4 reads row 3, USD and JPY.
            const int base = kChannelCurrencies[channel - 1][0];
            const int quote = kChannelCurrencies[channel - 1][1];
            const LayerRun pair = RunLayer(PairExport(), prices, a);
            EXPECT_TRUE(SameBits(pair.result, nd.result)) << channel;

            // The pair series is the ratio of the two raw indexes, not the pair's own price, and
            // it is differentiated and scaled after the division. Dividing the two ND series
            // instead would give another result.
            Series ratio(80), expected;
            for (std::size_t i = 0; i < ratio.size(); ++i)
                ratio[i] = raw.outputs[static_cast<std::size_t>(base)][i] / raw.outputs[static_cast<std::size_t>(quote)][i];
            DifferentiateAndScale(ratio, expected, shift, a.scale);
            EXPECT_TRUE(SameSeries(pair.outputs[0], expected)) << "pair, channel " << channel;
            EXPECT_TRUE(SameSeries(pair.outputs[1], nd.outputs[static_cast<std::size_t>(base)])) << "base, channel " << channel;
            EXPECT_TRUE(SameSeries(pair.outputs[2], nd.outputs[static_cast<std::size_t>(quote)])) << "quote, channel " << channel;
            // The same mean square whatever the channel.
            EXPECT_TRUE(SameSeries(pair.outputs[3], energy)) << "energy, channel " << channel;
        }
    }
}

// Checks each per-pair export against two other layers run on the same prices. The outputs are
// ordered differently: per-pair calls give base, quote, pair, while the pair layer gives pair,
// base, quote, energy. That is why output 2 is compared with output 0.
TEST(PerPairFamily, EqualsTheNDAndPairLayersAtShiftZero) {
    Random rng(24);
    ClusterArgs a;
    a.count = 70;
    a.scale = 0.75;
    const Prices prices = RandomPrices(rng, 75);
    const LayerRun raw = RunLayer(RawExport(), prices, a);
    const LayerRun nd = RunLayer(NDExport(), prices, a);
    for (int member = 0; member < 10; ++member) {
        // Only the pair layer reads the channel; the per-pair export is already chosen by member.
        // Member 0 corresponds to channel 1.
        a.channel = member + 1;
        const LayerRun perPair = RunLayer(PerPairExport(member), prices, a);
        const LayerRun pair = RunLayer(PairExport(), prices, a);
        EXPECT_TRUE(SameBits(perPair.result, raw.result)) << kPairNames[member];
        EXPECT_TRUE(SameSeries(perPair.outputs[0], nd.outputs[static_cast<std::size_t>(kChannelCurrencies[member][0])]))
            << "base of " << kPairNames[member];
        EXPECT_TRUE(SameSeries(perPair.outputs[1], nd.outputs[static_cast<std::size_t>(kChannelCurrencies[member][1])]))
            << "quote of " << kPairNames[member];
        EXPECT_TRUE(SameSeries(perPair.outputs[2], pair.outputs[0])) << "pair of " << kPairNames[member];
    }
}

// With scale 0 every series to be differentiated is 0, so no scaling can succeed and each layer
// above the raw one returns -7. As with constant prices, only the ND and per-pair exports write
// their zero series.
TEST(ClusterLayers, ScaleZeroZeroesEveryDerivative) {
    Random rng(25);
    ClusterArgs a;
    a.count = 33;
    a.scale = 0.0;
    const Prices prices = RandomPrices(rng, 36);
    for (const auto& e : AllClusterExports()) {
        ClusterCall call(prices, e.outputs);
        const double result = call.Run(e, a);
        if (e.layer == Layer::Raw) {  // takes no scale
            EXPECT_GT(result, 0.0);
            continue;
        }
        EXPECT_EQ(result, KESTROVA_E_NOT_NORMALISABLE) << e.name;
        if (e.layer == Layer::ND || e.layer == Layer::PerPair) {
            for (int o = 0; o < e.outputs; ++o) EXPECT_TRUE(AllZero(call.Output(o, a.count))) << e.name;
        } else {  // the ND layer's -7 stops the pair layer and the signals
            EXPECT_TRUE(call.OutputsUntouched()) << e.name;
        }
    }
}

// Rebuilds each signal from the pair layer in three steps: multiply by the energy, apply v / (v *
// v + softening), then take tanh. The pair layer is run once per channel and its outputs serve all
// three softenings, since softening acts only in the last steps.
TEST(Signals, AreTheEnergyWeightedPairLayerSeriesThroughTheRationalMapAndTanh) {
    Random rng(26);
    for (double shift : {0.0, -4.0}) {
        const Prices prices = RandomPrices(rng, 64);
        for (int channel : {1, 3, 10}) {
            ClusterArgs a;
            a.count = 60;
            a.shift = shift;
            a.channel = channel;
            const LayerRun pair = RunLayer(PairExport(), prices, a);
            // A failed pair layer would leave no series to build the expected signals from.
            ASSERT_GT(pair.result, 0.0);
            const Series& energy = pair.outputs[3];
            for (double softening : {1e-9, 1e-3, 1.0}) {
                a.softening = softening;
                const LayerRun signals = RunLayer(SignalsExport(), prices, a);
                // softening reaches none of the layers below
                EXPECT_TRUE(SameBits(signals.result, pair.result));
                for (int o = 0; o < 3; ++o) {
                    // A copy, because the steps below overwrite v and the next softening must
                    // start again from the pair layer's values.
                    Series v = pair.outputs[static_cast<std::size_t>(o)];
                    for (std::size_t i = 0; i < v.size(); ++i) v[i] = v[i] * energy[i];
                    // A positive softening keeps the divisor above 0, so a bar with v = 0 gives 0.
                    // The map peaks at v = sqrt(softening) with 1 / (2 * sqrt(softening)): 0.5 for
                    // softening 1, but about 15811 for 1e-9.
                    for (std::size_t i = 0; i < v.size(); ++i) v[i] = v[i] / (v[i] * v[i] + softening);
                    NormToHypTan(0, a.count, v.data());
                    EXPECT_TRUE(SameSeries(signals.outputs[static_cast<std::size_t>(o)], v))
                        << "output " << o << " channel " << channel << " softening " << softening;
                    // With softening 1 the rational map never exceeds 0.5 in magnitude, reached at
                    // v = 1 as 1 / (1 + 1), so after tanh no signal can pass tanh(0.5), about
                    // 0.462. The smaller softenings allow far larger values, so the bound is
                    // tested only here.
                    if (softening == 1.0) {
                        for (double s : signals.outputs[static_cast<std::size_t>(o)])
                            EXPECT_LE(std::fabs(s), std::tanh(0.5));
                    }
                }
            }
        }
    }
}

}  // namespace
