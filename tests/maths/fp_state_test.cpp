// The floating-point state of the library's calls: whatever the caller's
// MXCSR, the exports compute in round to nearest without flush-to-zero and
// with every exception masked, and give the caller's MXCSR back exactly.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <vector>

#include "kestrova.h"
#include "maths/fp_state.h"
#include "test_support.h"

namespace {

using kestrova_test::SameBits;

// Round upward, flush-to-zero and denormals-are-zero, division by zero
// unmasked, the inexact flag raised.
constexpr unsigned kHostile = 0xDDE0;

// Runs f with the caller's MXCSR at `caller` and returns the MXCSR after.
template <class F>
unsigned UnderCallerState(unsigned caller, F f) {
    const unsigned saved = _mm_getcsr();
    _mm_setcsr(caller);
    f();
    const unsigned after = _mm_getcsr();
    _mm_setcsr(saved);
    return after;
}

TEST(FloatingPointScope, SetsTheLibrarysStateAndRestoresTheCallersExactly) {
    unsigned inside = 0;
    volatile double zero = 0.0, third = 0.0;
    const unsigned after = UnderCallerState(kHostile, [&] {
        const kestrova::maths::FloatingPointScope scope;
        inside = _mm_getcsr();
        third = 1.0 / 3.0 + zero;  // inexact
        third = 1.0 / zero;        // division by zero: masked inside
    });
    EXPECT_EQ(inside, kestrova::maths::kLibraryMxcsr);
    EXPECT_EQ(after, kHostile);  // no flag of the work inside leaks out
    EXPECT_EQ(third, std::numeric_limits<double>::infinity());
}

TEST(FloatingPointScope, ExportsGiveTheSameBitsUnderAnyCallerState) {
    // exp(-800) is 0 and 1 / 0 follows: the caller's unmasked division by
    // zero must not trap in the library. Tiny values would flush under FTZ
    // and DAZ, and round upward would change every last bit.
    std::vector<double> input = {-800.0, -1e-310, 3e-320, -0.3, 0.7, 1.5, 2.0, 19.0, 800.0, -2.5, 0.1, 5.0};
    std::vector<double> plain = input, hostile = input;
    ASSERT_EQ(NormToHypTan(0, static_cast<int32_t>(plain.size()), plain.data()), 12);
    int32_t status = 0;
    const unsigned after = UnderCallerState(kHostile, [&] {
        status = NormToHypTan(0, static_cast<int32_t>(hostile.size()), hostile.data());
    });
    EXPECT_EQ(status, 12);
    EXPECT_EQ(after, kHostile);
    for (std::size_t i = 0; i < input.size(); ++i) EXPECT_TRUE(SameBits(plain[i], hostile[i])) << input[i];

    kestrova_test::Random rng(3);
    std::vector<double> series = kestrova_test::RandomWalk(rng, 300, 1.2, 0.01);
    std::vector<double> smoothPlain = series, smoothHostile = series;
    ASSERT_EQ(GetSmoothing(300, 1, 2.0, 0.05, smoothPlain.data()), 300);
    EXPECT_EQ(UnderCallerState(kHostile, [&] { GetSmoothing(300, 1, 2.0, 0.05, smoothHostile.data()); }), kHostile);
    for (std::size_t i = 0; i < series.size(); ++i) EXPECT_TRUE(SameBits(smoothPlain[i], smoothHostile[i])) << i;
}

}  // namespace
