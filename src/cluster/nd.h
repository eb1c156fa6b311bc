// Normalised differential (ND) cluster indexes: the change of each raw
// index, scaled to largest magnitude 1.
#pragma once

#include "cluster/tables.h"
#include "core/storage.h"
#include "maths/double_result.h"

namespace kestrova {

// The change of scale * input: the smoothed first derivative when shift is 0,
// the Taylor-series forward change over `shift` bars otherwise. The routines'
// own statuses are not reported.
void Differentiate(int count, double shift, double scale, const double* input, double* output,
                   DerivScratch& ws);

// Runs the raw layer into ws.raw, where the raw indexes stay, and
// differentiates and scales each into `indexes`. Returns the raw layer's
// failure unchanged (outputs untouched), else its product when the JPY
// scaling succeeds and -7 when it does not.
DoubleResult GetNDClusterIndexes(int count, int mode, double width, double damping, double shift,
                           double scale, const PairSeries& pairs, const CurrencySeries& indexes,
                           NDLayerScratch& ws);

}  // namespace kestrova
