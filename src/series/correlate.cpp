#include "series/correlate.h"

#include <cmath>

#include "kestrova.h"
#include "series/normalise.h"

namespace kestrova {
namespace {

// A window of one element counts as constant; one containing a NaN does not, unless it is that
// single element.
bool IsConstant(int n, const double* x) {
    for (int i = 1; i < n; ++i)
        if (!(x[i] == x[0])) return false;
    return true;
}

}  // namespace

DoubleResult GetPairCorrLinear(int n, const double* first, const double* second, double* product) {
    double sx = 0.0, sy = 0.0, sxy = 0.0, sxx = 0.0, syy = 0.0;
    for (int i = 0; i < n; ++i) {
        const double x = first[i];
        const double y = second[i];
        sx = sx + x;
        sy = sy + y;
        sxy = sxy + x * y;
        sxx = sxx + x * x;
        syy = syy + y * y;
    }
    const double cov = sxy - (sx * sy) / n;
    const double vx = sxx - (sx * sx) / n;
    const double vy = syy - (sy * sy) / n;
    const double v = vy * vx;
    if (v == 0.0 || std::isnan(v)) return KESTROVA_E_CORRELATION;
    if (!(vx > 0.0) || !(vy > 0.0) || IsConstant(n, first) || IsConstant(n, second))
        return KESTROVA_E_CORRELATION;
    const double r = cov / std::sqrt(v);
    for (int i = 0; i < n; ++i) product[i] = (r * first[i]) * second[i];
    return r;
}

DoubleResult GetPairCorrShape(int n, const double* first, const double* second, double* product,
                        ShapeScratch& ws) {
    double* a = ws.WorkShapeA;
    double* b = ws.WorkShapeB;
    for (int i = 0; i < n; ++i) {
        a[i] = first[i];
        b[i] = second[i];
    }
    if (NormToTrueMax(n, a) == KESTROVA_E_NOT_NORMALISABLE) return KESTROVA_E_CORRELATION;
    if (NormToTrueMax(n, b) == KESTROVA_E_NOT_NORMALISABLE) return KESTROVA_E_CORRELATION;
    return ShapeSimilarityOfScaled(n, a, b, product);
}

DoubleResult ShapeSimilarityOfScaled(int n, const double* a, const double* b, double* product) {
    double q = 0.0;
    for (int i = 0; i < n; ++i) {
        const double d = a[i] - b[i];
        q = q + d * d;
    }
    const double s = 1.0 - std::sqrt(q / n);
    for (int i = 0; i < n; ++i) product[i] = (s * a[i]) * b[i];
    return s;
}

}  // namespace kestrova
