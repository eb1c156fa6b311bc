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

// Two doubles in an SSE2 register.
struct Sse2Lanes {
    struct V {
        __m128d v;
        V() : v(_mm_setzero_pd()) {}
        V(__m128d value) : v(value) {}
        explicit V(double d) : v(_mm_set1_pd(d)) {}
        friend V operator+(V a, V b) { return _mm_add_pd(a.v, b.v); }
        friend V operator-(V a, V b) { return _mm_sub_pd(a.v, b.v); }
        friend V operator*(V a, V b) { return _mm_mul_pd(a.v, b.v); }
        V operator-() const { return _mm_xor_pd(v, _mm_set1_pd(-0.0)); }
    };
    static constexpr int kLanes = 2;
    static V Load(const double* p) { return _mm_loadu_pd(p); }
    static void Store(double* p, V a) { _mm_storeu_pd(p, a.v); }
    static V Gather(const double* const (&p)[2], int offset) { return _mm_set_pd(p[1][offset], p[0][offset]); }
    static V Abs(V a) { return _mm_andnot_pd(_mm_set1_pd(-0.0), a.v); }
    static V SignBit(V a) { return _mm_and_pd(_mm_set1_pd(-0.0), a.v); }
    static V Xor(V a, V b) { return _mm_xor_pd(a.v, b.v); }
};

}  // namespace

double Cos(double x) { return Trig(x, false); }
double Sin(double x) { return Trig(x, true); }

void CosInPlaceSse2(double* values, int count) { CosBlocks<Sse2Lanes>(values, count, Cos); }

void CosInPlace(double* values, int count) {
    if (CpuHasAvx2())
        CosInPlaceAvx2(values, count);
    else
        CosInPlaceSse2(values, count);
}

}  // namespace kestrova::maths
