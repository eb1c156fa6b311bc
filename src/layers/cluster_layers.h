// The cluster layers as the library knows them: for each layer its export
// (the per-pair layer: one of ten) and its rolling export, the parameters it
// takes and the outputs it writes in the export's order (read from the
// export list), its parameters' defaults and help and its failure rule (the
// parameter table's). CheckLayer, RunLayer and the rolling engine use it;
// the tool, the tests, the benchmarks and the bindings read it and call a
// layer's export by name (abi/layer_call.h). Depends only on the public
// header and the generated tables, so that code linked with the DLL alone
// can use it.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "abi/parameters.h"
#include "abi/positional_call.h"
#include "kestrova.h"
#include "kestrova_export_table.h"

namespace kestrova_layers {

inline constexpr int kPairCount = KESTROVA_PAIR_COUNT;
inline constexpr int kCurrencyCount = 5;

// Pair order of every cluster call; channel c is pair c - 1.
inline constexpr std::array<std::string_view, kPairCount> kPairNames = {
    "EURUSD", "GBPUSD", "USDCHF", "USDJPY", "EURGBP", "EURCHF", "EURJPY", "GBPCHF", "GBPJPY", "CHFJPY"};

// Currency order of the five index outputs.
inline constexpr std::array<std::string_view, kCurrencyCount> kCurrencyNames = {"USD", "EUR", "GBP", "CHF", "JPY"};

// A pair's base currency (its first three letters) and quote currency.
constexpr std::string_view BaseCurrency(int pair) { return kPairNames[pair].substr(0, 3); }
constexpr std::string_view QuoteCurrency(int pair) { return kPairNames[pair].substr(3, 3); }

enum class Layer { Raw, ND, Pair, PerPair, Signals };
inline constexpr int kLayerCount = 5;

// Every parameter of the cluster exports.
enum class Param { Channel, Count, Mode, Width, Damping, Shift, Scale, Softening };
inline constexpr int kParamCount = 8;

// Values of every parameter; the defaults are the parameter table's, which
// the tool and the terminal kit start from.
struct Params {
    std::int32_t channel = static_cast<std::int32_t>(kestrova_parameters::DefaultOf("channel"));
    std::int32_t count = static_cast<std::int32_t>(kestrova_parameters::DefaultOf("count"));
    std::int32_t mode = static_cast<std::int32_t>(kestrova_parameters::DefaultOf("mode"));
    double width = kestrova_parameters::DefaultOf("width");
    double damping = kestrova_parameters::DefaultOf("damping");
    double shift = kestrova_parameters::DefaultOf("shift");
    double scale = kestrova_parameters::DefaultOf("scale");
    double softening = kestrova_parameters::DefaultOf("softening");
};

struct ParamInfo {
    Param param;
    std::string_view name;  // as the export names it, and the tool's option without "--"
    std::string_view help;  // what it does and the values the library accepts (the parameter table's)
};

inline constexpr std::array<ParamInfo, kParamCount> kParams = {{
    {Param::Channel, "channel", kestrova_parameters::HelpOf("channel")},
    {Param::Count, "count", kestrova_parameters::HelpOf("count")},
    {Param::Mode, "mode", kestrova_parameters::HelpOf("mode")},
    {Param::Width, "width", kestrova_parameters::HelpOf("width")},
    {Param::Damping, "damping", kestrova_parameters::HelpOf("damping")},
    {Param::Shift, "shift", kestrova_parameters::HelpOf("shift")},
    {Param::Scale, "scale", kestrova_parameters::HelpOf("scale")},
    {Param::Softening, "softening", kestrova_parameters::HelpOf("softening")},
}};

constexpr const ParamInfo& Info(Param param) { return kParams[static_cast<int>(param)]; }

// Calls f with the member of p that holds `param`: an std::int32_t& for
// channel, count and mode, a double& for the others.
template <typename P, typename F>
constexpr decltype(auto) WithField(P& p, Param param, F&& f) {
    switch (param) {
    case Param::Channel: return f(p.channel);
    case Param::Count: return f(p.count);
    case Param::Mode: return f(p.mode);
    case Param::Width: return f(p.width);
    case Param::Damping: return f(p.damping);
    case Param::Shift: return f(p.shift);
    case Param::Scale: return f(p.scale);
    case Param::Softening: break;
    }
    return f(p.softening);
}

// A parameter's value as a double (the integer ones are exact).
constexpr double Value(const Params& p, Param param) {
    return WithField(p, param, [](const auto& field) { return static_cast<double>(field); });
}

// The parameter named `name` (an export's spelling); a name that is none
// ends the program (the caller's own table is wrong).
constexpr Param ParamNamed(std::string_view name) {
    for (const ParamInfo& info : kParams)
        if (info.name == name) return info.param;
    std::abort();
}

// What an output series holds: a currency's index (USD ... JPY, in currency
// order), or the pair's series, its base's, its quote's, or the energy.
enum class Output { USD, EUR, GBP, CHF, JPY, Pair, Base, Quote, Energy };

inline constexpr int kMaxOutputs = 5;

// The output an export's series parameter holds, by its name.
struct NamedOutput {
    std::string_view name;
    Output output;
};
inline constexpr NamedOutput kOutputNames[] = {
    {"usdIndex", Output::USD}, {"eurIndex", Output::EUR}, {"gbpIndex", Output::GBP}, {"chfIndex", Output::CHF},
    {"jpyIndex", Output::JPY}, {"pair", Output::Pair},    {"base", Output::Base},     {"quote", Output::Quote},
    {"energy", Output::Energy},
};

// What the library knows of a layer; the parameters and outputs are read
// from its export's entry in the export list.
struct LayerInfo {
    Layer layer;
    std::string_view exportName;         // the per-pair layer: the prefix of its ten exports' names
    std::string_view rollingExportName;  // its rolling export
    bool family;                         // ten exports, one per pair, named after the pair
    bool takesPair;                      // a pair is chosen (Param::Channel, or the family's member)
    int paramCount;
    std::array<Param, kParamCount> params;  // in the export's order
    int outputCount;
    std::array<Output, kMaxOutputs> outputs;  // in the export's order
    double failureBelow;  // a result below this, or NaN, means the outputs were not written

