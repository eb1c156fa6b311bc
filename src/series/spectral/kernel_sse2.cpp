// The fast spectral stage with SSE2, the baseline of every build: two
// doubles per vector.
#include <emmintrin.h>

#define KESTROVA_SIMD_TARGET

namespace kestrova {
namespace {

struct Sse2 {
    using Vec = __m128d;
    static constexpr int kLanes = 2;
    // As many series as keep their forward sums, or their inverse sums, in
    // the 16 vector registers of 64-bit code or the 8 of 32-bit code.
    static constexpr int kGroup = sizeof(void*) == 8 ? 2 : 1;
    static constexpr int kInverseGroup = sizeof(void*) == 8 ? 10 : 5;

    static Vec Zero() { return _mm_setzero_pd(); }
    static Vec Load(const double* p) { return _mm_loadu_pd(p); }
    static void Store(double* p, Vec v) { _mm_storeu_pd(p, v); }
    static Vec Broadcast(const double* p) { return _mm_load1_pd(p); }
    static Vec Mul(Vec a, Vec b) { return _mm_mul_pd(a, b); }
    static Vec Add(Vec a, Vec b) { return _mm_add_pd(a, b); }
    static void Transpose(Vec (&r)[2]) {
        const Vec t0 = _mm_unpacklo_pd(r[0], r[1]), t1 = _mm_unpackhi_pd(r[0], r[1]);
        r[0] = t0;
        r[1] = t1;
    }
};

}  // namespace
}  // namespace kestrova

#include "series/spectral/pipeline.h"

namespace kestrova {

void FilterSpectrallySse2(const SpectralJob& job) { FilterAll<Sse2>(job); }

}  // namespace kestrova
