// GetPairCorrLinear and GetPairCorrShape through the C API: known
// coefficients, the one-pass formula bit for bit, and degenerate windows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kestrova.h"
#include "series_shapes.h"
#include "test_support.h"

namespace {

using kestrova_series_test::kNaN;
using kestrova_series_test::Ramp;
using kestrova_test::Guarded;
using kestrova_test::Random;
using kestrova_test::RandomWalk;
using kestrova_test::SameBits;

using Series = std::vector<double>;

Series Constant(int n, double c) { return Series(static_cast<std::size_t>(n), c); }

// The one-pass Pearson coefficient exactly as the export defines it, before
// the guard against constant windows: the reference for the bits of every
// non-degenerate result, and the witness that the degenerate fixtures below
// really do come out as a number from the plain formula.
double OnePassPearson(const Series& x, const Series& y) {
    const int n = static_cast<int>(x.size());
    double sx = 0, sy = 0, sxy = 0, sxx = 0, syy = 0;
    for (int i = 0; i < n; ++i) {
        const double a = x[static_cast<std::size_t>(i)];
        const double b = y[static_cast<std::size_t>(i)];
        sx = sx + a;
        sy = sy + b;
        sxy = sxy + a * b;
        sxx = sxx + a * a;
        syy = syy + b * b;
    }
    const double cov = sxy - (sx * sy) / n;
    const double vx = sxx - (sx * sx) / n;
    const double v = (syy - (sy * sy) / n) * vx;
    if (v == 0.0 || std::isnan(v)) return KESTROVA_E_CORRELATION;
    return cov / std::sqrt(v);
}

TEST(PairCorrLinear, PerfectlyCorrelatedWindowsGiveExactlyPlusOrMinusOne) {
    struct Case {
        const char* name;
        Series first, second;
        double r;
    } const cases[] = {
        {"doubled", Ramp(10), Ramp(10, 2.0, 2.0), 1.0},
        {"negated", Ramp(10), Ramp(10, -1.0, -1.0), -1.0},  // equal to status -1, told apart by the valid window
        {"shifted and scaled", Ramp(40, -3.0, 0.5), Ramp(40, 100.0, 4.0), 1.0},
    };
    for (const auto& c : cases) {
        const int n = static_cast<int>(c.first.size());
        Series first = c.first, second = c.second;
        Guarded product(n);
        EXPECT_EQ(GetPairCorrLinear(0, n, first.data(), second.data(), product.data()), c.r) << c.name;
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(product[i], c.r * c.first[static_cast<std::size_t>(i)] * c.second[static_cast<std::size_t>(i)])
                << c.name << " " << i;
    }
}

TEST(PairCorrLinear, OrdinaryWindowsKeepTheOnePassBitsExactly) {
    // Random walks of several lengths and levels, including a nearly flat
    // one: the guard against constant windows must not change any of them.
    struct Case {
        int n;
        double level, step;
    } const cases[] = {{10, 1.1, 0.002}, {11, 110.0, 0.01}, {250, 0.7, 0.002}, {750, 1.6, 0.002}, {60, 1.1, 1e-6}};
    Random rng(11);
    for (const auto& c : cases) {
        const Series x = RandomWalk(rng, c.n, c.level, c.step);
        const Series y = RandomWalk(rng, c.n, c.level * 1.5, c.step);
        const double expected = OnePassPearson(x, y);
        ASSERT_GT(expected, -1.0) << c.n;  // the fixture is an ordinary window
        Series first = x, second = y;
        Guarded product(c.n);
        const double r = GetPairCorrLinear(0, c.n, first.data(), second.data(), product.data());
        EXPECT_TRUE(SameBits(r, expected)) << c.n << ": " << r << " vs " << expected;
        for (int i = 0; i < c.n; ++i)
            EXPECT_TRUE(SameBits(product[i], (expected * x[static_cast<std::size_t>(i)]) * y[static_cast<std::size_t>(i)]))
                << c.n << " " << i;
        EXPECT_EQ(first, x);
        EXPECT_EQ(second, y);
    }
}

TEST(PairCorrLinear, DegenerateWindowsReturnMinus8AndLeaveProductAlone) {
    Series alternating(10), nanInside = Ramp(10);
    for (int i = 0; i < 10; ++i) alternating[static_cast<std::size_t>(i)] = 1e9 + i % 2;
    nanInside[4] = kNaN;
    struct Case {
        const char* name;
        Series first, second;
        // The plain one-pass formula gives a number here; only the guard
        // against constant windows and non-positive variance terms refuses it.
        bool guardNeeded;
    } const cases[] = {
        {"constant 3.0 second (exact sums)", Ramp(10), Constant(10, 3.0), false},
        {"all-zero first", Constant(12, 0.0), Ramp(12), false},
        {"NaN in first", nanInside, Ramp(10), false},
        {"constant 0.7 first (variance term rounds negative)", Constant(10, 0.7), Ramp(10), true},
        {"constant 0.7 second", Ramp(10), Constant(10, 0.7), true},
        {"constant 1.1 first (variance term rounds to a tiny positive)", Constant(10, 1.1), Ramp(10), true},
        {"both constant 1.3", Constant(10, 1.3), Constant(10, 1.3), true},
        {"alternating at 1e9: variance term negative, product negative", alternating, Ramp(10), true},
        {"alternating at 1e9 in both: product positive", alternating, alternating, true},
    };
    for (const auto& c : cases) {
        const int n = static_cast<int>(c.first.size());
        if (c.guardNeeded) {
            ASSERT_NE(OnePassPearson(c.first, c.second), KESTROVA_E_CORRELATION) << c.name;
        }
        Series first = c.first, second = c.second;
        const Series untouched(static_cast<std::size_t>(n), 5.5);
        Guarded product(untouched);
        EXPECT_EQ(GetPairCorrLinear(0, n, first.data(), second.data(), product.data()), KESTROVA_E_CORRELATION)
            << c.name;
        EXPECT_TRUE(product.UntouchedOutside(0, 0, untouched)) << c.name;
    }
}

TEST(PairCorrLinear, EmptyWindowReturnsMinus8) {
    Series first = Ramp(20), second = Ramp(20, 3.0);
    const Series original = first;
    Guarded product(original);
    EXPECT_EQ(GetPairCorrLinear(7, 7, first.data(), second.data(), product.data()), KESTROVA_E_CORRELATION);
    EXPECT_TRUE(product.UntouchedOutside(0, 0, original));
}

TEST(PairCorrShape, KnownSimilarities) {
    struct Case {
        const char* name;
        Series first, second;
        double s;
        double tolerance;  // 0: exact
    } const cases[] = {
        {"proportional", Ramp(10), Ramp(10, 2.0, 2.0), 1.0, 0},
        {"reversed", Ramp(10), Ramp(10, 10.0, -1.0), 1.0 - std::sqrt(0.33), 1e-15},
        {"negated", Ramp(10), Ramp(10, -1.0, -1.0), 1.0 - std::sqrt(1.54), 1e-15},
        {"constant windows of one sign", Constant(10, 3.0), Constant(10, 5.0), 1.0, 0},
        {"constant windows of opposite signs", Constant(10, 3.0), Constant(10, -2.0), -1.0, 0},
    };
    for (const auto& c : cases) {
        const int n = static_cast<int>(c.first.size());
        Series first = c.first, second = c.second;
        Guarded product(n);
        const double s = GetPairCorrShape(0, n, first.data(), second.data(), product.data());
        if (c.tolerance == 0) {
            EXPECT_EQ(s, c.s) << c.name;
        } else {
            EXPECT_NEAR(s, c.s, c.tolerance) << c.name;
        }
        EXPECT_EQ(first, c.first) << c.name;
        EXPECT_EQ(second, c.second) << c.name;
    }
}

TEST(PairCorrShape, ProductIsTheWeightedProductOfTheScaledWindows) {
    Series first = Ramp(10), second = Ramp(10, 2.0, 2.0);
    Guarded product(10);
    ASSERT_EQ(GetPairCorrShape(0, 10, first.data(), second.data(), product.data()), 1.0);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(product[i], (first[static_cast<std::size_t>(i)] / 10) * (first[static_cast<std::size_t>(i)] / 10)) << i;

    Series reversed = Ramp(10, 10.0, -1.0);
    const double s = GetPairCorrShape(0, 10, first.data(), reversed.data(), product.data());
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(product[i], s * ((i + 1) / 10.0) * ((10 - i) / 10.0), 1e-15) << i;
}

TEST(PairCorrShape, FollowsItsStepsBitForBitOnWalks) {
    // Scale copies with the public NormToTrueMax, sum the squared
    // differences in order, then weight the element-wise products.
    Random rng(17);
    for (int n : {10, 123, 750}) {
        const Series x = RandomWalk(rng, n, 1.3), y = RandomWalk(rng, n, 0.02, 0.01);
        Series a = x, b = y;
        ASSERT_GT(NormToTrueMax(0, n, a.data()), 0.0);
        ASSERT_GT(NormToTrueMax(0, n, b.data()), 0.0);
        double q = 0;
        for (int i = 0; i < n; ++i) {
            const double d = a[static_cast<std::size_t>(i)] - b[static_cast<std::size_t>(i)];
            q = q + d * d;
        }
        const double expected = 1.0 - std::sqrt(q / n);

        Series first = x, second = y;
        Guarded product(n);
        EXPECT_TRUE(SameBits(GetPairCorrShape(0, n, first.data(), second.data(), product.data()), expected)) << n;
        for (int i = 0; i < n; ++i) {
            const std::size_t u = static_cast<std::size_t>(i);
            EXPECT_TRUE(SameBits(product[i], (expected * a[u]) * b[u])) << n << " " << i;
        }
    }
}

TEST(PairCorrShape, PositiveScaleOfEitherInputChangesNothing) {
    Random rng(5);
    Series first = RandomWalk(rng, 300, 1.3), second = RandomWalk(rng, 300, 0.8);
    Guarded product(300), scaledProduct(300);
    const double s = GetPairCorrShape(0, 300, first.data(), second.data(), product.data());
    Series bigger = first;
    for (auto& v : bigger) v *= 64.0;  // exact, so the scaled copies are equal
    EXPECT_TRUE(SameBits(GetPairCorrShape(0, 300, bigger.data(), second.data(), scaledProduct.data()), s));
    EXPECT_EQ(product.Values(), scaledProduct.Values());
}

TEST(PairCorrShape, UnscalableOrNaNInputs) {
    Series nanLast = Ramp(12), nanInside = Ramp(12);
    nanLast[11] = kNaN;
    nanInside[5] = kNaN;
    const Series untouched = Constant(12, 5.5);
    struct Case {
        const char* name;
        Series first, second;
    } const refused[] = {
        {"all-zero first", Constant(12, 0.0), Ramp(12)},
        {"all-zero second", Ramp(12), Constant(12, 0.0)},
        {"NaN last in first", nanLast, Ramp(12)},
        {"NaN last in second", Ramp(12), nanLast},
    };
    for (const auto& c : refused) {
        Series first = c.first, second = c.second;
        Guarded product(untouched);
        EXPECT_EQ(GetPairCorrShape(0, 12, first.data(), second.data(), product.data()), KESTROVA_E_CORRELATION)
            << c.name;
        EXPECT_TRUE(product.UntouchedOutside(0, 0, untouched)) << c.name;
    }

    // A NaN before the last element still scales; it reaches the sum, and
    // the NaN similarity weights the whole product.
    Series second = Ramp(12);
    Guarded product(untouched);
    EXPECT_TRUE(std::isnan(GetPairCorrShape(0, 12, nanInside.data(), second.data(), product.data())));
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(std::isnan(product[i])) << i;
}

TEST(PairCorrShape, EmptyWindowReturnsNaNAndWritesNothing) {
    Series first = Ramp(20), second = Ramp(20, 3.0);
    const Series original = first;
    Guarded product(original);
    EXPECT_TRUE(std::isnan(GetPairCorrShape(9, 9, first.data(), second.data(), product.data())));
    EXPECT_TRUE(product.UntouchedOutside(0, 0, original));
}

}  // namespace
