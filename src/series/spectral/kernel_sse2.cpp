// The fast spectral stage with SSE2, the baseline of every build: two
// doubles per vector.
#include "maths/simd_sse2.h"

#define KESTROVA_SIMD_TARGET

namespace kestrova {
namespace {

struct Sse2Kernel : simd::Sse2 {
    // As many series as keep their forward sums, or their inverse sums, in
    // the 16 vector registers of 64-bit code or the 8 of 32-bit code.
    static constexpr int kGroup = sizeof(void*) == 8 ? 2 : 1;
    static constexpr int kInverseGroup = sizeof(void*) == 8 ? 10 : 5;
};

}  // namespace
}  // namespace kestrova

#include "series/spectral/pipeline.h"

namespace kestrova {

void FilterSpectrallySse2(const SpectralJob& job) { FilterAll<Sse2Kernel>(job); }

}  // namespace kestrova
