// The statuses of the series exports and the order in which they are
// tested: one table per export (the two correlations share one), every
// failing row checked to leave all its arrays as they were.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "kestrova.h"
#include "series_shapes.h"
#include "test_support.h"

namespace {

using kestrova_series_test::kNaN;
using kestrova_test::Guarded;
using kestrova_test::Random;
using kestrova_test::RandomWalk;

using Series = std::vector<double>;

// Long enough for every window that passes: the furthest ends at 760, from 10, which is the full
// 750 elements. Windows such as 0 to 751 also lie inside the arrays, so those rows test the length
// limit and not a read past the end.
constexpr int kSize = 760;
constexpr double kInf = std::numeric_limits<double>::infinity();
// Expected results that are not status codes.
constexpr double kPasses = 1000.0;  // a result of the computation
// Needs std::isnan to recognise it, since NaN compares unequal to everything, itself included.
constexpr double kNaNResult = kNaN;

// The two constant kinds are kept apart because the exports treat them differently: against a
// walk, a series of threes fails the linear correlation but passes the shape one, while an
// all-zero series fails both.
enum class Data { kWalk, kZero, kThree };

// The generator is seeded afresh on each call, so the same seed gives the same walk again. The
// seed has no effect on the two constant kinds.
Series Values(Data d, std::uint64_t seed) {
    Random rng(seed);
    switch (d) {
        case Data::kWalk: return RandomWalk(rng, kSize, 1.2);
        case Data::kZero: return Series(kSize, 0.0);
        case Data::kThree: return Series(kSize, 3.0);
    }
    // Not reached for any of the three enumerators, as each case returns.
    return {};
}

// A result is either the expected status exactly, or for kPasses any value
// of the computation, which lies in -1 ... 1 for a correlation of walks.
void ExpectResult(double got, double expected, const char* what) {
    // NaN has to be handled first: with a NaN expectation both equality tests below would fail
    // even for the right result.
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(got)) << what << ": " << got;
    } else if (expected == kPasses) {
        // The lower bound is strict, so a result of -1 or anything below it fails the row instead
        // of passing for a correlation.
        EXPECT_GT(got, -1.0) << what;
        EXPECT_LE(got, 1.0) << what;
    } else {
        EXPECT_EQ(got, expected) << what;
    }
}

