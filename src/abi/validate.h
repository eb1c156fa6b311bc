// The parameter checks. Each returns 0 when the parameters pass, or the
// status code of the first rule that refuses them: the window's own rules
// here, every other the parameter table's ordered rules
// (src/abi/parameters.cmake). A NaN counts as equal to a bound and as below
// it, never as above it.
#pragma once

#include <cstdint>

#include "layers/cluster_layers.h"

namespace kestrova {

// Window [start, end): -6 when it ends before it starts, -1 when longer than
// 750, -2 when 1 ... 9 long. The length is formed in 64 bits, so extreme
// start and end values cannot overflow it.
int CheckWindow(std::int32_t start, std::int32_t end);

// Bar count: -1 above 750, -2 below 10.
int CheckCount(std::int32_t count);

// Smoothing parameters: -3 when damping is 0 or NaN while width is neither,
// -4 when width is not >= 0, -5 when damping is not >= 0.
int CheckSmoothing(double width, double damping);

// Taylor step: -10 above 20, -11 when not >= -20 (NaN included).
int CheckShift(double shift);

// Pair channel: -12 outside 1 ... 10.
int CheckChannel(std::int32_t channel);

// Rational-map constant: -13 when not >= 1e-9 (NaN included).
int CheckSoftening(double softening);

// Every parameter a cluster layer takes, in the parameter table's rule
// order: count, width and damping, then shift, channel and softening where
// the layer has them (the per-pair layer's channel picks its export).
int CheckLayer(kestrova_layers::Layer layer, const kestrova_layers::Params& params);

}  // namespace kestrova
