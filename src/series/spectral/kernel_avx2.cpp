// The fast spectral stage with AVX2: four doubles per vector. Only the
// functions of this file carry the AVX2 target; nothing here runs unless
// the processor has AVX2 (see ActiveSimdLevel).
#include <immintrin.h>

#define KESTROVA_SIMD_TARGET __attribute__((target("avx2")))

namespace kestrova {
namespace {

struct Avx2 {
    using Vec = __m256d;
    static constexpr int kLanes = 4;
    // As many series as keep their forward sums, or their inverse sums, in
    // the 16 vector registers of 64-bit code or the 8 of 32-bit code.
    static constexpr int kGroup = sizeof(void*) == 8 ? 5 : 2;
    static constexpr int kInverseGroup = sizeof(void*) == 8 ? 10 : 3;

    KESTROVA_SIMD_TARGET static Vec Zero() { return _mm256_setzero_pd(); }
    KESTROVA_SIMD_TARGET static Vec Load(const double* p) { return _mm256_loadu_pd(p); }
    KESTROVA_SIMD_TARGET static void Store(double* p, Vec v) { _mm256_storeu_pd(p, v); }
    KESTROVA_SIMD_TARGET static Vec Broadcast(const double* p) { return _mm256_broadcast_sd(p); }
    KESTROVA_SIMD_TARGET static Vec Mul(Vec a, Vec b) { return _mm256_mul_pd(a, b); }
    KESTROVA_SIMD_TARGET static Vec Add(Vec a, Vec b) { return _mm256_add_pd(a, b); }
    KESTROVA_SIMD_TARGET static void Transpose(Vec (&r)[4]) {
        const Vec t0 = _mm256_unpacklo_pd(r[0], r[1]), t1 = _mm256_unpackhi_pd(r[0], r[1]);
        const Vec t2 = _mm256_unpacklo_pd(r[2], r[3]), t3 = _mm256_unpackhi_pd(r[2], r[3]);
        r[0] = _mm256_permute2f128_pd(t0, t2, 0x20);
        r[1] = _mm256_permute2f128_pd(t1, t3, 0x20);
        r[2] = _mm256_permute2f128_pd(t0, t2, 0x31);
        r[3] = _mm256_permute2f128_pd(t1, t3, 0x31);
    }
};

}  // namespace
}  // namespace kestrova

#include "series/spectral/pipeline.h"

namespace kestrova {

KESTROVA_SIMD_TARGET void FilterSpectrallyAvx2(const SpectralJob& job) { FilterAll<Avx2>(job); }

}  // namespace kestrova
