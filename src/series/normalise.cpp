#include "series/normalise.h"

#include <cmath>

#include "kestrova.h"
#include "maths/maths.h"

namespace kestrova {
namespace {

struct Extremes {
    double max;
    double min;
};

// The scan starts from fixed values that take part in the comparisons rather
// than from the first element, so a window lying wholly beyond +-999999999
// keeps the starting value as one extreme. The two comparisons are exactly
// these: a NaN never becomes the maximum but does become the minimum, and the
// next element replaces a NaN minimum again.
Extremes ScanExtremes(int n, const double* series) {
    Extremes e{-999999999.0, 999999999.0};
    for (int i = 0; i < n; ++i) {
        const double v = series[i];
        if (v >= e.max) e.max = v;
        if (!(v > e.min)) e.min = v;
    }
    return e;
}

}  // namespace

std::int32_t NormRange(int n, double top, double bottom, double* series) {
    const Extremes e = ScanExtremes(n, series);
    const double range = e.max - e.min;
    if (range == 0.0 || std::isnan(range)) return KESTROVA_E_NOT_NORMALISABLE;
    const double offset = (bottom * e.max - top * e.min) / range;
    const double gain = (top - bottom) / range;
    for (int i = 0; i < n; ++i) series[i] = series[i] * gain + offset;
    return 0;
}

double NormToTrueMax(int n, double* series) {
    const Extremes e = ScanExtremes(n, series);
    const double a = std::fabs(e.max);
    const double b = std::fabs(e.min);
    const double divisor = a >= b ? a : b;  // NaN when b is NaN
    if (divisor == 0.0 || std::isnan(divisor)) return KESTROVA_E_NOT_NORMALISABLE;
    for (int i = 0; i < n; ++i) series[i] = series[i] / divisor;
    return divisor;
}

std::int32_t NormToHypTan(int n, double* series) {
    for (int i = 0; i < n; ++i) {
        const double v = series[i];
        const double a = maths::Exp(v);
        const double b = 1.0 / a;
        if (std::isfinite(a) && std::isfinite(b) && a != 0.0 && b != 0.0) {
            series[i] = (a - b) / (a + b);
        } else if (v > 0.0) {
            series[i] = 1.0;
        } else if (v < 0.0) {
            series[i] = -1.0;
        }  // a NaN stays NaN
    }
    return n;
}

}  // namespace kestrova
