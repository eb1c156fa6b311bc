// What the fast spectral stage hands to its instruction-set kernels.
#pragma once

#include "series/spectral/direct.h"
#include "series/spectral/filter.h"
#include "series/spectral/table.h"

namespace kestrova {

struct SpectralJob {
    const CosineTable* table;
    DctFactors factors;
    // Per coefficient k < n, the parts of DctWeight's factor:
    const double* sinc;         // H = (sin(u) + 1e-9) / (u + 1e-9)
    const double* denominator;  // H * H + damping * (w * w + 1.0)
    double* const* series;
    double* const* sums;  // per series, n doubles for its inverse sums
    int seriesCount;
};

void FilterSpectrallySse2(const SpectralJob& job);
void FilterSpectrallyAvx2(const SpectralJob& job);
void FilterSpectrallyAvx512(const SpectralJob& job);

}  // namespace kestrova
