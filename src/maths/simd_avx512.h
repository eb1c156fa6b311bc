// AVX-512 vectors of eight doubles (AVX512F and AVX512DQ): the operations
// of simd_sse2.h. Every function carries the target itself; nothing here
// may run unless SimdLevelRuns(SimdLevel::kAvx512).
#pragma once

#include <immintrin.h>

#define KESTROVA_TARGET_AVX512 __attribute__((target("avx512f,avx512dq")))

namespace kestrova::simd {
namespace {

struct Avx512 {
    using Vec = __m512d;
    static constexpr int kLanes = 8;
    static constexpr __mmask8 kAll = 0xFF;

    KESTROVA_TARGET_AVX512 static Vec Zero() { return _mm512_setzero_pd(); }
    KESTROVA_TARGET_AVX512 static Vec Set(double d) { return _mm512_set1_pd(d); }
    KESTROVA_TARGET_AVX512 static Vec Load(const double* p) { return _mm512_loadu_pd(p); }
    KESTROVA_TARGET_AVX512 static void Store(double* p, Vec v) { _mm512_storeu_pd(p, v); }
    KESTROVA_TARGET_AVX512 static Vec Broadcast(const double* p) { return _mm512_set1_pd(*p); }
    KESTROVA_TARGET_AVX512 static Vec Gather(const double* const* p, int offset) {
        return _mm512_set_pd(p[7][offset], p[6][offset], p[5][offset], p[4][offset], p[3][offset], p[2][offset],
                             p[1][offset], p[0][offset]);
    }
    KESTROVA_TARGET_AVX512 static Vec Add(Vec a, Vec b) { return _mm512_add_pd(a, b); }
    KESTROVA_TARGET_AVX512 static Vec Sub(Vec a, Vec b) { return _mm512_sub_pd(a, b); }
    KESTROVA_TARGET_AVX512 static Vec Mul(Vec a, Vec b) { return _mm512_mul_pd(a, b); }
    KESTROVA_TARGET_AVX512 static Vec Div(Vec a, Vec b) { return _mm512_div_pd(a, b); }
    KESTROVA_TARGET_AVX512 static Vec And(Vec a, Vec b) { return _mm512_and_pd(a, b); }
    KESTROVA_TARGET_AVX512 static Vec AndNot(Vec a, Vec b) { return _mm512_andnot_pd(a, b); }
    KESTROVA_TARGET_AVX512 static Vec Xor(Vec a, Vec b) { return _mm512_xor_pd(a, b); }
    // Pairs of rows interleaved, then 128-bit lanes picked across them:
    // after the unpacks t[2i] holds (r[2i][c], r[2i+1][c]) for the even
    // columns c in its four lanes, t[2i+1] the same for the odd ones.
    // (The maskz forms with every lane set are the plain instructions; the
    // plain intrinsics pass GCC 12 an undefined vector it warns about.)
    KESTROVA_TARGET_AVX512 static void Transpose(Vec (&r)[8]) {
        Vec t[8];
        for (int i = 0; i < 4; ++i) {
            t[2 * i] = _mm512_maskz_unpacklo_pd(kAll, r[2 * i], r[2 * i + 1]);
            t[2 * i + 1] = _mm512_maskz_unpackhi_pd(kAll, r[2 * i], r[2 * i + 1]);
        }
        for (int odd = 0; odd < 2; ++odd) {
            // Lanes 0 and 2 (columns 0 and 4, or 1 and 5), lanes 1 and 3.
            const Vec low01 = _mm512_maskz_shuffle_f64x2(kAll, t[odd], t[2 + odd], 0x88);
            const Vec low23 = _mm512_maskz_shuffle_f64x2(kAll, t[4 + odd], t[6 + odd], 0x88);
            const Vec high01 = _mm512_maskz_shuffle_f64x2(kAll, t[odd], t[2 + odd], 0xDD);
            const Vec high23 = _mm512_maskz_shuffle_f64x2(kAll, t[4 + odd], t[6 + odd], 0xDD);
            r[odd] = _mm512_maskz_shuffle_f64x2(kAll, low01, low23, 0x88);
            r[4 + odd] = _mm512_maskz_shuffle_f64x2(kAll, low01, low23, 0xDD);
            r[2 + odd] = _mm512_maskz_shuffle_f64x2(kAll, high01, high23, 0x88);
            r[6 + odd] = _mm512_maskz_shuffle_f64x2(kAll, high01, high23, 0xDD);
        }
    }
};

}  // namespace
}  // namespace kestrova::simd