// The rows fix the order of the checks: a reversed window is reported first, then one over 750,
// then one under 10, and only then data that has no correlation. An empty window is not too short:
// it gets its own result, which differs between the two exports.
TEST(Statuses, PairCorrelations) {
    // The extreme rows have lengths that do not fit an int. From INT_MIN to INT_MAX is 4294967295,
    // which would wrap to -1 in 32 bits and look reversed; the opposite direction would wrap to 1
    // and look merely too short.
    struct Case {
        const char* name;
        int start, end;
        Data first, second;
        double linear, shape;
    } const cases[] = {
        {"shortest window", 0, 10, Data::kWalk, Data::kWalk, kPasses, kPasses},
        {"longest window", 5, 755, Data::kWalk, Data::kWalk, kPasses, kPasses},
        {"empty window", 3, 3, Data::kWalk, Data::kWalk, KESTROVA_E_CORRELATION, kNaNResult},
        {"reversed", 5, 4, Data::kWalk, Data::kWalk, KESTROVA_E_WINDOW_REVERSED, KESTROVA_E_WINDOW_REVERSED},
        {"reversed, degenerate data", 5, 4, Data::kZero, Data::kZero, KESTROVA_E_WINDOW_REVERSED,
         KESTROVA_E_WINDOW_REVERSED},
        {"reversed by far", 700, 0, Data::kWalk, Data::kWalk, KESTROVA_E_WINDOW_REVERSED, KESTROVA_E_WINDOW_REVERSED},
        {"extreme reversed", INT_MAX, INT_MIN, Data::kWalk, Data::kWalk, KESTROVA_E_WINDOW_REVERSED,
         KESTROVA_E_WINDOW_REVERSED},
        {"751 long", 0, 751, Data::kWalk, Data::kWalk, KESTROVA_E_TOO_LONG, KESTROVA_E_TOO_LONG},
        {"751 long, degenerate data", 0, 751, Data::kZero, Data::kThree, KESTROVA_E_TOO_LONG, KESTROVA_E_TOO_LONG},
        {"extreme ends", INT_MIN, INT_MAX, Data::kWalk, Data::kWalk, KESTROVA_E_TOO_LONG, KESTROVA_E_TOO_LONG},
        {"9 long", 0, 9, Data::kWalk, Data::kWalk, KESTROVA_E_TOO_SHORT, KESTROVA_E_TOO_SHORT},
        {"1 long", 3, 4, Data::kWalk, Data::kWalk, KESTROVA_E_TOO_SHORT, KESTROVA_E_TOO_SHORT},
        {"9 long, degenerate data", 0, 9, Data::kZero, Data::kThree, KESTROVA_E_TOO_SHORT, KESTROVA_E_TOO_SHORT},
        {"constant second", 0, 10, Data::kWalk, Data::kThree, KESTROVA_E_CORRELATION, kPasses},
        {"all-zero first", 2, 14, Data::kZero, Data::kWalk, KESTROVA_E_CORRELATION, KESTROVA_E_CORRELATION},
        {"all-zero second", 0, 750, Data::kWalk, Data::kZero, KESTROVA_E_CORRELATION, KESTROVA_E_CORRELATION},
    };
    for (const auto& c : cases) {
        // Different seeds make the two walks differ. The product array starts at 0.5 throughout,
        // so that a write to it shows up.
        const Series x = Values(c.first, 1), y = Values(c.second, 2), before(kSize, 0.5);
        for (int which = 0; which < 2; ++which) {
            // Fresh copies for each call, so that nothing written by the linear export can reach
            // the shape export's check.
            Guarded first(x), second(y), product(before);
            const double got = which == 0 ? GetPairCorrLinear(c.start, c.end, first.data(), second.data(), product.data())
                                          : GetPairCorrShape(c.start, c.end, first.data(), second.data(), product.data());
            ExpectResult(got, which == 0 ? c.linear : c.shape, c.name);
            // The range 0 to 0 exempts no element, so the whole array is compared. Inputs must
            // survive passing calls too.
            EXPECT_TRUE(first.UntouchedOutside(0, 0, x)) << c.name;
            EXPECT_TRUE(second.UntouchedOutside(0, 0, y)) << c.name;
            // A NaN expectation also differs from kPasses, so the empty window is held to writing
            // nothing in both exports.
            if ((which == 0 ? c.linear : c.shape) != kPasses) {
                EXPECT_TRUE(product.UntouchedOutside(0, 0, before)) << c.name << (which == 0 ? " linear" : " shape");
            }
        }
    }
}

// Success returns the window's length, so 10 to 760 gives 750 and the empty window gives 0.
TEST(Statuses, FirstDeriv) {
    struct Case {
        int start, end;
        double scale;
        int expected;
    } const cases[] = {
        {0, 10, 1.0, 10},   {10, 760, 1.0, 750},  {4, 4, 1.0, 0},
        {0, 40, kNaN, 40},  // scale is not validated
        {5, 4, 1.0, KESTROVA_E_WINDOW_REVERSED},  {INT_MAX, INT_MIN, 1.0, KESTROVA_E_WINDOW_REVERSED},
        {0, 751, 1.0, KESTROVA_E_TOO_LONG},        {INT_MIN, INT_MAX, 1.0, KESTROVA_E_TOO_LONG},
        {0, 9, 1.0, KESTROVA_E_TOO_SHORT},         {7, 8, 1.0, KESTROVA_E_TOO_SHORT},
    };
    const Series x = Values(Data::kWalk, 3), before(kSize, 0.5);
    for (const auto& c : cases) {
        Guarded input(x), output(before);
        EXPECT_EQ(GetFirstDeriv(c.start, c.end, c.scale, input.data(), output.data()), c.expected)
            << c.start << ", " << c.end;
        EXPECT_TRUE(input.UntouchedOutside(0, 0, x));
        // Zero is included because an empty window, though no error, must leave the output alone
        // as well.
        if (c.expected <= 0) {
            EXPECT_TRUE(output.UntouchedOutside(0, 0, before)) << c.start << ", " << c.end;
        }
    }
}

