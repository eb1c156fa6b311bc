// exp: special values and the ends of the range, the fast path
// (exp_kernel.h) with Ziv's rounding test, the slow path for what the test
// leaves open.
#include <cmath>
#include <limits>

#include "maths/bits.h"
#include "maths/exp_kernel.h"
#include "maths/maths.h"
#include "maths/slow_path.h"

namespace kestrova::maths {
namespace {

using namespace exponential;

constexpr double kTiny = 0x1p-54;      // |x| below: exp x rounds to 1
constexpr double kOverflow = 710.0;    // from here on exp x rounds to infinity
constexpr double kUnderflow = -746.0;  // below, to +0

// The fast path's result, or NaN when its rounding test fails.
double Fast(double x) {
    int k;
    double yh, yl, error;
    Approximate(x, k, yh, yl, error);
    const double low = yh + (yl - error), high = yh + (yl + error);
    if (low != high) return std::numeric_limits<double>::quiet_NaN();
    return low * Pow2(k);  // exact: the result is normal
}

}  // namespace

DoubleResult Exp(double x) {
    if (!(x > kFastLow && x < kFastHigh)) {
        if (std::isnan(x)) return x + x;
        if (x >= kOverflow) return std::numeric_limits<double>::infinity();
        if (x < kUnderflow) return 0.0;
        return SlowExp(x);
    }
    if (Abs(x) < kTiny) return 1.0;
    const double y = Fast(x);
    if (std::isnan(y)) return SlowExp(x);
    return y;
}

}  // namespace kestrova::maths
