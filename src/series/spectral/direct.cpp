/*
 * Evaluates the cosine transform, its spectral weighting and its inverse term by term, taking n
 * squared cosines per transform. The cosine buffers are fixed stack arrays, so n must not exceed
 * kMaxBars.
 */
#include "series/spectral/direct.h"

#include <cmath>

#include "core/storage.h"
#include "maths/maths.h"
#include "series/spectral/weights.h"

namespace kestrova {

// w1 is computed from w0, so the class must declare w0 first. For n = 4 they are 0.5 and about
// 0.7071.
DctFactors::DctFactors(int n)
    : a(3.1415926535 / static_cast<double>(n + n)),
      w0(1.0 / std::sqrt(static_cast<double>(n))),
      w1(std::sqrt(2.0) * w0) {}

void DctForward(int n, const double* series, double* spectrum) {
    const DctFactors f(n);
    double cosines[kMaxBars];
    for (int k = 0; k < n; ++k) {
        for (int j = 0; j < n; ++j) cosines[j] = f.Argument(j, k);
        maths::CosInPlace(cosines, n);
        double sum = 0.0;
        // The order of summation decides the rounding, so changing it changes the result's bits.
        for (int j = 0; j < n; ++j) sum = cosines[j] * series[j] + sum;
        spectrum[k] = f.Weight(k) * sum;
    }
}

void DctWeight(int n, double width, double damping, double* spectrum) {
    double sinc[kMaxBars], denominator[kMaxBars];
    SpectralWeightParts(n, width, damping, sinc, denominator);
    for (int k = 0; k < n; ++k) spectrum[k] = (sinc[k] * spectrum[k]) / denominator[k];
}

void DctInverse(int n, double* series, const double* spectrum) {
    const DctFactors f(n);
    double cosines[kMaxBars];
    for (int j = 0; j < n; ++j) {
        for (int k = 0; k < n; ++k) cosines[k] = f.Argument(j, k);
        maths::CosInPlace(cosines, n);
        double sum = 0.0;
        for (int k = 0; k < n; ++k) sum = (f.Weight(k) * spectrum[k]) * cosines[k] + sum;
        // The inverse reads only spectrum, so series can be overwritten as it goes.
        series[j] = sum;
    }
}

}  // namespace kestrova
