// IRHT signals: the pair layer's three series weighted by the per-bar
// energy, passed through v / (v^2 + softening) and the hyperbolic tangent.
#pragma once

#include "cluster/tables.h"
#include "core/storage.h"
#include "maths/double_result.h"

namespace kestrova {

// Runs the pair layer for `channel` with ws.WorkEnergy as its energy output,
// then turns `pair`, `base` and `quote`, one after the other, into signals.
// A failure of the pair layer is returned unchanged (with whatever that
// layer left in the outputs).
DoubleResult GetNDIRHTSignals(int channel, int count, int mode, double width, double damping,
                        double shift, double scale, double softening, const PairSeries& pairs,
                        double* pair, double* base, double* quote, SignalsScratch& ws);

}  // namespace kestrova
