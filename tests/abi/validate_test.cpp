/*
 * Feeds the argument checks values on and just beyond their limits and expects 0 or one exact
 * status. Where two arguments are bad, or one is NaN, the expected status also fixes the order and
 * the sense of the comparisons.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "abi/validate.h"
#include "kestrova.h"

namespace {

using namespace kestrova;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Width -1 with damping 0 reports the damping, yet a NaN width with damping 0 reports the width. A
// NaN damping counts as zero beside width 1 but as negative beside width 0.
TEST(Validate, SmoothingParametersInOrderWithNaNSenses) {
    struct Case {
        double width, damping;
        int expected;
    } const cases[] = {
        {0, 0, 0},       {0.5, 0, KESTROVA_E_DAMPING_ZERO},   {-1, 0, KESTROVA_E_DAMPING_ZERO},
        {kNaN, 1, KESTROVA_E_WIDTH_NEGATIVE},                 {kNaN, 0, KESTROVA_E_WIDTH_NEGATIVE},
        {1, kNaN, KESTROVA_E_DAMPING_ZERO},                   {0, kNaN, KESTROVA_E_DAMPING_NEGATIVE},
        {-1, 1, KESTROVA_E_WIDTH_NEGATIVE},                   {0, -1, KESTROVA_E_DAMPING_NEGATIVE},
        {2, 0.1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckSmoothing(c.width, c.damping), c.expected) << c.width << " " << c.damping;
}

// Only end - start matters: an empty window passes, lengths 1 to 9 are too short and 10 to 750
// pass. In 32 bits INT32_MAX - INT32_MIN would wrap to -1 and look reversed.
TEST(Validate, WindowsByLengthAlone) {
    struct Case {
        std::int32_t start, end;
        int expected;
    } const cases[] = {
        {0, 0, 0},       {7, 7, 0},       {0, 10, 0},      {-5, 5, 0},      {0, 750, 0},
        {1, 751, 0},     {0, 9, KESTROVA_E_TOO_SHORT},     {3, 4, KESTROVA_E_TOO_SHORT},
        {0, 751, KESTROVA_E_TOO_LONG},                     {3, 2, KESTROVA_E_WINDOW_REVERSED},
        // Lengths beyond 32 bits neither wrap round nor pass.
        {INT32_MIN, INT32_MAX, KESTROVA_E_TOO_LONG},       {INT32_MAX, INT32_MIN, KESTROVA_E_WINDOW_REVERSED},
        {INT32_MAX - 10, INT32_MAX, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckWindow(c.start, c.end), c.expected) << c.start << " " << c.end;
}

TEST(Validate, CountShiftChannelSoftening) {
    EXPECT_EQ(CheckCount(10), 0);
    EXPECT_EQ(CheckCount(750), 0);
    EXPECT_EQ(CheckCount(751), KESTROVA_E_TOO_LONG);
    // Unlike an empty window, a count of 0 is refused.
    for (int c : {9, 0, -5}) EXPECT_EQ(CheckCount(c), KESTROVA_E_TOO_SHORT) << c;

    EXPECT_EQ(CheckShift(20), 0);
    EXPECT_EQ(CheckShift(-20), 0);
    // nextafter gives the closest double past the limit, which shows that 20 itself is the last
    // value accepted.
    EXPECT_EQ(CheckShift(std::nextafter(20.0, 21.0)), KESTROVA_E_SHIFT_TOO_HIGH);
    EXPECT_EQ(CheckShift(std::nextafter(-20.0, -21.0)), KESTROVA_E_SHIFT_TOO_LOW);
    EXPECT_EQ(CheckShift(kNaN), KESTROVA_E_SHIFT_TOO_LOW);

    for (int c : {1, 10}) EXPECT_EQ(CheckChannel(c), 0) << c;
    for (int c : {0, 11, -1}) EXPECT_EQ(CheckChannel(c), KESTROVA_E_CHANNEL) << c;

    EXPECT_EQ(CheckSoftening(1e-9), 0);
    for (double s : {0.0, -1.0, 9.99e-10, kNaN}) EXPECT_EQ(CheckSoftening(s), KESTROVA_E_SOFTENING) << s;
}

}  // namespace
