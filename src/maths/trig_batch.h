// The batch cosine at each instruction set: values[i] := Cos(values[i]),
// the very bits of Cos at every level. CosInPlace picks the active level
// (maths/simd_level.h); the others only where SimdLevelRuns says so.
#pragma once

namespace kestrova::maths {

void CosInPlaceSse2(double* values, int count);
void CosInPlaceAvx2(double* values, int count);
void CosInPlaceAvx512(double* values, int count);

}  // namespace kestrova::maths
