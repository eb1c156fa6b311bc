#include "layers.h"

#include <array>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "abi/layer_call.h"
#include "status.h"

namespace kestrova_cli {

std::string OutputName(Output output, int channel) {
    const int pair = channel - 1;
    switch (output) {
    case Output::Pair: return std::string(kestrova_layers::kPairNames[static_cast<std::size_t>(pair)]);
    case Output::Base: return std::string(kestrova_layers::BaseCurrency(pair));
    case Output::Quote: return std::string(kestrova_layers::QuoteCurrency(pair));
    case Output::Energy: return "energy";
    default: break;
    }
    return std::string(kestrova_layers::kCurrencyNames[static_cast<std::size_t>(output)]);
}

int SeriesCount(const LayerSpec& request) { return request.Info().outputCount; }

std::vector<std::string> SeriesNames(const LayerSpec& request) {
    const auto& info = request.Info();
    std::vector<std::string> names;
    for (int c = 0; c < info.outputCount; ++c) {
        names.push_back(OutputName(info.outputs[static_cast<std::size_t>(request.Tool().columns[c])],
                                   request.params.channel));
    }
    return names;
}

std::string ExportName(const LayerSpec& request) {
    return kestrova_layers::ExportName(request.layer, request.params.channel);
}

std::string LayerTitle(const LayerSpec& request) {
    const auto& tool = request.Tool();
    if (!request.Info().takesPair) return std::string(tool.title);
    return fmt::format(fmt::runtime(tool.title), fmt::arg("pair", kestrova_layers::kPairNames[request.Pair()]));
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

namespace {

// The outputs in the export's order, from the tool's column order.
std::array<double*, kestrova_layers::kMaxOutputs> ExportOrder(const LayerSpec& request, double* const* out) {
    const auto& info = request.Info();
    std::array<double*, kestrova_layers::kMaxOutputs> exportOrder{};
    for (int c = 0; c < info.outputCount; ++c) exportOrder[static_cast<std::size_t>(request.Tool().columns[c])] = out[c];
    return exportOrder;
}

}  // namespace

double CallLayer(const LayerSpec& request, double* const* in, double* const* out) {
    return kestrova::CallLayerExport(ExportName(request), request.params, in, ExportOrder(request, out).data());
}

double CallRollingLayer(const LayerSpec& request, int bars, int first, int threads, double* const* in,
                        double* const* out) {
    return kestrova::CallLayerExport(request.Info().rollingExportName, request.params, in,
                                     ExportOrder(request, out).data(), {bars, first, threads});
}

bool IsFailure(const LayerSpec& request, double result) {
    return kestrova_layers::IsFailedResult(request.layer, result);
}

}  // namespace kestrova_cli
