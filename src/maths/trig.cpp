// cos and sin: special values, the fast path (trig_kernel.h) with Ziv's
// rounding test, the slow path for what the test leaves open; the batch
// form with SSE2 or AVX2 vectors.
#include <cmath>

#include <emmintrin.h>

#include "maths/cpu.h"
#include "maths/maths.h"
#include "maths/slow_path.h"
#include "maths/trig_batch.h"
#include "maths/trig_kernel.h"

namespace kestrova::maths {
namespace {

using namespace trig;

double Trig(double x, bool isSin) {
    const double ax = std::fabs(x);
    if (!(ax < kFastLimit)) {
        if (std::isnan(x) || std::isinf(x)) return x - x;  // NaN
        return isSin ? SlowSin(x) : SlowCos(x);
    }
    if (ax < (isSin ? kSinTiny : kCosTiny)) return isSin ? x : 1.0;
    double y;
    bool decided;
    FastLanes<ScalarLanes>(&x, isSin, &y, &decided);
    if (decided) return y;
    return isSin ? SlowSin(x) : SlowCos(x);
}

// SSE2 registers of two doubles.
struct Sse2Registers {
    using Reg = __m128d;
    static constexpr int kWidth = 2;
    static Reg Set(double d) { return _mm_set1_pd(d); }
    static Reg Add(Reg a, Reg b) { return _mm_add_pd(a, b); }
    static Reg Sub(Reg a, Reg b) { return _mm_sub_pd(a, b); }
    static Reg Mul(Reg a, Reg b) { return _mm_mul_pd(a, b); }
    static Reg And(Reg a, Reg b) { return _mm_and_pd(a, b); }
    static Reg AndNot(Reg a, Reg b) { return _mm_andnot_pd(a, b); }
    static Reg Xor(Reg a, Reg b) { return _mm_xor_pd(a, b); }
    static Reg Load(const double* p) { return _mm_loadu_pd(p); }
    static void Store(double* p, Reg a) { _mm_storeu_pd(p, a); }
    static Reg Gather(const double* const* p, int offset) { return _mm_set_pd(p[1][offset], p[0][offset]); }
};

}  // namespace

double Cos(double x) { return Trig(x, false); }
double Sin(double x) { return Trig(x, true); }

void CosInPlaceSse2(double* values, int count) { CosBlocks<TwinLanes<Sse2Registers>>(values, count, Cos); }

void CosInPlace(double* values, int count) {
    if (CpuHasAvx2())
        CosInPlaceAvx2(values, count);
    else
        CosInPlaceSse2(values, count);
}

}  // namespace kestrova::maths
