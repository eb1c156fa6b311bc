// The tool's view of the cluster layers, read from the layer table: one
// layer with its parameters, its columns, titles and the call.
#pragma once

#include <string>
#include <vector>

#include "layers/cluster_layers.h"

namespace kestrova_cli {

using kestrova_layers::Layer;
using kestrova_layers::Param;
using LayerParams = kestrova_layers::Params;

struct LayerSpec {
    Layer layer = Layer::ND;
    LayerParams params;  // params.channel is the pair of the pair layers

    const kestrova_layers::LayerInfo& Info() const { return kestrova_layers::Info(layer); }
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
