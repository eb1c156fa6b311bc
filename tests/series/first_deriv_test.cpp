// GetFirstDeriv through the C API: the smoothed derivative of polynomials,
// the reach of a NaN, and the empty window.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kestrova.h"
#include "series_shapes.h"
#include "test_support.h"

namespace {

using kestrova_series_test::kNaN;
using kestrova_series_test::Polynomial;
using kestrova_series_test::Ramp;
using kestrova_test::Guarded;

using Series = std::vector<double>;

// The derivative of a quadratic is exact and the smoother reproduces the
// resulting straight line, so with whole coefficients and a power-of-two
// scale every element is exactly scale * p'(i), i being the index in the
// caller's array: the end rows are relative to the window, not to 0.
TEST(FirstDeriv, PolynomialsUpToQuadraticAreDifferentiatedExactly) {
    struct Case {
        const char* name;
        Polynomial p;
        double scale;
        int start, end, size;
    } const cases[] = {
        {"constant", {7}, 1.0, 0, 10, 10},
        {"line, shortest window", {3, -2}, 1.0, 0, 10, 10},
        {"line away from 0", {3, -2}, 2.0, 31, 41, 50},
        {"quadratic", {5, 3, -2}, 0.5, 0, 64, 64},
        {"quadratic away from 0", {5, 3, -2}, -4.0, 13, 60, 80},
        {"quadratic, longest window", {-1, 0, 3}, 1.0, 20, 770, 790},
        {"scale 0", {5, 3, -2}, 0.0, 4, 40, 44},
    };
    for (const auto& c : cases) {
        const Series values = c.p.Sample(c.size);
        Series input = values;
        const Series before(static_cast<std::size_t>(c.size), 0.25);
        Guarded output(before);
        ASSERT_EQ(GetFirstDeriv(c.start, c.end, c.scale, input.data(), output.data()), c.end - c.start) << c.name;
        for (int i = c.start; i < c.end; ++i) EXPECT_EQ(output[i], c.scale * c.p.SlopeAt(i)) << c.name << " " << i;
        EXPECT_TRUE(output.UntouchedOutside(c.start, c.end, before)) << c.name;
        EXPECT_EQ(input, values) << c.name;
    }
}

TEST(FirstDeriv, OtherScalesWithinRounding) {
    const Polynomial quadratic{1.25, 0.3, -0.002};
    for (double scale : {0.3, -1e-4, 1e6}) {
        Series input = quadratic.Sample(120), output(120);
        ASSERT_EQ(GetFirstDeriv(0, 120, scale, input.data(), output.data()), 120);
        for (int i = 0; i < 120; ++i) {
            const double expected = scale * quadratic.SlopeAt(i);
            EXPECT_NEAR(output[static_cast<std::size_t>(i)], expected, 1e-12 * std::fabs(scale)) << scale << " " << i;
        }
    }
}

TEST(FirstDeriv, NaNReachesOnlyTheElementsWhoseStencilsReachIt) {
    // Derivative and smoother each reach two elements to either side inside
    // the window and four inward at its ends.
    struct Case {
        int nanAt, firstNaN, lastNaN;
    } const cases[] = {{30, 26, 34}, {1, 0, 5}, {58, 54, 59}};
    for (const auto& c : cases) {
        Series input = Ramp(60), output(60);
        input[static_cast<std::size_t>(c.nanAt)] = kNaN;
        ASSERT_EQ(GetFirstDeriv(0, 60, 1.0, input.data(), output.data()), 60);
        for (int i = 0; i < 60; ++i)
            EXPECT_EQ(std::isnan(output[static_cast<std::size_t>(i)]), i >= c.firstNaN && i <= c.lastNaN)
                << "NaN at " << c.nanAt << ", element " << i;
    }
}

TEST(FirstDeriv, EmptyWindowReturns0AndWritesNothing) {
    const Series values = Ramp(20);
    Guarded input(values), output(values);
    EXPECT_EQ(GetFirstDeriv(12, 12, 1.0, input.data(), output.data()), 0);
    EXPECT_TRUE(input.UntouchedOutside(0, 0, values));
    EXPECT_TRUE(output.UntouchedOutside(0, 0, values));
}

}  // namespace
