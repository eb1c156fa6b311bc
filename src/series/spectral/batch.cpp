#include "series/spectral/batch.h"

#include "series/spectral/kernel.h"
#include "series/spectral/table.h"
#include "series/spectral/weights.h"

namespace kestrova {

int WindowBatchSize() {
    if (kMaxWindowBatch == 1) return 1;
    switch (ActiveSimdLevel()) {
        case SimdLevel::kAvx512:
        case SimdLevel::kAvx2: return kMaxWindowBatch;
        case SimdLevel::kSse2: break;
    }
    return 1;
}

bool FilterWindowsSpectrally(int count, double width, double damping, int windows, const double* const* prices,
                             double* const* filtered) {
    // The level may have been forced to another since the caller asked.
    if (windows == 1 || windows != WindowBatchSize()) return false;
    const PinnedCosineTable pinned(count);
    if (!pinned) return false;
    const PinnedWeights kept(pinned, width, damping);
    double sinc[kMaxBars], denominator[kMaxBars];
    if (!kept) SpectralWeightParts(count, width, damping, sinc, denominator);
    const WindowBatchJob job{{&pinned.table(), DctFactors(count), kept ? kept.sinc() : sinc,
                              kept ? kept.denominator() : denominator, nullptr, nullptr, kSeriesPerPass},
                             prices, filtered};
    switch (ActiveSimdLevel()) {
        case SimdLevel::kAvx512: FilterWindowsAvx512(job); return true;
        case SimdLevel::kAvx2: FilterWindowsAvx2(job); return true;
        case SimdLevel::kSse2: break;
    }
    return false;
}

}  // namespace kestrova
