// AVX2 vectors of four doubles: the operations of simd_sse2.h. Every
// function carries the AVX2 target itself, so a file may include this
// without being compiled for AVX2; nothing here may run unless
// SimdLevelRuns(SimdLevel::kAvx2).
#pragma once

#include <immintrin.h>

#define KESTROVA_TARGET_AVX2 __attribute__((target("avx2")))

namespace kestrova::simd {
namespace {

struct Avx2 {
    using Vec = __m256d;
    static constexpr int kLanes = 4;

    KESTROVA_TARGET_AVX2 static Vec Zero() { return _mm256_setzero_pd(); }
    KESTROVA_TARGET_AVX2 static Vec Set(double d) { return _mm256_set1_pd(d); }
    KESTROVA_TARGET_AVX2 static Vec Load(const double* p) { return _mm256_loadu_pd(p); }
    KESTROVA_TARGET_AVX2 static void Store(double* p, Vec v) { _mm256_storeu_pd(p, v); }
    KESTROVA_TARGET_AVX2 static Vec Broadcast(const double* p) { return _mm256_broadcast_sd(p); }
    KESTROVA_TARGET_AVX2 static Vec Gather(const double* const* p, int offset) {
        return _mm256_set_pd(p[3][offset], p[2][offset], p[1][offset], p[0][offset]);
    }
    KESTROVA_TARGET_AVX2 static Vec Add(Vec a, Vec b) { return _mm256_add_pd(a, b); }
    KESTROVA_TARGET_AVX2 static Vec Sub(Vec a, Vec b) { return _mm256_sub_pd(a, b); }
    KESTROVA_TARGET_AVX2 static Vec Mul(Vec a, Vec b) { return _mm256_mul_pd(a, b); }
    KESTROVA_TARGET_AVX2 static Vec Div(Vec a, Vec b) { return _mm256_div_pd(a, b); }
    KESTROVA_TARGET_AVX2 static Vec And(Vec a, Vec b) { return _mm256_and_pd(a, b); }
    KESTROVA_TARGET_AVX2 static Vec AndNot(Vec a, Vec b) { return _mm256_andnot_pd(a, b); }
    KESTROVA_TARGET_AVX2 static Vec Xor(Vec a, Vec b) { return _mm256_xor_pd(a, b); }
    KESTROVA_TARGET_AVX2 static void Transpose(Vec (&r)[4]) {
        const Vec t0 = _mm256_unpacklo_pd(r[0], r[1]), t1 = _mm256_unpackhi_pd(r[0], r[1]);
        const Vec t2 = _mm256_unpacklo_pd(r[2], r[3]), t3 = _mm256_unpackhi_pd(r[2], r[3]);
        r[0] = _mm256_permute2f128_pd(t0, t2, 0x20);
        r[1] = _mm256_permute2f128_pd(t1, t3, 0x20);
        r[2] = _mm256_permute2f128_pd(t0, t2, 0x31);
        r[3] = _mm256_permute2f128_pd(t1, t3, 0x31);
    }
};

}  // namespace
}  // namespace kestrova::simd
