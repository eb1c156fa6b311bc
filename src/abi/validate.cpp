/*
 * Tests bar counts, windows and numeric parameters against fixed limits and keeps no state.
 * CheckLayer chains the single checks and returns the first nonzero status, so the order of the
 * tests decides which code is reported when several arguments are bad.
 */
#include "abi/validate.h"

#include <cmath>

#include "core/storage.h"
#include "kestrova.h"

namespace kestrova {

int CheckWindow(std::int32_t start, std::int32_t end) {
    const std::int64_t n = std::int64_t{end} - std::int64_t{start};
    if (n < 0) return KESTROVA_E_WINDOW_REVERSED;
    if (n > kMaxBars) return KESTROVA_E_TOO_LONG;
    // An empty window passes: 5 to 5 gives n = 0, while 5 to 12 gives 7 and is too short.
    // CheckCount has no such exception for 0.
    if (n > 0 && n < kMinBars) return KESTROVA_E_TOO_SHORT;
    return 0;
}

int CheckCount(std::int32_t count) {
    if (count > kMaxBars) return KESTROVA_E_TOO_LONG;
    if (count < kMinBars) return KESTROVA_E_TOO_SHORT;
    return 0;
}

int CheckSmoothing(double width, double damping) {
    const bool dampingZero = damping == 0.0 || std::isnan(damping);
    const bool widthZero = width == 0.0 || std::isnan(width);
    // Tested before the signs, so width -1 with damping 0 reports the damping. When both are 0 all
    // three tests pass.
    if (dampingZero && !widthZero) return KESTROVA_E_DAMPING_ZERO;
    if (!(width >= 0.0)) return KESTROVA_E_WIDTH_NEGATIVE;
    if (!(damping >= 0.0)) return KESTROVA_E_DAMPING_NEGATIVE;
    return 0;
}

int CheckShift(double shift) {
    if (shift > 20.0) return KESTROVA_E_SHIFT_TOO_HIGH;
    // Negated because comparisons with NaN are false; shift < -20.0 would let NaN through.
    if (!(shift >= -20.0)) return KESTROVA_E_SHIFT_TOO_LOW;
    return 0;
}

int CheckChannel(std::int32_t channel) {
    if (channel < 1 || channel > 10) return KESTROVA_E_CHANNEL;
    return 0;
}

int CheckSoftening(double softening) {
    if (!(softening >= 1e-9)) return KESTROVA_E_SOFTENING;
    return 0;
}

int CheckLayer(kestrova_layers::Layer layer, const kestrova_layers::Params& params) {
    using kestrova_layers::Param;
    const kestrova_layers::LayerInfo& info = kestrova_layers::Info(layer);
    if (int status = CheckCount(params.count)) return status;
    if (int status = CheckSmoothing(params.width, params.damping)) return status;
    // Parameters the layer does not take are left untested, whatever they hold.
    if (info.Takes(Param::Shift))
        if (int status = CheckShift(params.shift)) return status;
    if (info.Takes(Param::Channel))
        if (int status = CheckChannel(params.channel)) return status;
    if (info.Takes(Param::Softening))
        if (int status = CheckSoftening(params.softening)) return status;
    return 0;
}

}  // namespace kestrova
