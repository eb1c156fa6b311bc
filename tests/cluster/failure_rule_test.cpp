// The failure rule per layer: a negative product of the raw layer's
// coefficients is a result of the raw layer (its outputs are written, its
// rolling form shows them) and a failure of every layer above it (which
// passes it up without writing, and whose rolling form shows NaN).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cluster_calls.h"
#include "layers/cluster_layers.h"

namespace kestrova_test {
namespace {

constexpr int kCount = 20;

// Smooth pair-like prices, with EURUSD negated over its first six bars: the
// shape correlations of its blocks then give a product just below zero.
Prices NegativeProductPrices() {
    const double levels[10] = {1.1, 1.3, 0.95, 110.0, 0.85, 1.1, 130.0, 1.25, 150.0, 115.0};
    Prices p;
    for (int k = 0; k < 10; ++k)
        for (int i = 0; i < kCount; ++i)
            p[static_cast<std::size_t>(k)].push_back(levels[k] * (1.0 + 0.01 * std::sin(0.7 * i + k)));
    for (int i = 0; i < 6; ++i) p[EURUSD][static_cast<std::size_t>(i)] = -p[EURUSD][static_cast<std::size_t>(i)];
    return p;
}

ClusterArgs FivePoint() {
    ClusterArgs a;
    a.count = kCount;
    a.mode = 0;
    a.width = 0.0;
    a.damping = 1.0;
    return a;
}

TEST(FailureRule, ANegativeRawProductIsTheRawLayersResultAndAFailureAbove) {
    const Prices prices = NegativeProductPrices();
    ClusterCall raw(prices, 5);
    const double product = raw.Run(RawExport(), FivePoint());
    ASSERT_LT(product, 0.0);
    ASSERT_GE(product, -1.0);
    EXPECT_FALSE(kestrova_layers::IsFailedResult(Layer::Raw, product));
    for (int o = 0; o < 5; ++o) EXPECT_NE(raw.Output(o, kCount), ClusterCall::OutputStart(o, kCount));

    for (const auto& e : {NDExport(), PairExport(), PerPairExport(EURUSD), SignalsExport()}) {
        SCOPED_TRACE(e.name);
        ClusterCall above(prices, e.outputs);
        const double result = above.Run(e, FivePoint());
        EXPECT_TRUE(SameBits(result, product));
        EXPECT_TRUE(kestrova_layers::IsFailedResult(e.layer, result));
        EXPECT_TRUE(above.OutputsUntouched());
    }

    // One window: the raw rolling form writes its last values, the ND one NaN.
    for (const Layer layer : {Layer::Raw, Layer::ND}) {
        std::vector<std::vector<double>> outputs(5, std::vector<double>(kCount, 0.0));
        double* in[10];
        double* out[5];
        std::vector<std::vector<double>> copies(prices.begin(), prices.end());
        for (int k = 0; k < 10; ++k) in[k] = copies[static_cast<std::size_t>(k)].data();
        for (int o = 0; o < 5; ++o) out[o] = outputs[static_cast<std::size_t>(o)].data();
        const double result = CallRollingLayer(layer, FivePoint(), kCount, 0, 1, in, out);
        if (layer == Layer::Raw) {
            EXPECT_EQ(result, 0.0);
            EXPECT_TRUE(SameBits(outputs[0][kCount - 1], raw.Output(0)[kCount - 1]));
        } else {
            EXPECT_TRUE(SameBits(result, product));
            EXPECT_TRUE(std::isnan(outputs[0][kCount - 1]));
        }
    }
}

}  // namespace
}  // namespace kestrova_test
