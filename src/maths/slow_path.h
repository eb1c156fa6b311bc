// The slow paths: cos, sin and exp evaluated in BigFloat arithmetic with a
// proven error bound, the precision doubled until Ziv's test decides the
// rounding (128, 256, 512, then 1024 bits; the hardest known cases of these
// functions need fewer than 160). Correct for every finite argument; the
// fast paths call them for the few arguments they cannot decide.
#pragma once

#include "maths/double_result.h"

namespace kestrova::maths {

DoubleResult SlowCos(double x);
DoubleResult SlowSin(double x);
DoubleResult SlowExp(double x);  // -746 < x < 710

}  // namespace kestrova::maths
