// exp: special values and the ends of the range, the fast path with Ziv's
// rounding test, the slow path for what the test leaves open.
//
// x = (128 k + j) ln(2)/128 + r, |r| <= ln(2)/256: Cody-Waite reduction with
// ln(2)/128 in three parts (r within 2^-108 absolutely), exp(r) - 1 by its
// series to r^7 in double-double where it matters, times 2^(j/128) from the
// table, times 2^k. The pair yh + yl lies within kEvaluationError of
// 2^(j/128) exp(r) relatively (docs/numerics.md).
#include <cmath>
#include <limits>

#include "maths/bits.h"
#include "maths/constants.h"
#include "maths/double_double.h"
#include "maths/maths.h"
#include "maths/slow_path.h"

namespace kestrova::maths {
namespace {

constexpr double kEvaluationError = 0x1p-74;
constexpr double kShifter = 0x1.8p52;
constexpr double kTiny = 0x1p-54;         // |x| below: exp x rounds to 1
constexpr double kFastLow = -707.0;       // from here on the result is normal, 2^k too
constexpr double kFastHigh = 709.0;
constexpr double kOverflow = 710.0;       // from here on exp x rounds to infinity
constexpr double kUnderflow = -746.0;     // below, to +0

double Fast(double x) {
    const double kShifted = x * k128OverLn2 + kShifter;
    const double kd = kShifted - kShifter;
    const int whole = static_cast<int>(kd);  // 128 k + j, |kd| < 2^17
    const int j = whole & 127;
    const int k = (whole - j) / 128;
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
    double a, ae, yh, e;
    TwoProduct(t.hi, eh, a, ae);
    FastTwoSum(t.hi, a, yh, e);
    const double yl = e + (t.lo + (ae + (t.hi * el + t.lo * eh)));
    const double error = yh * (kEvaluationError * (1.0 + 0x1p-10));
    const double low = yh + (yl - error), high = yh + (yl + error);
    if (low != high) return std::numeric_limits<double>::quiet_NaN();
    return low * Pow2(k);  // exact: the result is normal
}

}  // namespace

double Exp(double x) {
    if (!(x > kFastLow && x < kFastHigh)) {
        if (std::isnan(x)) return x + x;
        if (x >= kOverflow) return std::numeric_limits<double>::infinity();
        if (x < kUnderflow) return 0.0;
        return SlowExp(x);
    }
    if (std::fabs(x) < kTiny) return 1.0;
    const double y = Fast(x);
    return std::isnan(y) ? SlowExp(x) : y;
}

}  // namespace kestrova::maths
