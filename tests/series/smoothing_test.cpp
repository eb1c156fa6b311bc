// GetSmoothing through the C API: what each mode keeps, what the spectral
// weighting does to one coefficient, and the mode selector.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "kestrova.h"
#include "series_shapes.h"
#include "test_support.h"

namespace {

using kestrova_series_test::Polynomial;
using kestrova_test::Guarded;
using kestrova_test::Random;
using kestrova_test::RandomWalk;
using kestrova_test::SameBits;

using Series = std::vector<double>;

Series Smoothed(Series s, int mode, double width, double damping) {
    const int count = static_cast<int>(s.size());
    EXPECT_EQ(GetSmoothing(count, mode, width, damping, s.data()), count);
    return s;
}

double LargestDifference(const Series& a, const Series& b) {
    double d = 0;
    for (std::size_t i = 0; i < a.size(); ++i) d = std::max(d, std::fabs(a[i] - b[i]));
    return d;
}

// Element k of the transform's basis: the cosine of k half-periods across
// count elements, with the transform's own pi.
Series CosineBasis(int count, int k) {
    const double a = 3.1415926535 / (count + count);
    Series s(static_cast<std::size_t>(count));
    for (int j = 0; j < count; ++j) s[static_cast<std::size_t>(j)] = std::cos(((2 * j + 1) * a) * k);
    return s;
}

TEST(Smoothing, FivePointModeKeepsConstantsAndLinesAndNothingBeyondCount) {
    struct Case {
        Polynomial line;
        int count;
    } const cases[] = {{{4}, 10}, {{3, -2}, 10}, {{-7, 5}, 11}, {{100, 1}, 749}, {{1, -1}, 750}};
    for (const auto& c : cases) {
        const Series values = c.line.Sample(c.count + 5);
        for (int mode : {0, -5}) {
            Guarded series(values);
            ASSERT_EQ(GetSmoothing(c.count, mode, 0.0, 0.0, series.data()), c.count);
            for (int i = 0; i < c.count; ++i) EXPECT_EQ(series[i], values[static_cast<std::size_t>(i)]) << c.count << " " << i;
            EXPECT_TRUE(series.UntouchedOutside(0, c.count, values)) << c.count;
        }
    }
    // The same holds in the spectral mode's bounds: it writes 0 ... count-1 only.
    Random rng(3);
    const Series walk = RandomWalk(rng, 60, 1.2);
    Guarded series(walk);
    ASSERT_EQ(GetSmoothing(50, 1, 1.5, 0.2, series.data()), 50);
    EXPECT_TRUE(series.UntouchedOutside(0, 50, walk));
}

TEST(Smoothing, ModesBelow0AndAbove1ActAs0And1) {
    Random rng(21);
    const Series walk = RandomWalk(rng, 120, 1.3);
    const Series mode0 = Smoothed(walk, 0, 0.5, 0.25), mode1 = Smoothed(walk, 1, 0.5, 0.25);
    EXPECT_GT(LargestDifference(mode0, mode1), 1e-3);  // the modes differ on this series
    for (int mode : {-5, -1, INT32_MIN}) {
        const Series s = Smoothed(walk, mode, 0.5, 0.25);
        EXPECT_TRUE(std::equal(s.begin(), s.end(), mode0.begin(), SameBits)) << mode;
    }
    for (int mode : {2, 7, INT32_MAX}) {
        const Series s = Smoothed(walk, mode, 0.5, 0.25);
        EXPECT_TRUE(std::equal(s.begin(), s.end(), mode1.begin(), SameBits)) << mode;
    }
}

TEST(Smoothing, SpectralModeWithoutWeightingIsTheFivePointSmoother) {
    // Only the transform pair's error is left: its pi has ten decimals.
    Random rng(8);
    for (int count : {10, 57, 750}) {
        const Series walk = RandomWalk(rng, count, 1.4);
        EXPECT_LT(LargestDifference(Smoothed(walk, 1, 0.0, 0.0), Smoothed(walk, 0, 0.0, 0.0)), 1e-7 * 1.4) << count;
    }
}

TEST(Smoothing, SpectralModeDividesAConstantBy1PlusDamping) {
    for (int count : {10, 100, 750})
        for (double width : {0.0, 0.5, 3.0, 20.0})
            for (double damping : {0.01, 1.0, 7.0}) {
                const Series s = Smoothed(Series(static_cast<std::size_t>(count), 2.5), 1, width, damping);
                for (int i = 0; i < count; ++i)
                    EXPECT_NEAR(s[static_cast<std::size_t>(i)], 2.5 / (1 + damping), 1e-7)
                        << count << " " << width << " " << damping << " " << i;
            }
}

TEST(Smoothing, WithoutWidthEachCoefficientIsDividedByItsLowPassFactor) {
    // The five-point smoother is linear, so filtering one basis cosine and
    // then smoothing gives the five-point smoothing of that cosine divided by
    // the coefficient's factor 1 + damping * (1 + (k * 2pi / (count - 1))^2).
    struct Case {
        int count, k;
        double damping;
    } const cases[] = {
        {10, 0, 0.5},    {10, 1, 0.5},   {10, 9, 2.0},     {64, 3, 0.5},
        {64, 32, 0.01},  {64, 63, 3.0},  {750, 1, 1.0},    {750, 100, 0.2},
        {750, 749, 3.0}, {333, 7, 50.0},
    };
    for (const auto& c : cases) {
        const Series basis = CosineBasis(c.count, c.k);
        const double omega = c.k * 6.283185307 / (c.count - 1);
        const double factor = 1 + c.damping * (1 + omega * omega);
        const Series plain = Smoothed(basis, 0, 0.0, 0.0);
        const Series filtered = Smoothed(basis, 1, 0.0, c.damping);
        for (int i = 0; i < c.count; ++i)
            EXPECT_NEAR(filtered[static_cast<std::size_t>(i)], plain[static_cast<std::size_t>(i)] / factor, 1e-7)
                << c.count << " k=" << c.k << " damping=" << c.damping << " " << i;
    }
}

}  // namespace
