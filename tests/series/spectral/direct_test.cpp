// The direct cosine transforms and the spectral weighting: the transform
// pair's round trip, the pin of their operation order (rebuilt term by
// term), the spectrum of one basis cosine, and the weights at the points
// where they are known.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "maths/maths.h"
#include "series/spectral/direct.h"
#include "test_support.h"

namespace {

using kestrova_test::Random;
using kestrova_test::RandomWalk;
using kestrova_test::SameBits;

using Series = std::vector<double>;

double LargestMagnitude(const Series& s) {
    double m = 0;
    for (double v : s) m = std::max(m, std::fabs(v));
    return m;
}

TEST(Dct, InverseUndoesForwardToThePrecisionOfItsPi) {
    // pi has ten decimals, so the pair is not quite inverse: the error grows
    // with n, to a few times 1e-8 at 750 elements. It is bounded from below
    // as well, since a transform with a more precise pi would give
    // different results everywhere.
    struct Case {
        int n;
        double low, high;
    } const cases[] = {{2, 1e-11, 1e-10}, {10, 1e-10, 1e-9}, {97, 1e-9, 1e-8}, {750, 1e-8, 1e-7}};
    Random rng(2);
    for (const auto& c : cases) {
        const Series x = RandomWalk(rng, c.n, 1.3, 0.05);
        Series spectrum(x.size()), back(x.size());
        kestrova::DctForward(c.n, x.data(), spectrum.data());
        kestrova::DctInverse(c.n, back.data(), spectrum.data());
        double worst = 0;
        for (int i = 0; i < c.n; ++i) worst = std::max(worst, std::fabs(back[static_cast<std::size_t>(i)] - x[static_cast<std::size_t>(i)]));
        EXPECT_GT(worst / LargestMagnitude(x), c.low) << c.n;
        EXPECT_LT(worst / LargestMagnitude(x), c.high) << c.n;
    }
}

// The pin of the operation order: the transforms and the weighting are
// rebuilt here term by term, in the fixed order every result's bits depend
// on, and must match the library's bit for bit. A change of order in the
// library (a reassociated sum, a hoisted factor) fails here even when the
// values stay close; this restates the order on purpose.
TEST(Dct, TransformsAndWeightingKeepTheirOperationOrderBitForBit) {
    // The sums as written out term by term: a = pi / (n + n) with the
    // ten-decimal pi, argument ((2j + 1) * a) * k, weights 1 / sqrt(n) and
    // sqrt(2) times that, each sum accumulated from j or k = 0 upward.
    Random rng(12);
    for (int n : {2, 10, 33, 750}) {
        const Series x = RandomWalk(rng, n, 1.3, 0.05);
        const double a = 3.1415926535 / (n + n), w0 = 1.0 / std::sqrt(double(n)), w1 = std::sqrt(2.0) * w0;
        Series forward(x.size()), inverse(x.size());
        for (int k = 0; k < n; ++k) {
            double sum = 0;
            for (int j = 0; j < n; ++j) sum = kestrova::maths::Cos(((2 * j + 1) * a) * k) * x[static_cast<std::size_t>(j)] + sum;
            forward[static_cast<std::size_t>(k)] = (k == 0 ? w0 : w1) * sum;
        }
        for (int j = 0; j < n; ++j) {
            double sum = 0;
            for (int k = 0; k < n; ++k)
                sum = ((k == 0 ? w0 : w1) * x[static_cast<std::size_t>(k)]) * kestrova::maths::Cos(((2 * j + 1) * a) * k) + sum;
            inverse[static_cast<std::size_t>(j)] = sum;
        }
        Series weighted = x;
        const double width = 0.8, damping = 0.15, step = 6.283185307 / (n - 1);
        for (int k = 0; k < n; ++k) {
            const double omega = k * step, u = omega * width, h = (kestrova::maths::Sin(u) + 1e-9) / (u + 1e-9);
            weighted[static_cast<std::size_t>(k)] =
                (h * weighted[static_cast<std::size_t>(k)]) / (h * h + damping * (omega * omega + 1.0));
        }

        Series gotForward(x.size()), gotInverse(x.size()), gotWeighted = x;
        kestrova::DctForward(n, x.data(), gotForward.data());
        kestrova::DctInverse(n, gotInverse.data(), x.data());
        kestrova::DctWeight(n, width, damping, gotWeighted.data());
        EXPECT_TRUE(std::equal(gotForward.begin(), gotForward.end(), forward.begin(), SameBits)) << n;
        EXPECT_TRUE(std::equal(gotInverse.begin(), gotInverse.end(), inverse.begin(), SameBits)) << n;
        EXPECT_TRUE(std::equal(gotWeighted.begin(), gotWeighted.end(), weighted.begin(), SameBits)) << n;
    }
}

TEST(Dct, OneBasisCosineHasOneCoefficient) {
    // Orthonormal: the cosine of k half-periods has the coefficient
    // sqrt(n) for k = 0 and sqrt(n / 2) otherwise, and no other.
    struct Case {
        int n, k;
    } const cases[] = {{10, 0}, {10, 1}, {10, 9}, {64, 31}, {750, 2}, {750, 600}};
    for (const auto& c : cases) {
        const kestrova::DctFactors f(c.n);
        Series x(static_cast<std::size_t>(c.n)), spectrum(x.size());
        for (int j = 0; j < c.n; ++j) x[static_cast<std::size_t>(j)] = kestrova::maths::Cos(f.Argument(j, c.k));
        kestrova::DctForward(c.n, x.data(), spectrum.data());
        for (int k = 0; k < c.n; ++k) {
            const double expected = k != c.k ? 0.0 : std::sqrt(c.k == 0 ? c.n : c.n / 2.0);
            EXPECT_NEAR(spectrum[static_cast<std::size_t>(k)], expected, 1e-7) << c.n << " " << c.k << " " << k;
        }
    }
}

TEST(Dct, WeightingWithoutWidthAndDampingChangesNothing) {
    Random rng(6);
    const Series spectrum = RandomWalk(rng, 300, 1.0, 0.5);
    Series weighted = spectrum;
    kestrova::DctWeight(300, 0.0, 0.0, weighted.data());
    EXPECT_TRUE(std::equal(weighted.begin(), weighted.end(), spectrum.begin(), SameBits));
}

TEST(Dct, CoefficientZeroIsDividedBy1PlusDampingWhateverTheWidth) {
    for (double width : {0.0, 0.7, 25.0})
        for (double damping : {0.0, 0.3, 9.0}) {
            Series spectrum(20, 1.7);
            kestrova::DctWeight(20, width, damping, spectrum.data());
            EXPECT_EQ(spectrum[0], 1.7 / (1 + damping)) << width << " " << damping;
        }
}

TEST(Dct, WeightIsTheRegularisedInverseOfTheSincResponse) {
    // Choose the width so that coefficient k sits at u = pi / 2, where the
    // response sin(u) / u is 2 / pi, or at u = pi, its first zero.
    const double pi = 3.14159265358979323846;
    struct Case {
        int n, k;
        double u, damping, weight, tolerance;
    } const cases[] = {
        {50, 5, pi / 2, 0.0, pi / 2, 1e-8},
        {50, 5, pi / 2, 0.01, (2 / pi) / (4 / (pi * pi) + 0.01 * (1 + std::pow(5 * 6.283185307 / 49, 2))), 1e-8},
        {50, 7, pi, 0.5, 0.0, 1e-9},
        {750, 300, pi, 0.5, 0.0, 1e-9},
    };
    for (const auto& c : cases) {
        const double omega = c.k * (6.283185307 / (c.n - 1));
        Series spectrum(static_cast<std::size_t>(c.n), 1.0);
        kestrova::DctWeight(c.n, c.u / omega, c.damping, spectrum.data());
        EXPECT_NEAR(spectrum[static_cast<std::size_t>(c.k)], c.weight, c.tolerance) << c.n << " " << c.k;
    }
}

}  // namespace
