// The batch cosine with SSE2 and with AVX2 vectors: values[i] := Cos(values[i]),
// the very bits of Cos either way. CosInPlace picks the one the processor
// runs best; the AVX2 one only where the processor has AVX2.
#pragma once

namespace kestrova::maths {

void CosInPlaceSse2(double* values, int count);
void CosInPlaceAvx2(double* values, int count);

}  // namespace kestrova::maths
