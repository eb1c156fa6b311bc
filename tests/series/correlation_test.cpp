// GetPairCorrLinear and GetPairCorrShape through the C API: coefficients
// derived by hand, agreement with independent formulas, and degenerate
// windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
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

Series Squares(int n) {
    Series v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = (i + 1.0) * (i + 1.0);
    return v;
}

// The coefficient by the two-pass formula, which centres both windows before
// it multiplies: independent of the export's one-pass sums, and the better
// conditioned of the two.
double TwoPassPearson(const Series& x, const Series& y) {
    const double n = static_cast<double>(x.size());
    double mx = 0, my = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        mx += x[i] / n;
        my += y[i] / n;
    }
    double cxy = 0, cxx = 0, cyy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        cxy += (x[i] - mx) * (y[i] - my);
        cxx += (x[i] - mx) * (x[i] - mx);
        cyy += (y[i] - my) * (y[i] - my);
    }
    return cxy / std::sqrt(cxx * cyy);
}

// How far the one-pass form may drift from it: its sums of squares carry
// rounding errors of about n * eps * sum(x^2), which the subtraction of
// sum(x)^2 / n leaves in a variance of sum((x - mean)^2).
double OnePassTolerance(const Series& x, const Series& y) {
    auto condition = [](const Series& v) {
        double m = 0, squares = 0, centred = 0;
        for (double e : v) m += e / static_cast<double>(v.size());
        for (double e : v) {
            squares += e * e;
            centred += (e - m) * (e - m);
        }
        return squares / centred;
    };
    return 8.0 * static_cast<double>(x.size()) * DBL_EPSILON * (condition(x) + condition(y));
}

// Sums of whole numbers (and of halves) are exact, so the one-pass
// coefficient follows by hand; only the square root and the division round,
// once each.
TEST(PairCorrLinear, WholeNumberWindowsGiveTheCoefficientDerivedByHand) {
    struct Case {
        const char* name;
        Series first, second;
        double r;
    } const cases[] = {
        {"doubled", Ramp(10), Ramp(10, 2.0, 2.0), 1.0},
        {"negated", Ramp(10), Ramp(10, -1.0, -1.0), -1.0},  // equal to status -1, told apart by the valid window
        {"shifted and scaled", Ramp(40, -3.0, 0.5), Ramp(40, 100.0, 4.0), 1.0},
        // x = 1 ... 10 and x with its first two elements swapped: sum 55 and
        // sum of squares 385 each, sum of products 384, so the covariance
        // term is 384 - 302.5 = 81.5, both variance terms 385 - 302.5 = 82.5
        // and r = 81.5 / 82.5 = 163 / 165.
        {"first two swapped", Ramp(10), {2, 1, 3, 4, 5, 6, 7, 8, 9, 10}, 163.0 / 165.0},
        // y = x^2: sum 385, sum of squares 25333, sum of products 3025, so
        // the covariance term is 3025 - 2117.5 = 907.5, y's variance term
        // 25333 - 14822.5 = 10510.5 and r = 907.5 / sqrt(82.5 * 10510.5).
        {"squares", Ramp(10), Squares(10), 907.5 / std::sqrt(867116.25)},
    };
    for (const auto& c : cases) {
        const int n = static_cast<int>(c.first.size());
        Series first = c.first, second = c.second;
        Guarded product(n);
        EXPECT_TRUE(SameBits(GetPairCorrLinear(0, n, first.data(), second.data(), product.data()), c.r)) << c.name;
        for (int i = 0; i < n; ++i) {
            const std::size_t u = static_cast<std::size_t>(i);
            EXPECT_TRUE(SameBits(product[i], (c.r * c.first[u]) * c.second[u])) << c.name << " " << i;
        }
    }
}

TEST(PairCorrLinear, OrdinaryWindowsAgreeWithTheTwoPassFormula) {
    // Random walks of several lengths and levels, including a nearly flat
    // one, where the one-pass form loses most of its digits: the guard
    // against constant windows must not refuse any of them.
    struct Case {
        int n;
        double level, step;
    } const cases[] = {{10, 1.1, 0.002}, {11, 110.0, 0.01}, {250, 0.7, 0.002}, {750, 1.6, 0.002}, {60, 1.1, 1e-6}};
    Random rng(11);
    for (const auto& c : cases) {
        const Series x = RandomWalk(rng, c.n, c.level, c.step);
        const Series y = RandomWalk(rng, c.n, c.level * 1.5, c.step);
        Series first = x, second = y;
        Guarded product(c.n);
        const double r = GetPairCorrLinear(0, c.n, first.data(), second.data(), product.data());
        EXPECT_NEAR(r, TwoPassPearson(x, y), OnePassTolerance(x, y)) << c.n;
        for (int i = 0; i < c.n; ++i)
            EXPECT_TRUE(SameBits(product[i], (r * x[static_cast<std::size_t>(i)]) * y[static_cast<std::size_t>(i)]))
                << c.n << " " << i;
        EXPECT_EQ(first, x);
        EXPECT_EQ(second, y);
    }
}

