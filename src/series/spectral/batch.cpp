#include "series/spectral/batch.h"

#include "series/spectral/kernel.h"
#include "series/spectral/table.h"
#include "series/spectral/weights.h"

namespace kestrova {

int WindowBatchSize() {
    switch (ActiveSimdLevel()) {
        case SimdLevel::kAvx512: return sizeof(void*) == 8 ? kWindowBatchAvx512 : kWindowBatchAvx2;
        case SimdLevel::kAvx2: return kWindowBatchAvx2;
        case SimdLevel::kSse2: break;
    }
    return kWindowBatchSse2;
}

bool FilterWindowsSpectrally(int count, double width, double damping, const double* const* prices,
                             double* const* filtered) {
    const PinnedCosineTable pinned(count);
    if (!pinned) return false;
    const PinnedWeights kept(pinned, width, damping);
    double sinc[kMaxBars], denominator[kMaxBars];
    if (!kept) SpectralWeightParts(count, width, damping, sinc, denominator);
    const WindowBatchJob job{{&pinned.table(), DctFactors(count), kept ? kept.sinc() : sinc,
                              kept ? kept.denominator() : denominator, nullptr, nullptr, kSeriesPerPass},
                             prices, filtered};
    switch (ActiveSimdLevel()) {
        case SimdLevel::kAvx512:
            if (sizeof(void*) == 8) {
                FilterWindowsAvx512(job);
                break;
            }
            [[fallthrough]];
        case SimdLevel::kAvx2: FilterWindowsAvx2(job); break;
        case SimdLevel::kSse2: FilterWindowsSse2(job); break;
    }
    return true;
}

}  // namespace kestrova
