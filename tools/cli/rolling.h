// Runs a layer over windows of the price table: the rolling history (one
// window per bar, keeping the window's last values) and the single window.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "layers.h"
#include "price_table.h"
#include "series_table.h"

namespace kestrova_cli {

// A layer call whose result was a failure, and the bar its window ended on.
struct LayerFailure {
    int bar;
    double result;
};

struct LayerRun {
    SeriesTable table;
    std::optional<LayerFailure> failure;  // the earliest failing window; the table is then empty
};

// Called now and then from the calling thread with the windows done so far;
// with one the history is computed in pieces.
using ProgressFn = std::function<void(int done, int total)>;

// For every bar b of [firstBar, lastBar] (b >= count - 1): the layer over bars
// b - count + 1 ... b on fresh copies of the prices, keeping the values of the
// window's last bar, so row b holds what the layer showed at bar b without
// looking ahead. Computed by the library's rolling export with up to
// `threads` threads, so the output is the same for any number of threads
// and the same as the terminal indicators'.
LayerRun RollingHistory(const PriceTable& prices, const LayerSpec& request, int firstBar, int lastBar, int threads,
                        const ProgressFn& progress);

// One call over the count bars ending at `lastBar`: all count values of
// every series, as the layer returns them on that bar.
LayerRun SingleWindow(const PriceTable& prices, const LayerSpec& request, int lastBar);

// "GetNDClusterIndexes on the 100 bars ending 2024-03-01: status -3: ..."
std::string FailureMessage(const PriceTable& prices, const LayerSpec& request, const LayerFailure& failure);

}  // namespace kestrova_cli