    std::span<const Param> ParamList() const { return {params.data(), static_cast<std::size_t>(paramCount)}; }
    constexpr bool Takes(Param param) const {
        for (int i = 0; i < paramCount; ++i)
            if (params[i] == param) return true;
        return takesPair && param == Param::Channel;
    }
};

namespace detail {

template <typename... Names>
consteval int CountOf(Names...) {
    return static_cast<int>(sizeof...(Names));
}

struct ExportParamNames {
    std::string_view name;
    int count;
    std::array<std::string_view, kestrova::kMaxExportParams> params;
};

#define KESTROVA_LAYER_EXPORT_ROW(fn, ...) ExportParamNames{#fn, CountOf(__VA_ARGS__), {__VA_ARGS__}},
inline constexpr ExportParamNames kExportParamNames[] = {KESTROVA_EXPORT_PARAMS(KESTROVA_LAYER_EXPORT_ROW)};
#undef KESTROVA_LAYER_EXPORT_ROW

struct FailureBound {
    std::string_view exportName;
    double below;
};
#define KESTROVA_FAILURE_ROW(fn, below, mqlName) FailureBound{#fn, below},
inline constexpr FailureBound kFailureBounds[] = {KESTROVA_FAILURE_BOUNDS(KESTROVA_FAILURE_ROW)};
#undef KESTROVA_FAILURE_ROW

// The layer as its export (for the family: its first member) declares it.
consteval LayerInfo MakeLayer(Layer layer, std::string_view exportName, std::string_view rollingExportName,
                              std::string_view memberExport) {
    LayerInfo info{layer, exportName, rollingExportName, memberExport != exportName, false, 0, {}, 0, {}, 0.0};
    // Found by index, not by pointer: gcc's UBSan instrumentation makes a
    // pointer test something a constant expression may not hold.
    std::size_t at = 0;
    while (at < std::size(kExportParamNames) && kExportParamNames[at].name != memberExport) ++at;
    if (at == std::size(kExportParamNames)) throw "a layer's export is not in the export list";
    const ExportParamNames& entry = kExportParamNames[at];
    for (int i = 0; i < entry.count; ++i) {
        const std::string_view name = entry.params[static_cast<std::size_t>(i)];
        for (const ParamInfo& p : kParams)
            if (p.name == name) info.params[static_cast<std::size_t>(info.paramCount++)] = p.param;
        for (const NamedOutput& o : kOutputNames)
            if (o.name == name) info.outputs[static_cast<std::size_t>(info.outputCount++)] = o.output;
    }
    info.takesPair = info.family;
    for (int i = 0; i < info.paramCount; ++i) info.takesPair = info.takesPair || info.params[i] == Param::Channel;
    bool bounded = false;
    for (const auto& f : kFailureBounds)
        if (f.exportName == memberExport) {
            info.failureBelow = f.below;
            bounded = true;
        }
    if (!bounded) throw "a layer's export has no failure rule";
    return info;
}

}  // namespace detail

inline constexpr std::array<LayerInfo, kLayerCount> kLayers = {{
    detail::MakeLayer(Layer::Raw, "GetRawClusterIndexes", "GetRollingRawClusterIndexes", "GetRawClusterIndexes"),
    detail::MakeLayer(Layer::ND, "GetNDClusterIndexes", "GetRollingNDClusterIndexes", "GetNDClusterIndexes"),
    detail::MakeLayer(Layer::Pair, "GetNormDiffIndexPair", "GetRollingNormDiffIndexPair", "GetNormDiffIndexPair"),
    detail::MakeLayer(Layer::PerPair, "GetNormDiffIndex", "GetRollingNormDiffIndexFamily", "GetNormDiffIndexEURUSD"),
    detail::MakeLayer(Layer::Signals, "GetNDIRHTSignals", "GetRollingNDIRHTSignals", "GetNDIRHTSignals"),
}};

constexpr const LayerInfo& Info(Layer layer) { return kLayers[static_cast<int>(layer)]; }

// The name of the export a layer calls: "GetNDClusterIndexes",
// "GetNormDiffIndexEURUSD" (the per-pair layer for channel 1).
inline std::string ExportName(Layer layer, int channel) {
    std::string name(Info(layer).exportName);
    if (Info(layer).family) name += kPairNames[static_cast<std::size_t>(channel - 1)];
    return name;
}

// Whether a layer's result means its outputs are not the layer's series:
// NaN, or a result below the layer's bound (the parameter table's failure
// rule: for the raw layer a cluster code, as its products of coefficients
// lie in [-1, 1]; for the layers above it any negative result, as they pass
// a lower layer's failure on without writing their outputs). The rolling
// exports leave NaN at the bars of such windows.
constexpr bool IsFailedResult(Layer layer, double result) {
    return result != result || result < Info(layer).failureBelow;
}

}  // namespace kestrova_layers
