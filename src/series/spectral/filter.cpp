#include "series/spectral/filter.h"

#include "series/spectral/kernel.h"
#include "series/spectral/table.h"
#include "series/spectral/weights.h"

namespace kestrova {

bool FilterSpectrally(int count, double width, double damping, double* const* series, double* const* sums,
                      int seriesCount) {
    const PinnedCosineTable pinned(count);
    if (!pinned) return false;
    // The weights cost a sine per coefficient: kept with the table for the
    // pairs in use, computed here when every kept set is busy.
    const PinnedWeights kept(pinned, width, damping);
    double sinc[kMaxBars], denominator[kMaxBars];
    if (!kept) SpectralWeightParts(count, width, damping, sinc, denominator);
    const SpectralJob job{&pinned.table(), DctFactors(count), kept ? kept.sinc() : sinc,
                          kept ? kept.denominator() : denominator, series, sums, seriesCount};
    // A lone series takes AVX2's kernel at AVX-512 too: its one chain of
    // forward sums per panel runs no faster in wider vectors, and cold it
    // took 1.4 times AVX2's time (docs/performance.md).
    switch (ActiveSimdLevel()) {
        case SimdLevel::kAvx512:
            if (seriesCount > 1) {
                FilterSpectrallyAvx512(job);
                break;
            }
            [[fallthrough]];
        case SimdLevel::kAvx2:
            FilterSpectrallyAvx2(job);
            break;
        case SimdLevel::kSse2:
            FilterSpectrallySse2(job);
            break;
    }
    return true;
}

}  // namespace kestrova
