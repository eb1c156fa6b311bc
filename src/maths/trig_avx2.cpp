// The batch cosine with two AVX2 vectors of four doubles: the very
// operations of the scalar path (no FMA: contraction is off), so the same
// bits. This file is compiled for AVX2 (src/maths/CMakeLists.txt); what it
// compiles from the kernel has internal linkage.
#include "maths/maths.h"
#include "maths/simd_avx2.h"
#include "maths/trig_batch.h"
#include "maths/trig_kernel.h"

namespace kestrova::maths {

void CosInPlaceAvx2(double* values, int count) { trig::CosBlocks<trig::TwinLanes<simd::Avx2>>(values, count, Cos); }

}  // namespace kestrova::maths
