/*
 * Filters several series in one call from a shared cosine table, with the kernel chosen by
 * processor support or by a forced level. FilterSpectrally pins the table, prepares the weights
 * once for all the series and hands both to the kernel as one job.
 */
#include "series/dct_fast.h"

#include <atomic>
#include <cmath>

#include "series/dct_fast_kernel.h"
#include "series/dct_table.h"

namespace kestrova {
namespace {

constexpr int kUnforced = -1;
std::atomic<int> forcedLevel{kUnforced};

// DctWeight's factor H / (H * H + damping * q) of each coefficient, as its
// two operands, each formed exactly as DctWeight forms it.
void PrepareWeights(int n, double width, double damping, double* sinc, double* denominator) {
    const double step = 6.283185307 / static_cast<double>(n - 1);
    for (int k = 0; k < n; ++k) {
        const double omega = static_cast<double>(k) * step;
        const double u = omega * width;
        const double q = omega * omega + 1.0;
        // The 1e-9 terms avoid 0/0 at k = 0, where h becomes exactly 1.
        const double h = (std::sin(u) + 1e-9) / (u + 1e-9);
        sinc[k] = h;
        // q is at least 1, so a positive damping keeps the denominator above 0 even where h
        // vanishes.
        denominator[k] = h * h + damping * q;
    }
}

}  // namespace

bool CpuHasAvx2() {
    // Also false where the system does not save the AVX registers.
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}

SimdLevel ActiveSimdLevel() {
    const int forced = forcedLevel.load(std::memory_order_relaxed);
    if (forced != kUnforced) return static_cast<SimdLevel>(forced);
    return CpuHasAvx2() ? SimdLevel::kAvx2 : SimdLevel::kSse2;
}

bool ForceSimdLevel(SimdLevel level) {
    // A refused request leaves the level in force unchanged.
    if (level == SimdLevel::kAvx2 && !CpuHasAvx2()) return false;
    forcedLevel.store(static_cast<int>(level), std::memory_order_relaxed);
    return true;
}

void UnforceSimdLevel() { forcedLevel.store(kUnforced, std::memory_order_relaxed); }

bool FilterSpectrally(int count, double width, double damping, double* const* series, int seriesCount) {
    // The pin lasts until return, so the slot cannot be rebuilt while the kernel reads it. No
    // table is pinned for a count below 2, which also keeps PrepareWeights from dividing by zero.
    const PinnedCosineTable pinned(count);
    if (!pinned) return false;
    double sinc[kMaxBars], denominator[kMaxBars];
    PrepareWeights(count, width, damping, sinc, denominator);
    const SpectralJob job{&pinned.table(), DctFactors(count), sinc, denominator, series, seriesCount};
    if (ActiveSimdLevel() == SimdLevel::kAvx2)
        FilterSpectrallyAvx2(job);
    else
        FilterSpectrallySse2(job);
    return true;
}

}  // namespace kestrova
