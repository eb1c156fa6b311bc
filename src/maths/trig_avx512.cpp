// The batch cosine with two AVX-512 vectors of eight doubles: the very
// operations of the scalar path, so the same bits. This file is compiled
// for AVX-512 (src/maths/CMakeLists.txt); what it compiles from the kernel
// has internal linkage.
#include "maths/maths.h"
#include "maths/simd_avx512.h"
#include "maths/trig_batch.h"
#include "maths/trig_kernel.h"

namespace kestrova::maths {

void CosInPlaceAvx512(double* values, int count) {
    trig::CosBlocks<trig::TwinLanes<simd::Avx512>>(values, count, Cos);
}

}  // namespace kestrova::maths
