// The library's cluster layers as the tool calls them: which export, with
// which parameters, and the names of the series each one writes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrova_cli {

enum class Layer {
    Raw,      // GetRawClusterIndexes: the five currency indexes
    ND,       // GetNDClusterIndexes: their normalised differentials
    Pair,     // GetNormDiffIndexPair: a pair's differential, its two currencies, the energy
    Family,   // GetNormDiffIndexEURUSD ... CHFJPY: the per-pair export of one pair
    Signals,  // GetNDIRHTSignals: the pair's and its currencies' bounded signals
};

// Every parameter of the cluster exports; each layer passes those it takes.
struct LayerParams {
    int count = 100;
    int mode = 1;
    double width = 0.0;
    double damping = 1.0;
    double shift = 0.0;
    double scale = 1.0;
    double softening = 0.1;
};

struct LayerSpec {
    Layer layer = Layer::ND;
    int pair = 0;  // pair index for the pair layers (channel - 1)
    LayerParams params;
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
// The parameters the layer takes, as "count 100, mode 1, width 0, ...".
std::string ParameterText(const LayerSpec& request);

// Calls the layer's export on `pairs` (ten series of params.count elements,
// smoothed in place) and writes SeriesCount(request) series into `outputs`.
// Returns the export's result.
double CallLayer(const LayerSpec& request, double* const* pairs, double* const* outputs);

// Whether a result means the outputs are not the layer's series: a status
// code, a NaN, and for the layers above the raw one any negative value (they
// pass a negative result of a lower layer on without writing their outputs).
bool IsFailure(const LayerSpec& request, double result);

}  // namespace kestrova_cli
