// Correctly rounded cos, sin and exp: for every double argument the double
// nearest to the exact value (ties cannot occur), the same bits on every
// platform and compiler, computed in IEEE double and integer arithmetic
// alone. They assume the state the exports set (round to nearest, no
// flush-to-zero); see maths/fp_state.h.
#pragma once

#include "maths/double_result.h"

namespace kestrova::maths {

DoubleResult Cos(double x);
DoubleResult Sin(double x);
DoubleResult Exp(double x);

// values[i] := Cos(values[i]) for i < count, faster than one by one.
void CosInPlace(double* values, int count);

}  // namespace kestrova::maths
