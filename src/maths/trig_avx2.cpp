// The batch cosine with two AVX2 vectors of four doubles: the very
// operations of the scalar path (no FMA: contraction is off), so the same
// bits. This file alone is compiled with -mavx2 (src/maths/CMakeLists.txt);
// what it compiles from the kernel has internal linkage.
#include "maths/trig_batch.h"

#include <immintrin.h>

#include "maths/maths.h"
#include "maths/trig_kernel.h"

namespace kestrova::maths {
namespace {

// AVX2 registers of four doubles.
struct Avx2Registers {
    using Reg = __m256d;
    static constexpr int kWidth = 4;
    static Reg Set(double d) { return _mm256_set1_pd(d); }
    static Reg Add(Reg a, Reg b) { return _mm256_add_pd(a, b); }
    static Reg Sub(Reg a, Reg b) { return _mm256_sub_pd(a, b); }
    static Reg Mul(Reg a, Reg b) { return _mm256_mul_pd(a, b); }
    static Reg And(Reg a, Reg b) { return _mm256_and_pd(a, b); }
    static Reg AndNot(Reg a, Reg b) { return _mm256_andnot_pd(a, b); }
    static Reg Xor(Reg a, Reg b) { return _mm256_xor_pd(a, b); }
    static Reg Load(const double* p) { return _mm256_loadu_pd(p); }
    static void Store(double* p, Reg a) { _mm256_storeu_pd(p, a); }
    static Reg Gather(const double* const* p, int offset) {
        return _mm256_set_pd(p[3][offset], p[2][offset], p[1][offset], p[0][offset]);
    }
};

}  // namespace

void CosInPlaceAvx2(double* values, int count) { trig::CosBlocks<trig::TwinLanes<Avx2Registers>>(values, count, Cos); }

}  // namespace kestrova::maths
