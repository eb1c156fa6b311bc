// Taylor-series forward change of scale * input over `shift` elements.
#pragma once

#include <cstdint>

#include "core/storage.h"

namespace kestrova {

// output[i] := sum over k >= 1 of (shift^k / k!) * D^k f [i], f = scale * input,
// D the smoothed first derivative; terms are added until one has
// norm / n <= 1e-9 (or NaN). Returns the number of terms, 0 (output
// untouched) when shift is 0, or -9 after 51 terms without settling.
// n = 0 or n >= 10; input may be output.
std::int32_t GetTaylorSum(int n, double shift, double scale, const double* input, double* output,
                          DerivScratch& ws);

}  // namespace kestrova
