// The fast spectral stage with AVX-512: eight doubles per vector, a panel's
// row in one. Only the functions of this file carry the AVX-512 target;
// nothing here runs unless the processor has it (see SimdLevelRuns).
#include "maths/simd_avx512.h"

#define KESTROVA_SIMD_TARGET KESTROVA_TARGET_AVX512

namespace kestrova {
namespace {

struct Avx512Kernel : simd::Avx512 {
    // As many series as keep their forward sums, or their inverse sums
    // beside a block's eight columns, in the 32 vector registers of 64-bit
    // code. In the 8 of 32-bit code the block spills, and the raw layer
    // still took 0.75 times AVX2's time (docs/performance.md).
    static constexpr int kGroup = sizeof(void*) == 8 ? 10 : 4;
    static constexpr int kInverseGroup = sizeof(void*) == 8 ? 10 : 3;
};

}  // namespace
}  // namespace kestrova

#include "series/spectral/pipeline.h"
#include "series/spectral/batch_pipeline.h"

namespace kestrova {

KESTROVA_SIMD_TARGET void FilterSpectrallyAvx512(const SpectralJob& job) { FilterAll<Avx512Kernel>(job); }

KESTROVA_SIMD_TARGET void FilterWindowsAvx512(const WindowBatchJob& job) {
    // 4 x 5 forward sums, and 4 x 5 inverse sums beside 5 coefficients, in
    // the 32 registers, so that each broadcast serves 5 vectors; two panels
    // per step.
    FilterWindows<Avx512Kernel, kMaxWindowBatch, WindowTiles<4, 5, 5, 4, 2>>(job);
}

}  // namespace kestrova
