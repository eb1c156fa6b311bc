// The batch cosine with four doubles per AVX2 vector: the very operations of
// the scalar path (no FMA: contraction is off), so the same bits. This file
// alone is compiled with -mavx2 (src/maths/CMakeLists.txt); what it
// compiles from the kernel has internal linkage.

#include "maths/trig_batch.h"

#include <immintrin.h>

#include "maths/maths.h"
#include "maths/trig_kernel.h"

namespace kestrova::maths {
namespace {

// Two AVX2 vectors side by side: eight lanes whose long chains of
// dependent operations overlap.
struct Avx2Lanes {
    struct V {
        __m256d a, b;
        V() : a(_mm256_setzero_pd()), b(a) {}
        V(__m256d x, __m256d y) : a(x), b(y) {}
        explicit V(double d) : a(_mm256_set1_pd(d)), b(a) {}
        friend V operator+(V x, V y) { return {_mm256_add_pd(x.a, y.a), _mm256_add_pd(x.b, y.b)}; }
        friend V operator-(V x, V y) { return {_mm256_sub_pd(x.a, y.a), _mm256_sub_pd(x.b, y.b)}; }
        friend V operator*(V x, V y) { return {_mm256_mul_pd(x.a, y.a), _mm256_mul_pd(x.b, y.b)}; }
        V operator-() const { return Xor(*this, V(-0.0)); }
    };
    static constexpr int kLanes = 8;
    static V Load(const double* p) { return {_mm256_loadu_pd(p), _mm256_loadu_pd(p + 4)}; }
    static void Store(double* p, V x) {
        _mm256_storeu_pd(p, x.a);
        _mm256_storeu_pd(p + 4, x.b);
    }
    static V Gather(const double* const (&p)[8], int offset) {
        return {_mm256_set_pd(p[3][offset], p[2][offset], p[1][offset], p[0][offset]),
                _mm256_set_pd(p[7][offset], p[6][offset], p[5][offset], p[4][offset])};
    }
    static V Abs(V x) { return {_mm256_andnot_pd(_mm256_set1_pd(-0.0), x.a), _mm256_andnot_pd(_mm256_set1_pd(-0.0), x.b)}; }
    static V SignBit(V x) { return {_mm256_and_pd(_mm256_set1_pd(-0.0), x.a), _mm256_and_pd(_mm256_set1_pd(-0.0), x.b)}; }
    static V Xor(V x, V y) { return {_mm256_xor_pd(x.a, y.a), _mm256_xor_pd(x.b, y.b)}; }
};

}  // namespace

void CosInPlaceAvx2(double* values, int count) { trig::CosBlocks<Avx2Lanes>(values, count, Cos); }

}  // namespace kestrova::maths
