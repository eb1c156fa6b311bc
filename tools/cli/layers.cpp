#include "layers.h"

#include <cmath>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "status.h"

namespace kestrova_cli {

int SeriesCount(const LayerSpec& request) { return request.Info().outputCount; }

std::vector<std::string> SeriesNames(const LayerSpec& request) {
    const auto& info = request.Info();
    std::vector<std::string> names;
    for (int c = 0; c < info.outputCount; ++c) {
        names.push_back(kestrova_layers::OutputName(info.outputs[info.columns[c]], request.params.channel));
    }
    return names;
}

std::string ExportName(const LayerSpec& request) {
    return kestrova_layers::ExportName(request.layer, request.params.channel);
}

std::string LayerTitle(const LayerSpec& request) {
    const auto& info = request.Info();
    if (!info.takesPair) return std::string(info.title);
    return fmt::format(fmt::runtime(info.title), fmt::arg("pair", kestrova_layers::kPairNames[request.Pair()]));
}

std::string ParameterText(const LayerSpec& request) {
    std::vector<std::string> parts;
    for (const Param param : request.Info().ParamList()) {
        if (param == Param::Channel) continue;
        parts.push_back(fmt::format("{} {}", kestrova_layers::Info(param).name,
                                    kestrova_layers::Value(request.params, param)));
    }
    return fmt::format("{}", fmt::join(parts, ", "));
}

double CallLayer(const LayerSpec& request, double* const* in, double* const* out) {
    const auto& info = request.Info();
    double* exportOrder[kestrova_layers::kMaxOutputs] = {};
    for (int c = 0; c < info.outputCount; ++c) exportOrder[info.columns[c]] = out[c];
    return kestrova_layers::CallLayer(request.layer, request.params, in, exportOrder);
}

bool IsFailure(const LayerSpec& request, double result) {
    if (std::isnan(result)) return true;
    if (request.layer == Layer::Raw) return IsStatusCode(result);
    return result < 0.0;
}

}  // namespace kestrova_cli
