#include "layer_command.h"

#include <fmt/format.h>

#include "atomic_file.h"
#include "csv_writer.h"
#include "plot.h"
#include "run_support.h"

namespace kestrova_cli {
namespace {

// The chart shows the pair and its two currencies; the energy stays in the CSV.
SeriesTable ChartSeries(const SeriesTable& table) {
    SeriesTable chart = table;
    if (chart.names.size() == 4) {
        chart.names.pop_back();
        chart.columns.pop_back();
    }
    return chart;
}

}  // namespace

int RunLayerCommand(const CommandLine& command) {
    const LayerSpec& request = command.request;
    CheckOutputs(command);
    const PriceTable prices = LoadInput(command);
    const int lastBar = LastBarAtOrBefore(prices, command.to);
    LayerRun run;
    std::string kind;
    if (command.window) {
        if (lastBar + 1 < request.params.count) {
            throw InputError(fmt::format("{}: {} bars up to {}, fewer than --count {}", prices.source, lastBar + 1,
                                         command.to, request.params.count));
        }
        run = SingleWindow(prices, request, lastBar);
        kind = "one window";
    } else {
        int firstBar = std::max(FirstBarAtOrAfter(prices, command.from), request.params.count - 1);
        if (command.last > 0) firstBar = std::max(firstBar, lastBar - command.last + 1);
        if (firstBar > lastBar) {
            throw InputError(fmt::format("{}: no bar in the requested range ends a full window of {} bars",
                                         prices.source, request.params.count));
        }
        run = RunRolling(prices, request, firstBar, lastBar, command);
        kind = "rolling history";
    }
    if (run.failure) {
        fmt::print(stderr, "kestrova: {}\n", FailureMessage(prices, request, *run.failure));
        return kExitStatus;
    }
    if (!command.plot.empty()) {
        const ChartText text{fmt::format("{}, {} ({})", LayerTitle(request), kind, ExportName(request)),
                             fmt::format("{}; {}", ParameterText(request), prices.source), std::string(request.Info().yLabel)};
        PlotChart(ChartSeries(run.table), text, command.plot);
        if (!command.quiet) fmt::print(stderr, "chart: {}\n", command.plot);
    }
    WriteCsvFile(run.table, command.output);
    return kExitOk;
}

}  // namespace kestrova_cli
