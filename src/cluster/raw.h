// Raw cluster indexes: the ten pair series smoothed in place and combined,
// currency by currency, into five shape-correlation indexes.
#pragma once

#include <cmath>

#include "cluster/tables.h"
#include "core/storage.h"
#include "maths/double_result.h"
#include "series/smoothing.h"

namespace kestrova {

// target[i] := target[i] + source[i] for i = 0 ... n-1.
void AccumulateSeries(int n, const double* source, double* target);

// Smooths the ten pair series in place, then builds each currency's index
// block by block into `indexes` (currency order) and scales it to largest
// magnitude 1. Returns the product of the thirty coefficients, or the
// cluster code of the first correlation or scaling that fails; a failing
// block leaves the later outputs untouched. Each block keeps its four
// operands, scaled, in the series ws.Operands() lends and each
// correlation's product series in WorkProduct. `spare`: working series of
// the caller's that hold nothing until the outputs are written (see
// GetSmoothingMany).
DoubleResult GetRawClusterIndexes(int count, int mode, double width, double damping,
                            const PairSeries& pairs, const CurrencySeries& indexes,
                            RawLayerScratch& ws, SpareSeries spare = {});

// A lower layer's result that the layer above returns at once, before it
// writes anything: a status, a negative coefficient product, or NaN.
inline bool IsLowerLayerFailure(double result) { return result < 0.0 || std::isnan(result); }

}  // namespace kestrova
