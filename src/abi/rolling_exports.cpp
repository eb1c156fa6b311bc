// The rolling exports: each checks the layer's parameters as the layer's
// export does, then hands the whole history to the rolling engine, all in
// the library's own floating-point state (InLibraryState). Their
// definitions are generated from the export list: each gathers its
// parameters and calls RollingExport.
#include "kestrova.h"

#include <algorithm>
#include <array>

#include "abi/library_state.h"
#include "abi/validate.h"
#include "rolling/engine.h"

using kestrova_layers::Layer;

namespace {

KESTROVA_DOUBLE_RESULT RollingExport(Layer layer, const kestrova_layers::Params& params, int32_t bars, int32_t first,
                     int32_t threads, const std::array<const double*, kestrova_layers::kPairCount>& pairs,
                     const std::array<double*, kestrova_layers::kMaxOutputs>& outputs) {
    return kestrova::InLibraryState([&]() -> double {
        if (int status = kestrova::CheckLayer(layer, params)) return status;
        kestrova::RollingRequest request{layer, params, bars, first, threads, {}, {}};
        std::copy(pairs.begin(), pairs.end(), request.pairs);
        std::copy(outputs.begin(), outputs.end(), request.outputs);
        return kestrova::RunRolling(request);
    });
}

}  // namespace

extern "C" {

#include "kestrova_rolling_exports.inc"

}  // extern "C"
