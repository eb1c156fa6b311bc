// The constants of src/maths/constants.h are what MPFR gives.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdint>

#include "maths/constants.h"

namespace {

using namespace kestrova::maths;

// The first `count` 32-bit words of the binary fraction of v in [0, 1).
void ExpectWords(mpfr_t v, const std::uint32_t* words, int count, const char* name) {
    mpfr_t t;
    // 80 words take 80 * 32 = 2560 bits, so 4000 bits leave ample room past the last word
    // compared.
    mpfr_init2(t, 4000);
    mpfr_set(t, v, MPFR_RNDN);
    for (int i = 0; i < count; ++i) {
        // Scaling by 2^32 moves the next word into the integer part; reading it toward zero and
        // subtracting it leaves a fraction in [0, 1) for the next turn. pi/8 = 0.3926... gives
        // 0x6487ED51 first.
        mpfr_mul_2ui(t, t, 32, MPFR_RNDN);
        const unsigned long w = mpfr_get_ui(t, MPFR_RNDZ);
        mpfr_sub_ui(t, t, w, MPFR_RNDN);
        ASSERT_EQ(words[i], w) << name << " word " << i;
    }
    mpfr_clear(t);
}

// Each test puts the exact constant in v before it calls a helper; w is scratch that the helpers
// overwrite, and pi is computed afresh for each test.
class Constants : public ::testing::Test {
protected:
    void SetUp() override {
        // The typed null ends the variadic list; a bare 0 could be passed as an int.
        mpfr_inits2(4000, pi, v, w, static_cast<mpfr_ptr>(nullptr));
        mpfr_const_pi(pi, MPFR_RNDN);
    }
    void TearDown() override {
        mpfr_clears(pi, v, w, static_cast<mpfr_ptr>(nullptr));
        mpfr_free_cache();
    }
    // |a + b + c - v| <= bound, and a, b of at most `bits` significant bits.
    void ExpectSplit(double a, double b, double c, int bits, double bound) {
        for (double part : {a, b}) {
            mpfr_t t;
            mpfr_init2(t, bits);
            // mpfr_set_d returns 0 only when nothing was rounded away. A part of 32 bits leaves 53
            // - 32 = 21 bits free, so its product with an integer of up to 21 bits is exact.
            EXPECT_EQ(mpfr_set_d(t, part, MPFR_RNDN), 0) << part << " has more than " << bits << " bits";
            mpfr_clear(t);
        }
        mpfr_sub_d(w, v, a, MPFR_RNDN);
        mpfr_sub_d(w, w, b, MPFR_RNDN);
        mpfr_sub_d(w, w, c, MPFR_RNDN);
        EXPECT_LE(std::fabs(mpfr_get_d(w, MPFR_RNDN)), bound);
    }
    mpfr_t pi, v, w;
};

TEST_F(Constants, WordsOfTwoOverPiPiOverEightAndLn2) {
    mpfr_ui_div(v, 2, pi, MPFR_RNDN);
    ExpectWords(v, kTwoOverPiWords, 80, "2/pi");
    mpfr_div_ui(v, pi, 8, MPFR_RNDN);
    ExpectWords(v, kPiOverEightWords, 36, "pi/8");
    mpfr_const_log2(v, MPFR_RNDN);
    ExpectWords(v, kLn2Words, 36, "ln 2");
}

TEST_F(Constants, ReductionSplitsAndFactors) {
    mpfr_div_ui(v, pi, 2, MPFR_RNDN);
    ExpectSplit(kPiOver2Part1, kPiOver2Part2, kPiOver2Part3, 32, 0x1p-122);
    mpfr_const_log2(v, MPFR_RNDN);
    mpfr_div_ui(v, v, 128, MPFR_RNDN);
    ExpectSplit(kLn2Over128Part1, kLn2Over128Part2, kLn2Over128Part3, 34, 0x1p-131);
    mpfr_ui_div(v, 2, pi, MPFR_RNDN);
    EXPECT_EQ(kTwoOverPi, mpfr_get_d(v, MPFR_RNDN));
    mpfr_const_log2(v, MPFR_RNDN);
    mpfr_ui_div(v, 128, v, MPFR_RNDN);
    EXPECT_EQ(k128OverLn2, mpfr_get_d(v, MPFR_RNDN));
}

// Each entry the nearest double and the nearest double to the rest.
TEST_F(Constants, Tables) {
    auto expectPair = [&](double hi, double lo, const char* what, int i) {
        EXPECT_EQ(hi, mpfr_get_d(v, MPFR_RNDN)) << what << " " << i;
        // The rest is taken from the table's own hi, so a wrong hi normally fails the check of lo
        // too.
        mpfr_sub_d(w, v, hi, MPFR_RNDN);
        EXPECT_EQ(lo, mpfr_get_d(w, MPFR_RNDN)) << what << " " << i;
    };
    // The last point, 202/256 = 0.789, is the first beyond pi/4 = 0.7854.
    for (int i = 0; i < 203; ++i) {
        mpfr_set_ui(w, static_cast<unsigned long>(i), MPFR_RNDN);
        mpfr_div_ui(w, w, 256, MPFR_RNDN);
        mpfr_t arg;
        mpfr_init2(arg, 64);
        // expectPair overwrites w, so the sine needs this copy; 64 bits hold i/256 exactly.
        mpfr_set(arg, w, MPFR_RNDN);
        mpfr_cos(v, arg, MPFR_RNDN);
        expectPair(kCosSinTable[i][0], kCosSinTable[i][1], "cos", i);
        mpfr_sin(v, arg, MPFR_RNDN);
        expectPair(kCosSinTable[i][2], kCosSinTable[i][3], "sin", i);
        mpfr_clear(arg);
    }
    for (int i = 0; i < 128; ++i) {
        mpfr_set_ui(w, static_cast<unsigned long>(i), MPFR_RNDN);
        mpfr_div_ui(w, w, 128, MPFR_RNDN);
        mpfr_exp2(v, w, MPFR_RNDN);
        expectPair(kPowerTable[i].hi, kPowerTable[i].lo, "2^(i/128)", i);
    }
}

}  // namespace
