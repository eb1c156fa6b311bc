/*
 * Filters a batch of series in place by pinning the cosine table for their length, finding the
 * weight parts and handing one job to the AVX2 or SSE2 kernel. The processor decides between the
 * kernels unless a forced level, shared by all threads, overrides it.
 */
#include "series/spectral/filter.h"

#include <atomic>

#include "series/spectral/kernel.h"
#include "series/spectral/table.h"
#include "series/spectral/weights.h"

namespace kestrova {
namespace {

// Outside the SimdLevel values 0 and 1, so one atomic int tells both whether a level is forced and
// which.
constexpr int kUnforced = -1;
std::atomic<int> forcedLevel{kUnforced};

}  // namespace

SimdLevel ActiveSimdLevel() {
    const int forced = forcedLevel.load(std::memory_order_relaxed);
    if (forced != kUnforced) return static_cast<SimdLevel>(forced);
    return CpuHasAvx2() ? SimdLevel::kAvx2 : SimdLevel::kSse2;
}

bool ForceSimdLevel(SimdLevel level) {
    // Refused before the store, so a level forced earlier stays in effect.
    if (level == SimdLevel::kAvx2 && !CpuHasAvx2()) return false;
    forcedLevel.store(static_cast<int>(level), std::memory_order_relaxed);
    return true;
}

void UnforceSimdLevel() { forcedLevel.store(kUnforced, std::memory_order_relaxed); }

bool FilterSpectrally(int count, double width, double damping, double* const* series, double* const* sums,
                      int seriesCount) {
    // Must outlive the kernel call: the job holds bare pointers into the table, which may be
    // evicted once unpinned.
    const PinnedCosineTable pinned(count);
    if (!pinned) return false;
    // The weights cost a sine per coefficient: kept with the table for the
    // pairs in use, computed here when every kept set is busy.
    const PinnedWeights kept(pinned, width, damping);
    double sinc[kMaxBars], denominator[kMaxBars];
    if (!kept) SpectralWeightParts(count, width, damping, sinc, denominator);
    const SpectralJob job{&pinned.table(), DctFactors(count), kept ? kept.sinc() : sinc,
                          kept ? kept.denominator() : denominator, series, sums, seriesCount};
    if (ActiveSimdLevel() == SimdLevel::kAvx2)
        FilterSpectrallyAvx2(job);
    else
        FilterSpectrallySse2(job);
    return true;
}

}  // namespace kestrova
