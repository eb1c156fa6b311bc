// Five-point difference kernels and the smoothed first derivative. The
// kernels work on [start, end), which holds at least 5 elements, and read
// and write distinct arrays. Their end rows are taken relative to start and
// end, so a window gives the same result wherever it lies.
#pragma once

#include <cstdint>

#include "core/storage.h"

namespace kestrova {

// Straight-line least-squares fit through five points, evaluated at the point.
void Smooth5Point(int start, int end, const double* input, double* output);

// Five-point first derivative for unit spacing: central inside, one-sided at
// both ends; exact for polynomials of degree up to 4.
void Deriv5Point(int start, int end, const double* input, double* output);

// Smoothed derivative of scale * input over n elements (n = 0 or n >= 10):
// WorkScaled := scale * input, Deriv5Point into WorkDeriv, Smooth5Point into
// output. input may be output. Returns n.
std::int32_t GetFirstDeriv(int n, double scale, const double* input, double* output,
                           WorkingStorage& ws);

}  // namespace kestrova
