// What the fast spectral stage hands to its instruction-set kernels.
#pragma once

#include "series/spectral/direct.h"
#include "series/spectral/batch.h"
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

// Consecutive windows of the ten series of a pass (see batch.h): the
// weighting's parts in `spectral` (its series and sums unused), prices[s]
// at element 0 of the first window, filtered[s][j * W + w] the result for
// element j of window w.
struct WindowBatchJob {
    SpectralJob spectral;
    const double* const* prices;
    double* const* filtered;
};

void FilterSpectrallySse2(const SpectralJob& job);
void FilterSpectrallyAvx2(const SpectralJob& job);
void FilterSpectrallyAvx512(const SpectralJob& job);

void FilterWindowsAvx2(const WindowBatchJob& job);
void FilterWindowsAvx512(const WindowBatchJob& job);

}  // namespace kestrova
