// The fast spectral stage with AVX-512: eight doubles per vector, a panel's
// row in one. Only the functions of this file carry the AVX-512 target;
// nothing here runs unless the processor has it (see SimdLevelRuns, which
// offers it in 64-bit builds only).
#include "maths/simd_avx512.h"

#define KESTROVA_SIMD_TARGET KESTROVA_TARGET_AVX512

namespace kestrova {
namespace {

struct Avx512Kernel : simd::Avx512 {
    // As many series as keep their forward sums, or their inverse sums
    // beside a block's eight columns, in the 32 vector registers of 64-bit
    // code (the 8 of 32-bit code, should it ever run there).
    static constexpr int kGroup = sizeof(void*) == 8 ? 10 : 4;
    static constexpr int kInverseGroup = sizeof(void*) == 8 ? 10 : 3;
};

}  // namespace
}  // namespace kestrova

#include "series/spectral/pipeline.h"

namespace kestrova {

KESTROVA_SIMD_TARGET void FilterSpectrallyAvx512(const SpectralJob& job) { FilterAll<Avx512Kernel>(job); }

}  // namespace kestrova
