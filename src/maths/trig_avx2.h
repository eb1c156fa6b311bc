// The batch cosine with AVX2 vectors; only for processors that have it.
#pragma once

namespace kestrova::maths {

void CosInPlaceAvx2(double* values, int count);

}  // namespace kestrova::maths