TEST(PairCorrLinear, DegenerateWindowsReturnMinus8AndLeaveProductAlone) {
    Series alternating(10), nanInside = Ramp(10);
    for (int i = 0; i < 10; ++i) alternating[static_cast<std::size_t>(i)] = 1e9 + i % 2;
    nanInside[4] = kNaN;
    // The first three have a variance term of exactly 0 or NaN. In the
    // others the one-pass terms of a constant (or, at 1e9, all but constant)
    // window round to a tiny or a negative value instead of 0, so the plain
    // formula would give a number; only the guard against constant windows
    // and non-positive variance terms refuses them.
    struct Case {
        const char* name;
        Series first, second;
    } const cases[] = {
        {"constant 3.0 second (exact sums)", Ramp(10), Constant(10, 3.0)},
        {"all-zero first", Constant(12, 0.0), Ramp(12)},
        {"NaN in first", nanInside, Ramp(10)},
        {"constant 0.7 first (variance term rounds negative)", Constant(10, 0.7), Ramp(10)},
        {"constant 0.7 second", Ramp(10), Constant(10, 0.7)},
        {"constant 1.1 first (variance term rounds to a tiny positive)", Constant(10, 1.1), Ramp(10)},
        {"both constant 1.3", Constant(10, 1.3), Constant(10, 1.3)},
        {"alternating at 1e9: variance term negative, product negative", alternating, Ramp(10)},
        {"alternating at 1e9 in both: product positive", alternating, alternating},
    };
    for (const auto& c : cases) {
        const int n = static_cast<int>(c.first.size());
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

// Windows whose scaled copies and differences are exact: first alternates
// +-8 (scaled: +-1), second is half of it (scaled: the same) except for
// four zeros. The differences are 0 but for four of magnitude 1, so
// s = 1 - sqrt(4 / 16) = 0.5 exactly, and the product is 0.5 * a * b.
TEST(PairCorrShape, ExactWindowsGiveTheSimilarityDerivedByHand) {
    Series first(16), second(16);
    for (std::size_t i = 0; i < 16; ++i) {
        first[i] = i % 2 ? -8.0 : 8.0;
        second[i] = i % 3 == 0 && i > 0 && i < 13 ? 0.0 : first[i] / 2;
    }
    Guarded product(16);
    EXPECT_EQ(GetPairCorrShape(0, 16, first.data(), second.data(), product.data()), 0.5);
    for (int i = 0; i < 16; ++i) {
        const std::size_t u = static_cast<std::size_t>(i);
        EXPECT_EQ(product[i], second[u] == 0.0 ? 0.0 : 0.5) << i;
    }
}

// On walks, against the similarity formed another way: the mean square of
// a - b expanded as mean(a^2) - 2 mean(ab) + mean(b^2), with the scaled
// copies formed by multiplying with the reciprocal of the largest
// magnitude. And the similarity is symmetric, bit for bit.
TEST(PairCorrShape, WalksAgreeWithTheExpandedFormulaAndAreSymmetric) {
    auto scaled = [](const Series& v) {
        double m = 0;
        for (double e : v) m = std::max(m, std::fabs(e));
        Series out = v;
        for (double& e : out) e *= 1.0 / m;
        return out;
    };
    Random rng(17);
    for (int n : {10, 123, 750}) {
        const Series x = RandomWalk(rng, n, 1.3), y = RandomWalk(rng, n, 0.02, 0.01);
        const Series a = scaled(x), b = scaled(y);
        double aa = 0, ab = 0, bb = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            aa += a[i] * a[i];
            ab += a[i] * b[i];
            bb += b[i] * b[i];
        }
        const double expected = 1.0 - std::sqrt((aa - 2 * ab + bb) / n);

        Series first = x, second = y;
        Guarded product(n), swapped(n);
        const double s = GetPairCorrShape(0, n, first.data(), second.data(), product.data());
        EXPECT_NEAR(s, expected, 1e-12) << n;
        EXPECT_TRUE(SameBits(GetPairCorrShape(0, n, second.data(), first.data(), swapped.data()), s)) << n;
        for (int i = 0; i < n; ++i) {
            const std::size_t u = static_cast<std::size_t>(i);
            EXPECT_NEAR(product[i], s * a[u] * b[u], 1e-15) << n << " " << i;
            EXPECT_NEAR(swapped[i], product[i], 1e-15) << n << " " << i;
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
