// GetTaylorSum through the C API: polynomials with known changes and term
// counts, the stopping rule, and the calls that write nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "kestrova.h"
#include "series_shapes.h"
#include "test_support.h"

namespace {

using kestrova_series_test::kNaN;
using kestrova_series_test::Polynomial;
using kestrova_series_test::Ramp;
using kestrova_test::Guarded;
using kestrova_test::Random;
using kestrova_test::RandomWalk;
using kestrova_test::SameBits;

using Series = std::vector<double>;

TEST(TaylorSum, PolynomialsGiveTheirChangeAndTermCount) {
    struct Case {
        const char* name;
        Polynomial p;
        double scale, shift;
        int n, terms;
    } const cases[] = {
        {"constant", {7}, 1.0, 2.5, 40, 1},
        {"line", {3, -2}, 1.0, 2.5, 40, 2},
        {"line, shift 20", {3, -2}, 0.75, 20.0, 10, 2},
        {"line, shift -20", {-1, 0.37}, 1.0, -20.0, 750, 2},
        {"quadratic", {5, 3, -2}, 1.0, 0.5, 64, 3},
        {"quadratic backward", {5, 3, -2}, 0.25, -1.5, 100, 3},
        {"quadratic, shift 20", {1, -1, 0.01}, 3.0, 20.0, 300, 3},
        // The first term's norm / n is shift * slope / sqrt(n): 1.0001e-9
        // and 0.9999e-9 here, on either side of the threshold.
        {"line just above the threshold", {0, 1}, 1.0001e-8, 1.0, 100, 2},
        {"line just below the threshold", {0, 1}, 0.9999e-8, 1.0, 100, 1},
    };
    for (const auto& c : cases) {
        Series input = c.p.Sample(c.n), output(static_cast<std::size_t>(c.n), 9.0);
        ASSERT_EQ(GetTaylorSum(0, c.n, c.shift, c.scale, input.data(), output.data()), c.terms) << c.name;
        for (int i = 0; i < c.n; ++i) {
            const double change = c.scale * (c.p.At(i + c.shift) - c.p.At(i));
            EXPECT_NEAR(output[static_cast<std::size_t>(i)], change, 1e-11 * (1 + std::fabs(change))) << c.name << " " << i;
        }
    }
}

// The sum of the series built from the public smoothed derivative: term k is
// c_k * D^k f with c_k = (shift / k) * c_(k-1), added into the output in
// term order; the count is the first term whose norm / n is at most 1e-9
// (or NaN), or -9 once a 51st term has been added.
std::pair<int, Series> SumOfTerms(Series input, double shift, double scale) {
    const int n = static_cast<int>(input.size());
    Series term(input.size()), sum(input.size(), 0.0);
    double c = 1.0;
    for (int k = 1;; ++k) {
        GetFirstDeriv(0, n, k == 1 ? scale : 1.0, input.data(), term.data());
        c = (shift / k) * c;
        double squares = 0.0;
        for (int i = 0; i < n; ++i) {
            const double t = c * term[static_cast<std::size_t>(i)];
            squares = t * t + squares;
            sum[static_cast<std::size_t>(i)] = t + sum[static_cast<std::size_t>(i)];
        }
        if (k > 50) return {KESTROVA_E_NOT_CONVERGED, sum};
        if (!(std::sqrt(squares) / n > 1e-9)) return {k, sum};
        std::swap(input, term);
    }
}

TEST(TaylorSum, IsTheSumOfTheSmoothedDerivativeSeriesUntilATermSettles) {
    struct Case {
        int n;
        double scale, shift;
        int terms;  // what this walk needs; pins the fixture
    } const cases[] = {
        {200, 1.0, 1.0, 6},     {200, 1.0, -3.5, 10},  {10, 1.0, 7.0, 13},
        {200, 1e6, 20.0, 38},   {200, 1e12, -20.0, 47},
        {200, 3e14, 20.0, 50},  // the 50th term is the last that may settle
        {200, 1e15, 20.0, KESTROVA_E_NOT_CONVERGED},  // a large scale does not settle in 50 terms
        {200, 1e16, -20.0, KESTROVA_E_NOT_CONVERGED},
    };
    for (const auto& c : cases) {
        Random rng(7);
        const Series walk = RandomWalk(rng, c.n, 1.1);
        const auto [terms, sum] = SumOfTerms(walk, c.shift, c.scale);
        ASSERT_EQ(terms, c.terms) << c.n << " " << c.scale << " " << c.shift;
        Series input = walk, output(walk.size(), 9.0);
        EXPECT_EQ(GetTaylorSum(0, c.n, c.shift, c.scale, input.data(), output.data()), terms)
            << c.n << " " << c.scale << " " << c.shift;
        for (int i = 0; i < c.n; ++i)
            EXPECT_TRUE(SameBits(output[static_cast<std::size_t>(i)], sum[static_cast<std::size_t>(i)]))
                << c.scale << " " << c.shift << " " << i;
        EXPECT_EQ(input, walk);
    }
}

TEST(TaylorSum, ShiftZeroReturns0AndLeavesTheOutputAlone) {
    for (double shift : {0.0, -0.0})
        for (int start : {0, 6}) {
            const Series values = Ramp(40, 2.0);
            Guarded input(values), output(values);
            EXPECT_EQ(GetTaylorSum(start, start == 0 ? 40 : 6, shift, 3.0, input.data(), output.data()), 0);
            EXPECT_TRUE(output.UntouchedOutside(0, 0, values));
            EXPECT_TRUE(input.UntouchedOutside(0, 0, values));
        }
}

TEST(TaylorSum, EmptyWindowWithAShiftReturns1AndWritesNothing) {
    for (double shift : {1.0, -20.0, 20.0}) {
        const Series values = Ramp(30);
        Guarded input(values), output(values);
        EXPECT_EQ(GetTaylorSum(11, 11, shift, 1.0, input.data(), output.data()), 1) << shift;
        EXPECT_TRUE(output.UntouchedOutside(0, 0, values)) << shift;
    }
}

TEST(TaylorSum, NaNEndsTheSumAfterOneTerm) {
    Series input = Ramp(60), output(60);
    input[30] = kNaN;
    EXPECT_EQ(GetTaylorSum(0, 60, 2.0, 1.0, input.data(), output.data()), 1);
    for (int i = 0; i < 60; ++i) EXPECT_EQ(std::isnan(output[static_cast<std::size_t>(i)]), i >= 26 && i <= 34) << i;
}

}  // namespace
