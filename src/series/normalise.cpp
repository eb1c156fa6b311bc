#include "series/normalise.h"

#include <emmintrin.h>

#include <cmath>

#include "kestrova.h"
#include "maths/bits.h"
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

// ScanExtremes for a series without NaNs, four elements at a time: then
// the two comparisons are plain maximum and minimum. Equal values of
// opposite sign (0.0 and -0.0) may give the other zero than ScanExtremes,
// so this serves only where the sign of an extreme is dropped. False when
// an element is NaN.
bool ScanExtremesWithoutNaN(int n, const double* series, Extremes& e) {
    __m128d max0 = _mm_set1_pd(-999999999.0), max1 = max0;
    __m128d min0 = _mm_set1_pd(999999999.0), min1 = min0;
    __m128d nan = _mm_setzero_pd();
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128d a = _mm_loadu_pd(series + i), b = _mm_loadu_pd(series + i + 2);
        nan = _mm_or_pd(nan, _mm_or_pd(_mm_cmpunord_pd(a, a), _mm_cmpunord_pd(b, b)));
        max0 = _mm_max_pd(a, max0);
        max1 = _mm_max_pd(b, max1);
        min0 = _mm_min_pd(a, min0);
        min1 = _mm_min_pd(b, min1);
    }
    if (_mm_movemask_pd(nan) != 0) return false;
    alignas(16) double maxima[4], minima[4];
    _mm_store_pd(maxima, max0);
    _mm_store_pd(maxima + 2, max1);
    _mm_store_pd(minima, min0);
    _mm_store_pd(minima + 2, min1);
    e = Extremes{maxima[0], minima[0]};
    for (int l = 1; l < 4; ++l) {
        if (maxima[l] > e.max) e.max = maxima[l];
        if (minima[l] < e.min) e.min = minima[l];
    }
    for (; i < n; ++i) {
        const double v = series[i];
        if (std::isnan(v)) return false;
        if (v > e.max) e.max = v;
        if (v < e.min) e.min = v;
    }
    return true;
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

DoubleResult NormToTrueMax(int n, double* series) {
    Extremes e;
    if (!ScanExtremesWithoutNaN(n, series, e)) e = ScanExtremes(n, series);
    const double a = maths::Abs(e.max);
    const double b = maths::Abs(e.min);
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
