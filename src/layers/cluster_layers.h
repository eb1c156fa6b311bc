// The cluster layers as data: for each layer its command name, its export
// (the per-pair layer: one of ten), the parameters it takes in the export's
// order with their defaults, and its outputs in the export's order with
// their column names. The tool, the tests, the benchmarks and the bindings
// read what a layer takes and writes from here and call it through
// CallLayer. Depends only on the public header, so that code linked with the
// DLL alone can use it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "abi/parameters.h"
#include "kestrova.h"

namespace kestrova_layers {

inline constexpr int kPairCount = 10;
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

// What an output series holds: a currency's index (USD ... JPY, in currency
// order), or the pair's series, its base's, its quote's, or the energy.
enum class Output { USD, EUR, GBP, CHF, JPY, Pair, Base, Quote, Energy };

inline constexpr int kMaxOutputs = 5;

struct LayerInfo {
    Layer layer;
    std::string_view command;     // the tool's command
    std::string_view exportName;  // the per-pair layer: the prefix of its ten exports' names
    bool takesPair;               // a pair is chosen (Param::Channel)
    int paramCount;
    std::array<Param, kParamCount> params;  // in the export's order
    int outputCount;
    std::array<Output, kMaxOutputs> outputs;  // in the export's order
    // The order in which the tool writes the outputs (indexes into
    // `outputs`): the pair first wherever there is one.
    std::array<int, kMaxOutputs> columns;
    std::string_view title;        // "{pair}" stands for the pair's name
    std::string_view yLabel;       // what the values are, for a chart's axis
    std::string_view description;  // one sentence for the tool's help

