// The tool's view of the cluster layers: the library's layer table (what
// each takes and writes) and what only the tool shows of a layer (its
// command, titles, axis label and column order); one layer with its
// parameters, its columns, titles and the call.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "layers/cluster_layers.h"

namespace kestrova_cli {

using kestrova_layers::Layer;
using kestrova_layers::Output;
using kestrova_layers::Param;
using LayerParams = kestrova_layers::Params;

// What the tool shows of a layer.
struct ToolLayer {
    Layer layer;
    std::string_view command;  // the tool's command
    // The order in which the tool writes the outputs (indexes into the
    // layer's outputs): the pair first wherever there is one.
    std::array<int, kestrova_layers::kMaxOutputs> columns;
    std::string_view title;        // "{pair}" stands for the pair's name
    std::string_view yLabel;       // what the values are, for a chart's axis
    std::string_view description;  // one sentence for the tool's help
};

inline constexpr std::array<ToolLayer, kestrova_layers::kLayerCount> kToolLayers = {{
    {Layer::Raw, "raw", {0, 1, 2, 3, 4}, "Raw cluster indexes", "raw cluster index",
     "Raw cluster indexes of USD, EUR, GBP, CHF, JPY"},
    {Layer::ND, "nd", {0, 1, 2, 3, 4}, "ND cluster indexes", "ND index",
     "Normalised differential (ND) indexes of the five currencies"},
    {Layer::Pair, "pair", {0, 1, 2, 3}, "{pair} differential index", "differential index",
     "A pair's differential index, its two currencies' ND indexes and the energy (mean square of the five ND "
     "indexes)"},
    {Layer::PerPair, "family", {2, 0, 1}, "{pair} differentials (per-pair export)", "differential index",
     "A pair's differential with its two currencies' differentials from the per-pair export, which takes no shift"},
    {Layer::Signals, "signals", {0, 1, 2}, "{pair} IRHT signals", "signal",
     "Bounded signals of a pair and its two currencies: tanh of the energy-weighted ND values through "
     "v / (v^2 + softening)"},
}};

constexpr const ToolLayer& ToolInfo(Layer layer) { return kToolLayers[static_cast<std::size_t>(layer)]; }

// The column name of an output for the pair of `channel`: "USD", "EURUSD",
// "EUR" (base), "USD" (quote), "energy".
std::string OutputName(Output output, int channel);

struct LayerSpec {
    Layer layer = Layer::ND;
    LayerParams params;  // params.channel is the pair of the pair layers

    const kestrova_layers::LayerInfo& Info() const { return kestrova_layers::Info(layer); }
    const ToolLayer& Tool() const { return ToolInfo(layer); }
    int Pair() const { return params.channel - 1; }
};

// Number and names of the series a layer writes, in the tool's column order:
// the five currencies USD ... JPY, or pair, base, quote (and energy for the
// pair layer), named "EURUSD", "EUR", "USD", "energy".
int SeriesCount(const LayerSpec& request);
std::vector<std::string> SeriesNames(const LayerSpec& request);

// The export's name ("GetNDClusterIndexes", "GetNormDiffIndexEURUSD").
std::string ExportName(const LayerSpec& request);
// A short title ("ND cluster indexes", "EURUSD IRHT signals").
std::string LayerTitle(const LayerSpec& request);
// The parameters the layer takes but the pair, as "count 100, mode 1, width 0, ...".
std::string ParameterText(const LayerSpec& request);

// Calls the layer's export on `pairs` (ten series of params.count elements,
// smoothed in place) and writes SeriesCount(request) series into `outputs`,
// in the tool's column order. Returns the export's result.
double CallLayer(const LayerSpec& request, double* const* pairs, double* const* outputs);

// Calls the layer's rolling export over `bars` bars of the ten price series
// (only read), computing from bar `first` on with up to `threads` threads;
// `outputs` are SeriesCount(request) series of `bars` elements in the tool's
// column order. Returns the export's result.
double CallRollingLayer(const LayerSpec& request, int bars, int first, int threads, double* const* pairs,
                        double* const* outputs);

// Whether a result means the outputs are not the layer's series (see
// kestrova_layers::IsFailedResult).
bool IsFailure(const LayerSpec& request, double result);

}  // namespace kestrova_cli
