/*
 * Adapts the tool's LayerSpec to the layer library: names, titles and parameters are read from the
 * layer table, and calls are forwarded to kestrova_layers. The tool orders its columns differently
 * from the exports, with info.columns giving the export's output index for each tool column. Names
 * and calls both go through that mapping, which keeps every column of data under its own name.
 */
#include "layers.h"

#include <array>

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
    // fmt normally checks format strings at compile time; this one comes from the table, so it is
    // passed as a runtime string whose {pair} field is filled here.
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

namespace {

// The outputs in the export's order, from the tool's column order.
std::array<double*, kestrova_layers::kMaxOutputs> ExportOrder(const LayerSpec& request, double* const* out) {
    const auto& info = request.Info();
    std::array<double*, kestrova_layers::kMaxOutputs> exportOrder{};
    // Pointers are rearranged and no series is copied. With columns {2, 0, 1}, out[0] goes to slot
    // 2, out[1] to slot 0 and out[2] to slot 1; slots that no column refers to stay null.
    for (int c = 0; c < info.outputCount; ++c) exportOrder[static_cast<std::size_t>(info.columns[c])] = out[c];
    return exportOrder;
}

}  // namespace

double CallLayer(const LayerSpec& request, double* const* in, double* const* out) {
    // The temporary array lives until the end of this full expression, so data() is valid
    // throughout the call but not after it.
    return kestrova_layers::CallLayer(request.layer, request.params, in, ExportOrder(request, out).data());
}

double CallRollingLayer(const LayerSpec& request, int bars, int first, int threads, double* const* in,
                        double* const* out) {
    return kestrova_layers::CallRollingLayer(request.layer, request.params, bars, first, threads, in,
                                             ExportOrder(request, out).data());
}

bool IsFailure(const LayerSpec& request, double result) {
    return kestrova_layers::IsFailedResult(request.layer, result);
}

}  // namespace kestrova_cli