    std::span<const Param> ParamList() const { return {params.data(), static_cast<std::size_t>(paramCount)}; }
    constexpr bool Takes(Param param) const {
        for (int i = 0; i < paramCount; ++i)
            if (params[i] == param) return true;
        return takesPair && param == Param::Channel;
    }
};

inline constexpr std::array<LayerInfo, kLayerCount> kLayers = {{
    {Layer::Raw, "raw", "GetRawClusterIndexes", false,
     4, {Param::Count, Param::Mode, Param::Width, Param::Damping},
     5, {Output::USD, Output::EUR, Output::GBP, Output::CHF, Output::JPY}, {0, 1, 2, 3, 4},
     "Raw cluster indexes", "raw cluster index",
     "Raw cluster indexes of USD, EUR, GBP, CHF, JPY"},
    {Layer::ND, "nd", "GetNDClusterIndexes", false,
     6, {Param::Count, Param::Mode, Param::Width, Param::Damping, Param::Shift, Param::Scale},
     5, {Output::USD, Output::EUR, Output::GBP, Output::CHF, Output::JPY}, {0, 1, 2, 3, 4},
     "ND cluster indexes", "ND index",
     "Normalised differential (ND) indexes of the five currencies"},
    {Layer::Pair, "pair", "GetNormDiffIndexPair", true,
     7, {Param::Channel, Param::Count, Param::Mode, Param::Width, Param::Damping, Param::Shift, Param::Scale},
     4, {Output::Pair, Output::Base, Output::Quote, Output::Energy}, {0, 1, 2, 3},
     "{pair} differential index", "differential index",
     "A pair's differential index, its two currencies' ND indexes and the energy (mean square of the five ND "
     "indexes)"},
    {Layer::PerPair, "family", "GetNormDiffIndex", true,
     5, {Param::Count, Param::Mode, Param::Width, Param::Damping, Param::Scale},
     3, {Output::Base, Output::Quote, Output::Pair}, {2, 0, 1},
     "{pair} differentials (per-pair export)", "differential index",
     "A pair's differential with its two currencies' differentials from the per-pair export, which takes no shift"},
    {Layer::Signals, "signals", "GetNDIRHTSignals", true,
     8, {Param::Channel, Param::Count, Param::Mode, Param::Width, Param::Damping, Param::Shift, Param::Scale,
         Param::Softening},
     3, {Output::Pair, Output::Base, Output::Quote}, {0, 1, 2},
     "{pair} IRHT signals", "signal",
     "Bounded signals of a pair and its two currencies: tanh of the energy-weighted ND values through "
     "v / (v^2 + softening)"},
}};

constexpr const LayerInfo& Info(Layer layer) { return kLayers[static_cast<int>(layer)]; }

// The column name of an output for the pair of `channel`: "USD", "EURUSD",
// "EUR" (base), "USD" (quote), "energy".
inline std::string OutputName(Output output, int channel) {
    const int pair = channel - 1;
    switch (output) {
    case Output::Pair: return std::string(kPairNames[pair]);
    case Output::Base: return std::string(BaseCurrency(pair));
    case Output::Quote: return std::string(QuoteCurrency(pair));
    case Output::Energy: return "energy";
    default: break;
    }
    return std::string(kCurrencyNames[static_cast<int>(output)]);
}

// The ten per-pair exports, in pair order.
using PerPairFunction = double(KESTROVA_CALL*)(std::int32_t, std::int32_t, double, double, double, double*,
                                               double*, double*, double*, double*, double*, double*, double*,
                                               double*, double*, double*, double*, double*);
inline const std::array<PerPairFunction, kPairCount> kPerPairExports = {
    GetNormDiffIndexEURUSD, GetNormDiffIndexGBPUSD, GetNormDiffIndexUSDCHF, GetNormDiffIndexUSDJPY,
    GetNormDiffIndexEURGBP, GetNormDiffIndexEURCHF, GetNormDiffIndexEURJPY, GetNormDiffIndexGBPCHF,
    GetNormDiffIndexGBPJPY, GetNormDiffIndexCHFJPY};

// The name of the export a layer calls: "GetNDClusterIndexes",
// "GetNormDiffIndexEURUSD" (the per-pair layer for channel 1).
inline std::string ExportName(Layer layer, int channel) {
    std::string name(Info(layer).exportName);
    if (layer == Layer::PerPair) name += kPairNames[channel - 1];
    return name;
}

// Calls the layer's export with the parameters it takes: `pairs` are the ten
// pair series (count elements each, smoothed in place), `outputs` the
// layer's outputs in the export's order. The per-pair layer needs a channel
// of 1 ... 10 (it picks the export); the others pass theirs to the library,
// which checks it. Returns the export's result.
inline double CallLayer(Layer layer, const Params& p, double* const* in, double* const* out) {
    switch (layer) {
    case Layer::Raw:
        return GetRawClusterIndexes(p.count, p.mode, p.width, p.damping, in[0], in[1], in[2], in[3], in[4], in[5],
                                    in[6], in[7], in[8], in[9], out[0], out[1], out[2], out[3], out[4]);
    case Layer::ND:
        return GetNDClusterIndexes(p.count, p.mode, p.width, p.damping, p.shift, p.scale, in[0], in[1], in[2], in[3],
                                   in[4], in[5], in[6], in[7], in[8], in[9], out[0], out[1], out[2], out[3], out[4]);
    case Layer::Pair:
        return GetNormDiffIndexPair(p.channel, p.count, p.mode, p.width, p.damping, p.shift, p.scale, in[0], in[1],
                                    in[2], in[3], in[4], in[5], in[6], in[7], in[8], in[9], out[0], out[1], out[2],
                                    out[3]);
    case Layer::PerPair:
        return kPerPairExports[static_cast<std::size_t>(p.channel - 1)](
            p.count, p.mode, p.width, p.damping, p.scale, in[0], in[1], in[2], in[3], in[4], in[5], in[6], in[7],
            in[8], in[9], out[0], out[1], out[2]);
    case Layer::Signals: break;
    }
    return GetNDIRHTSignals(p.channel, p.count, p.mode, p.width, p.damping, p.shift, p.scale, p.softening, in[0],
                            in[1], in[2], in[3], in[4], in[5], in[6], in[7], in[8], in[9], out[0], out[1], out[2]);
}


// Whether a layer's result means its outputs are not the layer's series: for
// the raw layer a cluster code (its products of coefficients lie in
// [-1, 1]) or NaN, for the layers above it any negative result or NaN (they
// pass a lower layer's failure on without writing their outputs). The
// rolling exports leave NaN at the bars of such windows.
inline bool IsFailedResult(Layer layer, double result) {
    if (result != result) return true;
    return layer == Layer::Raw ? result < -1.0 : result < 0.0;
}

// Calls the layer's rolling export (GetRollingNDClusterIndexes, ...) over
// `bars` bars: `pairs` are the ten price series (read only), `outputs` the
// layer's outputs in its export's order, `bars` elements each. The per-pair
// layer passes its channel to GetRollingNormDiffIndexFamily. Returns the
// export's result.
inline double CallRollingLayer(Layer layer, const Params& p, std::int32_t bars, std::int32_t first,
                               std::int32_t threads, double* const* in, double* const* out) {
    switch (layer) {
    case Layer::Raw:
        return GetRollingRawClusterIndexes(bars, first, threads, p.count, p.mode, p.width, p.damping, in[0], in[1],
                                           in[2], in[3], in[4], in[5], in[6], in[7], in[8], in[9], out[0], out[1],
                                           out[2], out[3], out[4]);
    case Layer::ND:
        return GetRollingNDClusterIndexes(bars, first, threads, p.count, p.mode, p.width, p.damping, p.shift, p.scale,
                                          in[0], in[1], in[2], in[3], in[4], in[5], in[6], in[7], in[8], in[9],
                                          out[0], out[1], out[2], out[3], out[4]);
    case Layer::Pair:
        return GetRollingNormDiffIndexPair(bars, first, threads, p.channel, p.count, p.mode, p.width, p.damping,
                                           p.shift, p.scale, in[0], in[1], in[2], in[3], in[4], in[5], in[6], in[7],
                                           in[8], in[9], out[0], out[1], out[2], out[3]);
    case Layer::PerPair:
        return GetRollingNormDiffIndexFamily(bars, first, threads, p.channel, p.count, p.mode, p.width, p.damping,
                                             p.scale, in[0], in[1], in[2], in[3], in[4], in[5], in[6], in[7], in[8],
                                             in[9], out[0], out[1], out[2]);
    case Layer::Signals: break;
    }
    return GetRollingNDIRHTSignals(bars, first, threads, p.channel, p.count, p.mode, p.width, p.damping, p.shift,
                                   p.scale, p.softening, in[0], in[1], in[2], in[3], in[4], in[5], in[6], in[7], in[8],
                                   in[9], out[0], out[1], out[2]);
}

}  // namespace kestrova_layers
