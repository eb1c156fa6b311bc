// The rolling exports: each checks the layer's parameters as the layer's
// export does, then hands the whole history to the rolling engine, all in
// the library's own floating-point state (InLibraryState).
#include "kestrova.h"

#include <algorithm>
#include <array>

#include "abi/library_state.h"
#include "abi/validate.h"
#include "rolling/engine.h"

using kestrova_layers::Layer;
using kestrova_layers::Params;

namespace {

using Pairs = std::array<const double*, kestrova_layers::kPairCount>;
using Outputs = std::array<double*, kestrova_layers::kMaxOutputs>;

// Every rolling export ends here. A refused layer parameter returns its status before a request
// exists or any output can be written; bars, first and threads are not part of that check and go
// into the request as given.
double Rolling(Layer layer, const Params& params, int32_t bars, int32_t first, int32_t threads, const Pairs& pairs,
               const Outputs& outputs) {
    return kestrova::InLibraryState([&]() -> double {
        if (int status = kestrova::CheckLayer(layer, params)) return status;
        // The two empty braces set the pair and output pointers to null until the copies below
        // fill them. The other members are placed by position, and bars, first and threads share
        // one type, so a swap would still compile.
        kestrova::RollingRequest request{layer, params, bars, first, threads, {}, {}};
        std::copy(pairs.begin(), pairs.end(), request.pairs);
        // Only pointers are copied, not series, so the caller's arrays have to stay valid until
        // RunRolling returns. Slots a layer does not use are copied as nulls.
        std::copy(outputs.begin(), outputs.end(), request.outputs);
        return kestrova::RunRolling(request);
    });
}

}  // namespace

// The names are resolved where the macro is used, so each export has to call its ten price
// parameters exactly this. The order is the channel order, 1 EURUSD to 10 CHFJPY.
#define KESTROVA_ROLLING_PAIRS eurusd, gbpusd, usdchf, usdjpy, eurgbp, eurchf, eurjpy, gbpchf, gbpjpy, chfjpy

extern "C" {

KESTROVA_API double KESTROVA_CALL GetRollingRawClusterIndexes(
    int32_t bars, int32_t first, int32_t threads, int32_t count, int32_t mode, double width,
    double damping, double* eurusd, double* gbpusd, double* usdchf, double* usdjpy, double* eurgbp,
    double* eurchf, double* eurjpy, double* gbpchf, double* gbpjpy, double* chfjpy,
    double* usdIndex, double* eurIndex, double* gbpIndex, double* chfIndex, double* jpyIndex) {
    // Fields not named here, such as channel and shift, keep the defaults of Params. Mode has to
    // be set although the direct export's check leaves it out, because Rolling receives it only
    // through this struct.
    const Params p{.count = count, .mode = mode, .width = width, .damping = damping};
    return Rolling(Layer::Raw, p, bars, first, threads, {KESTROVA_ROLLING_PAIRS},
                   {usdIndex, eurIndex, gbpIndex, chfIndex, jpyIndex});
}

KESTROVA_API double KESTROVA_CALL GetRollingNDClusterIndexes(
    int32_t bars, int32_t first, int32_t threads, int32_t count, int32_t mode, double width,
    double damping, double shift, double scale, double* eurusd, double* gbpusd, double* usdchf,
    double* usdjpy, double* eurgbp, double* eurchf, double* eurjpy, double* gbpchf,
    double* gbpjpy, double* chfjpy, double* usdIndex, double* eurIndex, double* gbpIndex,
    double* chfIndex, double* jpyIndex) {
    const Params p{.count = count, .mode = mode, .width = width, .damping = damping, .shift = shift,
                   .scale = scale};
    return Rolling(Layer::ND, p, bars, first, threads, {KESTROVA_ROLLING_PAIRS},
                   {usdIndex, eurIndex, gbpIndex, chfIndex, jpyIndex});
}

KESTROVA_API double KESTROVA_CALL GetRollingNormDiffIndexPair(
    int32_t bars, int32_t first, int32_t threads, int32_t channel, int32_t count, int32_t mode,
    double width, double damping, double shift, double scale, double* eurusd, double* gbpusd,
    double* usdchf, double* usdjpy, double* eurgbp, double* eurchf, double* eurjpy,
    double* gbpchf, double* gbpjpy, double* chfjpy, double* pair, double* base, double* quote,
    double* energy) {
    const Params p{.channel = channel, .count = count, .mode = mode, .width = width, .damping = damping,
                   .shift = shift, .scale = scale};
    // Outputs fill their slots by position, in the order GetNormDiffIndexPair uses; the fifth is
    // null because this layer has four.
    return Rolling(Layer::Pair, p, bars, first, threads, {KESTROVA_ROLLING_PAIRS},
                   {pair, base, quote, energy, nullptr});
}

// One export covers what the direct side splits into ten: channel 5 selects the pair of
// GetNormDiffIndexEURGBP. Like those ten, it takes no shift.
KESTROVA_API double KESTROVA_CALL GetRollingNormDiffIndexFamily(
    int32_t bars, int32_t first, int32_t threads, int32_t channel, int32_t count, int32_t mode,
    double width, double damping, double scale, double* eurusd, double* gbpusd, double* usdchf,
    double* usdjpy, double* eurgbp, double* eurchf, double* eurjpy, double* gbpchf,
    double* gbpjpy, double* chfjpy, double* base, double* quote, double* pair) {
    const Params p{.channel = channel, .count = count, .mode = mode, .width = width, .damping = damping,
                   .scale = scale};
    // The slots of this layer run base, quote, pair, while Layer::Pair starts with pair; reusing
    // that list here would swap results without a compile error.
    return Rolling(Layer::PerPair, p, bars, first, threads, {KESTROVA_ROLLING_PAIRS},
                   {base, quote, pair, nullptr, nullptr});
}

KESTROVA_API double KESTROVA_CALL GetRollingNDIRHTSignals(
    int32_t bars, int32_t first, int32_t threads, int32_t channel, int32_t count, int32_t mode,
    double width, double damping, double shift, double scale, double softening, double* eurusd,
    double* gbpusd, double* usdchf, double* usdjpy, double* eurgbp, double* eurchf,
    double* eurjpy, double* gbpchf, double* gbpjpy, double* chfjpy, double* pair, double* base,
    double* quote) {
    const Params p{.channel = channel, .count = count, .mode = mode, .width = width, .damping = damping,
                   .shift = shift, .scale = scale, .softening = softening};
    // The order is pair, base, quote again, with the two unused slots null.
    return Rolling(Layer::Signals, p, bars, first, threads, {KESTROVA_ROLLING_PAIRS},
                   {pair, base, quote, nullptr, nullptr});
}

}  // extern "C"

#undef KESTROVA_ROLLING_PAIRS
