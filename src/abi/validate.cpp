#include "abi/validate.h"

#include <string_view>

#include "abi/parameters.h"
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

namespace {

struct NamedValue {
    std::string_view name;
    double value;
};

// The status of the first rule of the parameter table over these
// parameters that refuses their values, or 0.
template <std::size_t N>
int Walk(const NamedValue (&values)[N]) {
    const auto find = [&](std::string_view name) -> const NamedValue* {
        for (const NamedValue& v : values)
            if (v.name == name) return &v;
        return nullptr;
    };
    const auto* refusal = kestrova_parameters::FirstRefusal([&](std::string_view name) { return find(name) != nullptr; },
                                                            [&](std::string_view name) { return find(name)->value; });
    return refusal == nullptr ? 0 : refusal->status;
}

}  // namespace

int CheckCount(std::int32_t count) { return Walk({{"count", static_cast<double>(count)}}); }

int CheckSmoothing(double width, double damping) { return Walk({{"width", width}, {"damping", damping}}); }

int CheckShift(double shift) { return Walk({{"shift", shift}}); }

int CheckChannel(std::int32_t channel) { return Walk({{"channel", static_cast<double>(channel)}}); }

int CheckSoftening(double softening) { return Walk({{"softening", softening}}); }

int CheckLayer(kestrova_layers::Layer layer, const kestrova_layers::Params& params) {
    const kestrova_layers::LayerInfo& info = kestrova_layers::Info(layer);
    const auto* refusal = kestrova_parameters::FirstRefusal(
        [&](std::string_view name) { return info.Takes(kestrova_layers::ParamNamed(name)); },
        [&](std::string_view name) { return kestrova_layers::Value(params, kestrova_layers::ParamNamed(name)); });
    return refusal == nullptr ? 0 : refusal->status;
}

}  // namespace kestrova
