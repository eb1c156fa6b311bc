#include "series/spectral/direct.h"

#include <cmath>

#include "core/storage.h"
#include "series/spectral/weights.h"

namespace kestrova {

DctFactors::DctFactors(int n)
    : a(3.1415926535 / static_cast<double>(n + n)),
      w0(1.0 / std::sqrt(static_cast<double>(n))),
      w1(std::sqrt(2.0) * w0) {}

void DctForward(int n, const double* series, double* spectrum) {
    const DctFactors f(n);
    for (int k = 0; k < n; ++k) {
        double sum = 0.0;
        for (int j = 0; j < n; ++j) sum = std::cos(f.Argument(j, k)) * series[j] + sum;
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
    for (int j = 0; j < n; ++j) {
        double sum = 0.0;
        for (int k = 0; k < n; ++k) sum = (f.Weight(k) * spectrum[k]) * std::cos(f.Argument(j, k)) + sum;
        series[j] = sum;
    }
}

}  // namespace kestrova
