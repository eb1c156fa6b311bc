// The fast path of exp: x = (128 k + j) ln(2)/128 + r, |r| <= ln(2)/256, by a
// Cody-Waite reduction with ln(2)/128 in three parts (r within 2^-108
// absolutely); exp(r) - 1 by its series to r^7 in double-double where it
// matters, times 2^(j/128) from the table. The pair yh + yl lies within
// kEvaluationError of 2^(j/128) exp(r) relatively (docs/numerics.md).
#pragma once

#include "maths/constants.h"
#include "maths/double_double.h"

namespace kestrova::maths::exponential {
namespace {

inline constexpr double kEvaluationError = 0x1p-74;
inline constexpr double kShifter = 0x1.8p52;
inline constexpr double kFastLow = -707.0;  // from here on the result is normal, 2^k too
inline constexpr double kFastHigh = 709.0;

// exp x = 2^k (yh + yl), within 2^k error, for kFastLow < x < kFastHigh.
inline void Approximate(double x, int& k, double& yh, double& yl, double& error) {
    const double kShifted = x * k128OverLn2 + kShifter;
    const double kd = kShifted - kShifter;
    const int whole = static_cast<int>(kd);  // 128 k + j, |kd| < 2^17
    const int j = whole & 127;
    k = (whole - j) / 128;
    double s1, e1, s2, e2, rh, rl;
    TwoSum(x, -(kd * kLn2Over128Part1), s1, e1);  // the products are exact
    TwoSum(s1, -(kd * kLn2Over128Part2), s2, e2);
    TwoSum(s2, (e1 + e2) - kd * kLn2Over128Part3, rh, rl);
    // exp(r) - 1 = eh + el
    double p, pe;
    TwoProduct(rh, rh, p, pe);
    const double pl = pe + 2.0 * rh * rl;  // r^2 = p + pl, but for rl^2
    const double q = p * rh * (0x1.5555555555555p-3 + rh * (0x1.5555555555555p-5 + rh * (0x1.1111111111111p-7 +
                               rh * (0x1.6c16c16c16c17p-10 + rh * 0x1.a01a01a01a01ap-13))));
    double eh, e0;
    FastTwoSum(rh, 0.5 * p, eh, e0);
    const double el = e0 + (rl + (0.5 * pl + q));
    // 2^(j/128) (1 + eh + el)
    const PowerEntry& t = kPowerTable[j];
    double a, ae, e;
    TwoProduct(t.hi, eh, a, ae);
    FastTwoSum(t.hi, a, yh, e);
    yl = e + (t.lo + (ae + (t.hi * el + t.lo * eh)));
    error = yh * (kEvaluationError * (1.0 + 0x1p-10));
}

}  // namespace
}  // namespace kestrova::maths::exponential
