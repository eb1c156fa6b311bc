// The one dispatch over the cluster layers: every cluster export and the
// rolling engine run a layer through RunLayer, after CheckLayer.
#pragma once

#include "cluster/tables.h"
#include "core/storage.h"
#include "layers/cluster_layers.h"
#include "maths/double_result.h"

namespace kestrova {

// Runs `layer` with `params` (which must have passed CheckLayer) on the ten
// pair series, count elements each, which it smooths in place, and writes
// the layer's outputs (in its export's order) over 0 ... count-1. The
// scratch is the widest layer's, which nests every lower layer's. Returns
// the layer's result.
DoubleResult RunLayer(kestrova_layers::Layer layer, const kestrova_layers::Params& params, const PairSeries& pairs,
                      double* const* outputs, SignalsScratch& scratch);

}  // namespace kestrova
