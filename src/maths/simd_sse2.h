// SSE2 vectors of two doubles, the baseline of every build: the operations
// the vectorised paths are written in (simd_avx2.h and simd_avx512.h give
// the same ones wider). Every lane an IEEE double; loads and stores need no
// alignment.
#pragma once

#include <emmintrin.h>

namespace kestrova::simd {
// Internal linkage: each instruction set's files get their own copy.
namespace {

struct Sse2 {
    using Vec = __m128d;
    static constexpr int kLanes = 2;

    static Vec Zero() { return _mm_setzero_pd(); }
    static Vec Set(double d) { return _mm_set1_pd(d); }
    static Vec Load(const double* p) { return _mm_loadu_pd(p); }
    static void Store(double* p, Vec v) { _mm_storeu_pd(p, v); }
    static Vec Broadcast(const double* p) { return _mm_load1_pd(p); }
    // Lane l from p[l][offset].
    static Vec Gather(const double* const* p, int offset) { return _mm_set_pd(p[1][offset], p[0][offset]); }
    static Vec Add(Vec a, Vec b) { return _mm_add_pd(a, b); }
    static Vec Sub(Vec a, Vec b) { return _mm_sub_pd(a, b); }
    static Vec Mul(Vec a, Vec b) { return _mm_mul_pd(a, b); }
    static Vec Div(Vec a, Vec b) { return _mm_div_pd(a, b); }
    static Vec And(Vec a, Vec b) { return _mm_and_pd(a, b); }
    static Vec AndNot(Vec a, Vec b) { return _mm_andnot_pd(a, b); }
    static Vec Xor(Vec a, Vec b) { return _mm_xor_pd(a, b); }
    // A kLanes x kLanes block, rows to columns.
    static void Transpose(Vec (&r)[2]) {
        const Vec t0 = _mm_unpacklo_pd(r[0], r[1]), t1 = _mm_unpackhi_pd(r[0], r[1]);
        r[0] = t0;
        r[1] = t1;
    }
};

}  // namespace
}  // namespace kestrova::simd
