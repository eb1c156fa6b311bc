// The rolling history of a cluster layer: for every bar, the layer over the
// window of bars that ends there, computed on fresh copies of the prices, so
// that no bar's values depend on a later bar.
#pragma once

#include "layers/cluster_layers.h"
#include "maths/double_result.h"

namespace kestrova {

// What a rolling call works on. The layer's parameters must have passed the
// layer's checks; pairs are the ten price series and outputs the layer's
// outputs in its export's order, `bars` elements each.
struct RollingRequest {
    kestrova_layers::Layer layer;
    kestrova_layers::Params params;
    int bars;
    int first;    // the first bar to compute; bars before count - 1 have no full window
    int threads;  // 0 or less: chosen by the library
    const double* pairs[kestrova_layers::kPairCount];
    double* outputs[kestrova_layers::kMaxOutputs];
};

// For every bar b from max(first, count - 1) to bars - 1: the layer over
// bars b - count + 1 ... b on copies of the prices, its outputs' last values
// written at b; NaN at b in every output of a window whose call fails.
// Nothing else is written, and the prices are only read. Returns 0 when
// every window succeeded, else the result of the earliest failing window.
// The outputs are the same bits for any number of threads.
DoubleResult RunRolling(const RollingRequest& request);

}  // namespace kestrova
