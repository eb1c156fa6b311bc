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

// Two SSE2 registers side by side: four lanes whose long chains of
// dependent operations overlap.
struct Sse2Lanes {
    struct V {
        __m128d a, b;
        V() : a(_mm_setzero_pd()), b(a) {}
        V(__m128d x, __m128d y) : a(x), b(y) {}
        explicit V(double d) : a(_mm_set1_pd(d)), b(a) {}
        friend V operator+(V x, V y) { return {_mm_add_pd(x.a, y.a), _mm_add_pd(x.b, y.b)}; }
        friend V operator-(V x, V y) { return {_mm_sub_pd(x.a, y.a), _mm_sub_pd(x.b, y.b)}; }
        friend V operator*(V x, V y) { return {_mm_mul_pd(x.a, y.a), _mm_mul_pd(x.b, y.b)}; }
        V operator-() const { return Xor(*this, V(-0.0)); }
    };
    static constexpr int kLanes = 4;
    static V Load(const double* p) { return {_mm_loadu_pd(p), _mm_loadu_pd(p + 2)}; }
    static void Store(double* p, V x) {
        _mm_storeu_pd(p, x.a);
        _mm_storeu_pd(p + 2, x.b);
    }
    static V Gather(const double* const (&p)[4], int offset) {
        return {_mm_set_pd(p[1][offset], p[0][offset]), _mm_set_pd(p[3][offset], p[2][offset])};
    }
    static V Abs(V x) { return {_mm_andnot_pd(_mm_set1_pd(-0.0), x.a), _mm_andnot_pd(_mm_set1_pd(-0.0), x.b)}; }
    static V SignBit(V x) { return {_mm_and_pd(_mm_set1_pd(-0.0), x.a), _mm_and_pd(_mm_set1_pd(-0.0), x.b)}; }
    static V Xor(V x, V y) { return {_mm_xor_pd(x.a, y.a), _mm_xor_pd(x.b, y.b)}; }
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
