/*
 * Runs three in-place normalisations through the C API: mapping a window linearly onto a bottom
 * and a top, dividing it by its largest magnitude, and taking the hyperbolic tangent of each
 * element. Each test fills guarded buffers, calls an export on a half-open window and checks both
 * the return value and the elements. What is returned differs: NormRange gives 0 on success,
 * NormToTrueMax the divisor and NormToHypTan the number of elements. The later tests pin down how
 * the scan for extremes treats its starting values and NaN.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "kestrova.h"
#include "test_support.h"

namespace {

using kestrova_test::Guarded;
using kestrova_test::SameBits;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Element i is from + i, so Ramp(12) starts with a zero and Ramp(12, 1.0) runs from 1 to 12. n
// must not be negative, as the cast would turn it into a huge size.
std::vector<double> Ramp(int n, double from = 0.0) {
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = from + i;
    return v;
}

// Calls each normalisation export on the same window and reports the status.
struct WindowCase {
    // The window is start up to but not including end, and one expected status serves all three
    // exports.
    int start, end, expected;
};

TEST(Normalise, WindowRuleComesFirstAndWritesNothing) {
    // Nine elements are one too few and 751 are too many. INT_MAX - INT_MIN is 4294967295, which
    // does not fit in an int.
    const WindowCase cases[] = {
        {0, 9, KESTROVA_E_TOO_SHORT},       {3, 4, KESTROVA_E_TOO_SHORT},
        {0, 751, KESTROVA_E_TOO_LONG},      {5, 4, KESTROVA_E_WINDOW_REVERSED},
        {INT_MIN, INT_MAX, KESTROVA_E_TOO_LONG},  // the length must not overflow
        {INT_MAX, INT_MIN, KESTROVA_E_WINDOW_REVERSED},
    };
    for (const auto& c : cases) {
        // The buffers hold 20 elements while some windows lie far outside them, so the exports
        // must refuse before they read or write through the pointer.
        const std::vector<double> values = Ramp(20, 1.0);
        Guarded a(values), b(values), h(values);
        EXPECT_EQ(NormRange(c.start, c.end, 1, -1, a.data()), c.expected) << c.start << "," << c.end;
        EXPECT_EQ(NormToTrueMax(c.start, c.end, b.data()), c.expected) << c.start << "," << c.end;
        EXPECT_EQ(NormToHypTan(c.start, c.end, h.data()), c.expected) << c.start << "," << c.end;
        // The range 0 to 0 exempts no element, so the whole buffer is compared.
        EXPECT_TRUE(a.UntouchedOutside(0, 0, values));
        EXPECT_TRUE(b.UntouchedOutside(0, 0, values));
        EXPECT_TRUE(h.UntouchedOutside(0, 0, values));
    }
}

TEST(Normalise, RangeMapsExtremesToTopAndBottom) {
    Guarded s(Ramp(10));
    EXPECT_EQ(NormRange(0, 10, 1.0, -1.0, s.data()), 0);
    // With minimum 0 and maximum 9, i / 9 is stretched to a span of 2 and lowered by 1, which is
    // (2i - 9) / 9: -1 for i = 0 and 1 for i = 9.
    for (int i = 0; i < 10; ++i) EXPECT_DOUBLE_EQ(s[i], (2.0 * i - 9.0) / 9.0) << i;
    EXPECT_EQ(s[0], -1.0);
}

TEST(Normalise, DegenerateWindowsAreRefusedUntouched) {
    const std::vector<double> zeros(12, 0.0), threes(12, 3.0);
    std::vector<double> nanLast = Ramp(12, 1.0);
    // A NaN in the last place leaves no later element from which the minimum could restart.
    nanLast[11] = kNaN;
    for (const auto& values : {zeros, nanLast}) {
        Guarded a(values), b(values);
        EXPECT_EQ(NormRange(0, 12, 1, 0, a.data()), KESTROVA_E_NOT_NORMALISABLE);
        EXPECT_EQ(NormToTrueMax(0, 12, b.data()), KESTROVA_E_NOT_NORMALISABLE);
        EXPECT_TRUE(a.UntouchedOutside(0, 0, values));
        EXPECT_TRUE(b.UntouchedOutside(0, 0, values));
    }
    // A constant window has no range to divide by, so NormRange refuses it, but its largest
    // magnitude is 3 and NormToTrueMax turns each element into exactly 1.
    Guarded c(threes), d(threes);
    EXPECT_EQ(NormRange(0, 12, 1, 0, c.data()), KESTROVA_E_NOT_NORMALISABLE);
    EXPECT_TRUE(c.UntouchedOutside(0, 0, threes));
    EXPECT_EQ(NormToTrueMax(0, 12, d.data()), 3.0);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(d[i], 1.0);
}

TEST(Normalise, TrueMaxDividesByLargestMagnitude) {
    Guarded s(std::vector<double>{1, -4, 2, 0, 0.5, -1, 1.5, -2, 2, 0});
    // The largest magnitude belongs to -4, yet the divisor is 4, so signs are kept. Dividing by a
    // power of two is exact here, which allows the exact comparisons below.
    EXPECT_EQ(NormToTrueMax(0, 10, s.data()), 4.0);
    EXPECT_EQ(s[1], -1.0);
    EXPECT_EQ(s[2], 0.5);
    EXPECT_EQ(s[3], 0.0);
}

// A window of length 0 is accepted although lengths 1 and 9 are too short.
TEST(Normalise, EmptyWindowWritesNothingAndReportsStartingValues) {
    const std::vector<double> values = Ramp(12);
    Guarded a(values), b(values), h(values);
    EXPECT_EQ(NormRange(4, 4, 1, -1, a.data()), 0);
    // With nothing scanned, the result is the starting value of the minimum and not a magnitude
    // found in the data.
    EXPECT_EQ(NormToTrueMax(4, 4, b.data()), 999999999.0);
    EXPECT_EQ(NormToHypTan(4, 4, h.data()), 0);
    EXPECT_TRUE(a.UntouchedOutside(0, 0, values));
    EXPECT_TRUE(b.UntouchedOutside(0, 0, values));
    EXPECT_TRUE(h.UntouchedOutside(0, 0, values));
}

TEST(Normalise, ScanStartingValuesTakePartInTheRange) {
    // Every element above 999999999: the minimum stays at the starting value.
    std::vector<double> high = Ramp(10);
    // The values run from 2.0e9 to 2.9e9.
    for (auto& v : high) v = 2e9 + v * 1e8;
    Guarded s(high);
    ASSERT_EQ(NormRange(0, 10, 1.0, 0.0, s.data()), 0);
    const double range = high[9] - 999999999.0;
    EXPECT_DOUBLE_EQ(s[0], (high[0] - 999999999.0) / range);
    // The first element maps to about 1000000001 / 1900000001 = 0.53; it would be 0 if the minimum
    // were taken from the data.
    EXPECT_GT(s[0], 0.1);
    EXPECT_DOUBLE_EQ(s[9], 1.0);
    // NormToTrueMax still finds the true largest magnitude.
    Guarded t(high);
    EXPECT_EQ(NormToTrueMax(0, 10, t.data()), high[9]);

    // Every element below -999999999: the maximum stays at its starting value
    // and that is what goes to top.
    std::vector<double> low = high;
    for (auto& v : low) v = -v;
    Guarded u(low);
    ASSERT_EQ(NormRange(0, 10, 1.0, 0.0, u.data()), 0);
    // The maximum used is -999999999 and the minimum -2.9e9, so the first element, -2.0e9, maps to
    // about 0.47 and not to 1.
    EXPECT_LT(u[0], 0.9);
    EXPECT_NEAR(u[9], 0.0, 1e-15);
}

TEST(Normalise, TrueMaxFindsTheLargestMagnitudeAtEveryPlace) {
    // Lengths leaving every remainder of blocks of four, the extreme of
    // either sign at every index.
    for (int n : {10, 11, 12, 13, 17})
        for (int at = 0; at < n; ++at)
            for (double extreme : {8.0, -8.0}) {
                std::vector<double> v(static_cast<std::size_t>(n));
                // The filler has both signs and stays far below 8 in magnitude, so only the
                // planted element can set the divisor.
                for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = i % 2 ? 0.5 : -0.25;
                v[static_cast<std::size_t>(at)] = extreme;
                Guarded s(v);
                ASSERT_EQ(NormToTrueMax(0, n, s.data()), 8.0) << n << " " << at << " " << extreme;
                EXPECT_EQ(s[at], extreme / 8.0);
                // Picks an element other than the planted one, to show that the rest of the window
                // is scaled too.
                const int other = at == 0 ? 1 : 0;
                EXPECT_EQ(s[other], v[static_cast<std::size_t>(other)] / 8.0);
            }
}

TEST(Normalise, TrueMaxAfterANaNTakesTheMinimumOfTheElementsAfterIt) {
    // -9 comes before the NaN: the minimum restarts after it, so the
    // divisor is the maximum 6, not 9.
    Guarded s(std::vector<double>{5, -9, kNaN, 3, 4, 6, 1, 2, 0.5, 2});
    EXPECT_EQ(NormToTrueMax(0, 10, s.data()), 6.0);
    // -9 / 6 = -1.5, so after a NaN the results can lie outside -1 to 1.
    EXPECT_EQ(s[1], -1.5);
    EXPECT_TRUE(std::isnan(s[2]));
}

TEST(Normalise, NaNInsideTheWindowRestartsTheMinimumAndStaysNaN) {
    std::vector<double> v{5, 1, kNaN, 3, 4, 6, 7, 8, 9, 2};
    Guarded s(v);
    // A NaN with ordinary elements after it does not make the window fail, unlike one in the last
    // place.
    ASSERT_EQ(NormRange(0, 10, 1.0, 0.0, s.data()), 0);
    // max 9, min 2 (the smallest element after the NaN): 1 maps below bottom.
    EXPECT_DOUBLE_EQ(s[1], (1.0 - 2.0) / 7.0);
    EXPECT_DOUBLE_EQ(s[9], 0.0);
    EXPECT_TRUE(std::isnan(s[2]));
}

TEST(Normalise, HypTanValues) {
    std::vector<double> v{0, 1, 20, -20, 1000, -1000, kNaN, -1, 0.5, 19};
    Guarded s(v);
    ASSERT_EQ(NormToHypTan(0, 10, s.data()), 10);
    // A plain comparison would also accept -0.0.
    EXPECT_TRUE(SameBits(s[0], 0.0));
    EXPECT_NEAR(s[1], std::tanh(1.0), 1e-15);
    // tanh(20) differs from 1 by about 8.5e-18, less than half the spacing of doubles just below
    // 1, so the nearest double is 1.
    EXPECT_EQ(s[2], 1.0);
    EXPECT_EQ(s[3], -1.0);
    // e^1000 overflows a double, so a formula dividing such exponentials without a cut-off would
    // give NaN here.
    EXPECT_EQ(s[4], 1.0);
    EXPECT_EQ(s[5], -1.0);
    EXPECT_TRUE(std::isnan(s[6]));
    EXPECT_NEAR(s[7], std::tanh(-1.0), 1e-15);
    EXPECT_NEAR(s[9], std::tanh(19.0), 1e-15);
}

TEST(Normalise, WindowAwayFromZeroTouchesOnlyTheWindow) {
    const std::vector<double> values = Ramp(30, -7.0);
    Guarded a(values), b(values), h(values);
    EXPECT_EQ(NormRange(5, 15, 1, -1, a.data()), 0);
    // Elements 5 to 14 hold -2 to 7, so the divisor is 7; the 22 at the end of the array must not
    // count.
    EXPECT_EQ(NormToTrueMax(5, 15, b.data()), 7.0);
    EXPECT_EQ(NormToHypTan(5, 15, h.data()), 10);
    EXPECT_TRUE(a.UntouchedOutside(5, 15, values));
    EXPECT_TRUE(b.UntouchedOutside(5, 15, values));
    EXPECT_TRUE(h.UntouchedOutside(5, 15, values));
    EXPECT_EQ(a[5], -1.0);
    EXPECT_EQ(b[5], -2.0 / 7.0);
}

}  // namespace