TEST(Statuses, TaylorSum) {
    constexpr int kTerms = 1;  // any term count 1 ... 50
    // Window statuses come before shift statuses, but the shift is tested before an empty window
    // returns: 6 to 6 with a NaN shift is still refused. Both limits are inclusive, so 20 passes
    // and the next double above it does not. A NaN shift is reported as too low.
    struct Case {
        const char* name;
        int start, end;
        double shift, scale;
        int expected;
    } const cases[] = {
        {"shift 20", 0, 200, 20.0, 1.0, kTerms},
        {"shift -20", 0, 200, -20.0, 1.0, kTerms},
        {"shortest window", 3, 13, 1.0, 1.0, kTerms},
        {"longest window", 10, 760, -2.0, 1.0, kTerms},
        {"scale is not validated", 0, 50, 1.0, kNaN, kTerms},
        {"shift 0", 0, 50, 0.0, 1.0, 0},
        {"next above 20", 0, 50, std::nextafter(20.0, 21.0), 1.0, KESTROVA_E_SHIFT_TOO_HIGH},
        {"20.5", 0, 50, 20.5, 1.0, KESTROVA_E_SHIFT_TOO_HIGH},
        {"+inf", 0, 50, kInf, 1.0, KESTROVA_E_SHIFT_TOO_HIGH},
        {"next below -20", 0, 50, std::nextafter(-20.0, -21.0), 1.0, KESTROVA_E_SHIFT_TOO_LOW},
        {"-20.5", 0, 50, -20.5, 1.0, KESTROVA_E_SHIFT_TOO_LOW},
        {"-inf", 0, 50, -kInf, 1.0, KESTROVA_E_SHIFT_TOO_LOW},
        {"NaN shift", 0, 50, kNaN, 1.0, KESTROVA_E_SHIFT_TOO_LOW},
        {"NaN shift, empty window", 6, 6, kNaN, 1.0, KESTROVA_E_SHIFT_TOO_LOW},
        {"reversed before a bad shift", 5, 4, 30.0, 1.0, KESTROVA_E_WINDOW_REVERSED},
        {"extreme reversed", INT_MAX, INT_MIN, 1.0, 1.0, KESTROVA_E_WINDOW_REVERSED},
        {"751 long before a NaN shift", 0, 751, kNaN, 1.0, KESTROVA_E_TOO_LONG},
        {"extreme ends", INT_MIN, INT_MAX, 1.0, 1.0, KESTROVA_E_TOO_LONG},
        {"9 long before a bad shift", 0, 9, -30.0, 1.0, KESTROVA_E_TOO_SHORT},
        {"1 long", 2, 3, 1.0, 1.0, KESTROVA_E_TOO_SHORT},
        {"large scale does not settle", 0, 200, 20.0, 1e16, KESTROVA_E_NOT_CONVERGED},
    };
    const Series x = Values(Data::kWalk, 4), before(kSize, 0.5);
    for (const auto& c : cases) {
        Guarded input(x), output(before);
        const int got = GetTaylorSum(c.start, c.end, c.shift, c.scale, input.data(), output.data());
        // kTerms is a marker here, not an exact count: a row that uses it accepts any count in the
        // range.
        if (c.expected == kTerms) {
            EXPECT_GE(got, 1) << c.name;
            EXPECT_LE(got, 50) << c.name;
        } else {
            EXPECT_EQ(got, c.expected) << c.name;
        }
        // This holds for the sum that does not converge as well, although its output has been
        // written.
        EXPECT_TRUE(input.UntouchedOutside(0, 0, x)) << c.name;
        // -9 comes after the output has been written.
        if (c.expected <= 0 && c.expected != KESTROVA_E_NOT_CONVERGED) {
            EXPECT_TRUE(output.UntouchedOutside(0, 0, before)) << c.name;
        }
    }
}

