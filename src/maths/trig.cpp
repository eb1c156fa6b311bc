// cos and sin: special values, the fast path (trig_kernel.h) with Ziv's
// rounding test, the slow path for what the test leaves open; the batch
// form with the vectors of the active instruction set.
#include <cmath>

#include "maths/maths.h"
#include "maths/simd_level.h"
#include "maths/simd_sse2.h"
#include "maths/slow_path.h"
#include "maths/trig_batch.h"
#include "maths/trig_kernel.h"

namespace kestrova::maths {
namespace {

using namespace trig;

DoubleResult Trig(double x, bool isSin) {
    const double ax = Abs(x);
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

}  // namespace

DoubleResult Cos(double x) { return Trig(x, false); }
DoubleResult Sin(double x) { return Trig(x, true); }

void CosInPlaceSse2(double* values, int count) { CosBlocks<TwinLanes<simd::Sse2>>(values, count, Cos); }

void CosInPlace(double* values, int count) {
    switch (ActiveSimdLevel()) {
        case SimdLevel::kAvx512:
            return CosInPlaceAvx512(values, count);
        case SimdLevel::kAvx2:
            return CosInPlaceAvx2(values, count);
        case SimdLevel::kSse2:
            return CosInPlaceSse2(values, count);
    }
}

}  // namespace kestrova::maths
