// Binary floating-point numbers of up to kMaxLimbs 32-bit limbs, for the
// slow paths of the correctly rounded functions. Integer arithmetic only, so
// the results are the same on every platform. Every operation truncates its
// result to the precision of its first operand: the error of one operation
// is below one unit in the last limb, that is below 2^(1 - 32 * limbs)
// relative to the result (for Add, relative to the larger operand).
#pragma once

#include <cstdint>

#include "maths/double_result.h"

namespace kestrova::maths {

inline constexpr int kMaxLimbs = 32;

struct BigFloat {
    int sign = 0;      // +1 or -1; 0 for zero
    int exponent = 0;  // the value is sign * 0.mant * 2^exponent
    int limbs = 0;     // precision in limbs
    std::uint32_t mant[kMaxLimbs] = {};  // mant[0] most significant, its top bit set unless zero
};

// x, exactly (limbs >= 2).
BigFloat BigFromDouble(double x, int limbs);

// The binary fraction 0.words[0] words[1] ... times 2^exponent, truncated to
// `limbs` (count > limbs).
BigFloat BigFromWords(const std::uint32_t* words, int count, int exponent, int limbs);

// The integer digits[0] + digits[1] * 2^32 + ... (count limbs, least
// significant first) times 2^scale, truncated to `limbs`.
BigFloat BigFromInteger(const std::uint32_t* digits, int count, int scale, int limbs);

BigFloat Mul(const BigFloat& a, const BigFloat& b);
BigFloat MulSmall(const BigFloat& a, std::uint32_t factor);
BigFloat DivSmall(const BigFloat& a, std::uint32_t divisor);
BigFloat Add(const BigFloat& a, const BigFloat& b);
BigFloat Negate(BigFloat a);

// a rounded to the nearest double, ties to even, with overflow to infinity
// and gradual underflow.
DoubleResult RoundToDouble(const BigFloat& a);

// Ziv's test: the nearest double to every value within relative distance
// `error` of y when all of them round alike, else NaN. error >= 2^(3 - 32 * limbs).
DoubleResult RoundIfDecided(const BigFloat& y, double error);

}  // namespace kestrova::maths
