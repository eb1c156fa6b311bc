// Five-point difference kernels and the smoothed first derivative. The
// kernels work on elements 0 ... n-1, n >= 5, and read and write distinct
// arrays.
#pragma once

#include <cstdint>

#include "core/storage.h"

namespace kestrova {

// Straight-line least-squares fit through five points, evaluated at the point.
void Smooth5Point(int n, const double* input, double* output);

// Five-point first derivative for unit spacing: central inside, one-sided at
// both ends; exact for polynomials of degree up to 4.
void Deriv5Point(int n, const double* input, double* output);

// The smoothed derivative of both differentiation routines: Deriv5Point from
// input into work, Smooth5Point from work into output (n = 0 or n >= 10;
// an empty window is left alone).
void SmoothedDerivative(int n, const double* input, double* work, double* output);

// Smoothed derivative of scale * input over n elements (n = 0 or n >= 10):
// WorkScaled := scale * input, then SmoothedDerivative through WorkDeriv
// into output. input may be output. Returns n.
std::int32_t GetFirstDeriv(int n, double scale, const double* input, double* output, DerivScratch& ws);

}  // namespace kestrova