TEST(Statuses, Smoothing) {
    // The order is count, zero damping, width, negative damping. Zero damping is an error only
    // with a nonzero width, so 0 and 0 pass. NaN follows no single rule: a NaN damping counts as
    // zero with width 1 but as negative with width 0, and a NaN width is reported as negative even
    // when the damping is 0. Unlike an empty window elsewhere, a count of 0 is too short.
    struct Case {
        const char* name;
        int count;
        double width, damping;
        int expected;  // 0: passes, returning count
    } const cases[] = {
        {"shortest", 10, 0.0, 0.0, 0},
        {"longest", 750, 1.5, 0.1, 0},
        {"width -0 counts as 0", 20, -0.0, 0.0, 0},
        {"751 before a zero damping", 751, 0.5, 0.0, KESTROVA_E_TOO_LONG},
        {"largest count", INT_MAX, 0.0, 0.0, KESTROVA_E_TOO_LONG},
        {"9", 9, 0.0, 0.0, KESTROVA_E_TOO_SHORT},
        {"0", 0, 0.0, 0.0, KESTROVA_E_TOO_SHORT},
        {"-5 before a NaN width", -5, kNaN, 0.0, KESTROVA_E_TOO_SHORT},
        {"smallest count", INT_MIN, 0.0, 0.0, KESTROVA_E_TOO_SHORT},
        {"damping 0 with a width", 20, 0.5, 0.0, KESTROVA_E_DAMPING_ZERO},
        {"damping 0 before a negative width", 20, -1.0, 0.0, KESTROVA_E_DAMPING_ZERO},
        {"NaN damping with a width", 20, 1.0, kNaN, KESTROVA_E_DAMPING_ZERO},
        {"NaN width", 20, kNaN, 1.0, KESTROVA_E_WIDTH_NEGATIVE},
        {"NaN width, damping 0", 20, kNaN, 0.0, KESTROVA_E_WIDTH_NEGATIVE},
        {"negative width", 20, -1.0, 1.0, KESTROVA_E_WIDTH_NEGATIVE},
        {"negative width before negative damping", 20, -1.0, -1.0, KESTROVA_E_WIDTH_NEGATIVE},
        {"negative damping", 20, 0.0, -1.0, KESTROVA_E_DAMPING_NEGATIVE},
        {"negative damping with a width", 20, 2.0, -0.5, KESTROVA_E_DAMPING_NEGATIVE},
        {"NaN damping, width 0", 20, 0.0, kNaN, KESTROVA_E_DAMPING_NEGATIVE},
    };
    const Series x = Values(Data::kWalk, 5);
    for (const auto& c : cases)
        for (int mode : {0, 1}) {  // the parameters are checked whatever the mode
            Guarded series(x);
            const int got = GetSmoothing(c.count, mode, c.width, c.damping, series.data());
            // Zero is free to mean success because no row expects it as a real result; a passing
            // row of 750 must return 750.
            EXPECT_EQ(got, c.expected == 0 ? c.count : c.expected) << c.name << " mode " << mode;
            // The export works on a single array in place, so only failing rows can require it to
            // be unchanged.
            if (c.expected != 0) {
                EXPECT_TRUE(series.UntouchedOutside(0, 0, x)) << c.name << " mode " << mode;
            }
        }
}

}  // namespace
