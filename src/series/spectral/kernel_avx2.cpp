// The fast spectral stage with AVX2: four doubles per vector. Only the
// functions of this file carry the AVX2 target; nothing here runs unless
// the processor has AVX2 (see SimdLevelRuns).
#include "maths/simd_avx2.h"

#define KESTROVA_SIMD_TARGET KESTROVA_TARGET_AVX2

namespace kestrova {
namespace {

struct Avx2Kernel : simd::Avx2 {
    // As many series as keep their forward sums, or their inverse sums, in
    // the 16 vector registers of 64-bit code or the 8 of 32-bit code.
    static constexpr int kGroup = sizeof(void*) == 8 ? 5 : 2;
    static constexpr int kInverseGroup = sizeof(void*) == 8 ? 10 : 3;
};

}  // namespace
}  // namespace kestrova

#include "series/spectral/pipeline.h"
#include "series/spectral/batch_pipeline.h"

namespace kestrova {

KESTROVA_SIMD_TARGET void FilterSpectrallyAvx2(const SpectralJob& job) { FilterAll<Avx2Kernel>(job); }

KESTROVA_SIMD_TARGET void FilterWindowsAvx2(const WindowBatchJob& job) {
    // A series at a time: 4 forward sums of two vectors each, and 4 rows'
    // inverse sums beside one coefficient's two vectors, in the 16
    // registers; two panels per step.
    FilterWindows<Avx2Kernel, kMaxWindowBatch, WindowTiles<4, 1, 1, 4, 2>>(job);
}

}  // namespace kestrova
