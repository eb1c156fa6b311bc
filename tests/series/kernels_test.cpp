// The five-point kernels on windows anywhere in an array (the kernels see
// the window from its first element): exactness on
// polynomials, the least-squares line of the smoother, and which input
// elements each output row reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "series/kernels.h"
#include "series_shapes.h"
#include "test_support.h"

namespace {

using kestrova_series_test::kNaN;
using kestrova_series_test::Polynomial;
using kestrova_series_test::Ramp;
using kestrova_test::Guarded;

using Series = std::vector<double>;

struct Window {
    int start, end;
};

// Windows of the shortest length the kernels take (5), of the shortest
// length the exports pass (10), and longer ones, at 0 and further in.
const Window kWindows[] = {{0, 5}, {3, 8}, {0, 10}, {3, 13}, {17, 60}, {30, 780}};

// Element d has degree d.
const Polynomial kPolynomials[] = {
    {7}, {3, -2}, {5, 3, -2}, {-1, 1, -1, 2}, {2, -1, 3, -1, 1},
};

TEST(Kernels, DerivativeIsExactForPolynomialsUpToDegree4) {
    for (const auto& w : kWindows)
        for (int degree = 0; degree <= 4; ++degree) {
            const Polynomial& p = kPolynomials[degree];
            const int size = w.end + 3;
            Series input = p.Sample(size);
            const Series before = Ramp(size, -50.0);
            Guarded output(before);
            kestrova::Deriv5Point(w.end - w.start, input.data() + w.start, output.data() + w.start);
            for (int i = w.start; i < w.end; ++i)
                EXPECT_EQ(output[i], p.SlopeAt(i))
                    << "window " << w.start << ".." << w.end << ", degree " << degree << ", element " << i;
            EXPECT_TRUE(output.UntouchedOutside(w.start, w.end, before)) << w.start;
        }
}

// The smoother evaluates the least-squares line through the five elements
// nearest each point: centred inside, the first or last five at the ends.
// Through five points centred on m, x = t^2 has the line
// m^2 + 2 + 2m (t - m): whole numbers, so the comparison is exact.
TEST(Kernels, SmootherIsTheLeastSquaresLineOfFivePoints) {
    for (const auto& w : kWindows) {
        const int size = w.end + 3;
        const Polynomial line{-4, 3}, square{0, 0, 1};
        for (const Polynomial& p : {line, square}) {
            Series input = p.Sample(size);
            const Series before = Ramp(size, -50.0);
            Guarded output(before);
            kestrova::Smooth5Point(w.end - w.start, input.data() + w.start, output.data() + w.start);
            for (int t = w.start; t < w.end; ++t) {
                const double m = std::clamp(t, w.start + 2, w.end - 3);
                const double expected = p.c2 == 0 ? p.At(t) : m * m + 2 + 2 * m * (t - m);
                EXPECT_EQ(output[t], expected) << "window " << w.start << ".." << w.end << ", element " << t;
            }
            EXPECT_TRUE(output.UntouchedOutside(w.start, w.end, before)) << w.start;
        }
    }
}

// An index relative to the window: offset from start, or from end when
// fromEnd (so {true, -1} is the last element).
struct At {
    bool fromEnd;
    int offset;
    int In(const Window& w) const { return (fromEnd ? w.end : w.start) + offset; }
};

struct Reach {
    const char* kernel;
    At nan;
    std::vector<At> reached;
};

TEST(Kernels, EachRowReadsExactlyItsStencil) {
    constexpr bool S = false, E = true;
    const Reach cases[] = {
        // The smoother's first row skips start+3, its last row end-4.
        {"smooth", {S, 3}, {{S, 1}, {S, 2}, {S, 3}, {S, 4}, {S, 5}}},
        {"smooth", {S, 4}, {{S, 0}, {S, 2}, {S, 3}, {S, 4}, {S, 5}, {S, 6}}},
        {"smooth", {E, -4}, {{E, -6}, {E, -5}, {E, -4}, {E, -3}, {E, -2}}},
        {"smooth", {E, -5}, {{E, -7}, {E, -6}, {E, -5}, {E, -4}, {E, -3}, {E, -1}}},
        {"smooth", {S, 9}, {{S, 7}, {S, 8}, {S, 9}, {S, 10}, {S, 11}}},
        // The central derivative skips its own element.
        {"deriv", {S, 2}, {{S, 0}, {S, 1}, {S, 3}, {S, 4}}},
        {"deriv", {S, 9}, {{S, 7}, {S, 8}, {S, 10}, {S, 11}}},
        {"deriv", {S, 4}, {{S, 0}, {S, 1}, {S, 2}, {S, 3}, {S, 5}, {S, 6}}},
        {"deriv", {E, -3}, {{E, -5}, {E, -4}, {E, -2}, {E, -1}}},
        {"deriv", {E, -5}, {{E, -7}, {E, -6}, {E, -4}, {E, -3}, {E, -2}, {E, -1}}},
    };
    const Window w{7, 27};
    for (const auto& c : cases) {
        Series input = Ramp(w.end + 8);
        input[static_cast<std::size_t>(c.nan.In(w))] = kNaN;
        const Series before = Ramp(w.end + 8, -50.0);
        Guarded output(before);
        if (c.kernel[0] == 's') {
            kestrova::Smooth5Point(w.end - w.start, input.data() + w.start, output.data() + w.start);
        } else {
            kestrova::Deriv5Point(w.end - w.start, input.data() + w.start, output.data() + w.start);
        }
        for (int i = w.start; i < w.end; ++i) {
            const bool reached = std::any_of(c.reached.begin(), c.reached.end(), [&](At a) { return a.In(w) == i; });
            EXPECT_EQ(std::isnan(output[i]), reached) << c.kernel << ", NaN at " << c.nan.In(w) << ", element " << i;
        }
        EXPECT_TRUE(output.UntouchedOutside(w.start, w.end, before)) << c.kernel;
    }
}

// Each row's terms in the order they are summed, left to right, before the
// one division: the polynomial tests above cannot see the order, the bits
// on rough data can.
struct Term {
    At at;  // for interior rows, the offset from the element itself
    double weight;
};
struct Row {
    std::vector<Term> terms;
    double divisor;
};
struct KernelRows {
    const char* kernel;
    Row first, second, interior, penultimate, last;
};

double Evaluate(const Row& row, const Series& x, const Window& w, int interiorAt) {
    double sum = 0;
    for (std::size_t t = 0; t < row.terms.size(); ++t) {
        const Term& term = row.terms[t];
        const int i = interiorAt >= 0 ? interiorAt + term.at.offset : term.at.In(w);
        const double v = x[static_cast<std::size_t>(i)];
        // A weight of 1 or -1 is the element itself, added or subtracted.
        const double product = std::fabs(term.weight) == 1 ? v : std::fabs(term.weight) * v;
        sum = t == 0 ? (term.weight < 0 ? -product : product) : term.weight < 0 ? sum - product : sum + product;
    }
    return sum / row.divisor;
}

TEST(Kernels, RowsSumTheirTermsInTheWrittenOrder) {
    constexpr bool S = false, E = true;
    const KernelRows kernels[] = {
        {"smooth",
         {{{{S, 0}, 3}, {{S, 1}, 2}, {{S, 2}, 1}, {{S, 4}, -1}}, 5},
         {{{{S, 0}, 4}, {{S, 1}, 3}, {{S, 2}, 2}, {{S, 3}, 1}}, 10},
         {{{{S, -2}, 1}, {{S, -1}, 1}, {{S, 0}, 1}, {{S, 1}, 1}, {{S, 2}, 1}}, 5},
         {{{{E, -3}, 2}, {{E, -4}, 1}, {{E, -2}, 3}, {{E, -1}, 4}}, 10},
         {{{{E, -1}, 3}, {{E, -2}, 2}, {{E, -3}, 1}, {{E, -5}, -1}}, 5}},
        {"deriv",
         {{{{S, 0}, -25}, {{S, 1}, 48}, {{S, 2}, -36}, {{S, 3}, 16}, {{S, 4}, -3}}, 12},
         {{{{S, 0}, -3}, {{S, 1}, -10}, {{S, 2}, 18}, {{S, 3}, -6}, {{S, 4}, 1}}, 12},
         {{{{S, -2}, 1}, {{S, -1}, -8}, {{S, 1}, 8}, {{S, 2}, -1}}, 12},
         {{{{E, -1}, 3}, {{E, -2}, 10}, {{E, -3}, -18}, {{E, -4}, 6}, {{E, -5}, -1}}, 12},
         {{{{E, -1}, 25}, {{E, -2}, -48}, {{E, -3}, 36}, {{E, -4}, -16}, {{E, -5}, 3}}, 12}},
    };
    const Window w{9, 49};
    kestrova_test::Random rng(31);
    const Series x = kestrova_test::RandomWalk(rng, w.end + 4, 1.37, 0.05);
    for (const auto& k : kernels) {
        Series output(x.size(), 0.0);
        if (k.kernel[0] == 's') {
            kestrova::Smooth5Point(w.end - w.start, x.data() + w.start, output.data() + w.start);
        } else {
            kestrova::Deriv5Point(w.end - w.start, x.data() + w.start, output.data() + w.start);
        }
        for (int i = w.start; i < w.end; ++i) {
            const Row& row = i == w.start ? k.first : i == w.start + 1 ? k.second : i == w.end - 2 ? k.penultimate
                           : i == w.end - 1 ? k.last : k.interior;
            const bool interior = i > w.start + 1 && i < w.end - 2;
            EXPECT_TRUE(kestrova_test::SameBits(output[static_cast<std::size_t>(i)], Evaluate(row, x, w, interior ? i : -1)))
                << k.kernel << " element " << i;
        }
    }
}

}  // namespace
