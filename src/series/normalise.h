// Window normalisation. The routines work on n elements from `series`; the
// exports rebase the caller's window so that its first element is series[0].
#pragma once

#include <cstdint>

#include "maths/double_result.h"

namespace kestrova {

// Maps the window so that its maximum becomes top and its minimum bottom.
// Returns 0, or -7 (series untouched) when the scanned range is 0 or NaN.
std::int32_t NormRange(int n, double top, double bottom, double* series);

// Divides the window by its largest magnitude. Returns the divisor, or -7.0
// (series untouched) when it is 0 or NaN.
DoubleResult NormToTrueMax(int n, double* series);

// Replaces every element by its hyperbolic tangent. Returns n.
std::int32_t NormToHypTan(int n, double* series);

}  // namespace kestrova
