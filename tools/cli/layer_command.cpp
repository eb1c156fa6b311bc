#include "layer_command.h"

#include <fmt/format.h>

#include "atomic_file.h"
#include "csv_writer.h"
#include "plot.h"
#include "run_support.h"

namespace kestrova_cli {
namespace {

// The pair's prices on the chart's bars, for the panel above its index.
ChartPanel PricePanel(const PriceTable& prices, const SeriesTable& table, int pair) {
    ChartLine line{std::string(kPairNames[pair]), {}, 0};
    std::size_t bar = 0;
    // `bar` carries over from row to row, so both time lists must ascend. With input bars at times
    // 1, 2, 3, 4 and rows at 3 and 4, it stops at indexes 2 and 3.
    for (const Timestamp t : table.times) {
        while (prices.times[bar] < t) ++bar;  // every row's time is a bar time of the input
        line.values.push_back(prices.prices[pair][bar]);
    }
    return {fmt::format("{} price", kPairNames[pair]), {std::move(line)}, 1};
}

// Why no bar of --from ... --to ends a full window: the range lies after the
// data, or ends before the first bar with COUNT bars behind it.
std::string EmptyRange(const PriceTable& prices, const CommandLine& command, int lastBar) {
    const TimeFormat format = ChooseTimeFormat(prices.times);
    const int count = command.request.params.count;
    if (!command.from.empty() && FirstBarAtOrAfter(prices, command.from) > lastBar) {
        return fmt::format("{}: --from {} is after the last bar{}, {}: expected a --from at or before it",
                           prices.source, command.from, command.to.empty() ? "" : " up to --to",
                           FormatTimestamp(prices.times[lastBar], format));
    }
    return fmt::format("{}: the first bar with a full window of {} bars is {}, after --to {}: expected --to at or "
                       "after it",
                       prices.source, count, FormatTimestamp(prices.times[count - 1], format), command.to);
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
        if (firstBar > lastBar) throw InputError(EmptyRange(prices, command, lastBar));
        run = RunRolling(prices, request, firstBar, lastBar, command);
        kind = "rolling history";
    }
    if (run.failure) {
        fmt::print(stderr, "kestrova: {}\n", FailureMessage(prices, request, *run.failure));
        return kExitStatus;
    }
    if (!command.plot.empty()) {
        const ChartText text{fmt::format("{}, {} ({})", LayerTitle(request), kind, ExportName(request)),
                             fmt::format("{}; {}", ParameterText(request), prices.source),
                             std::string(request.Tool().yLabel)};
        // The energy stays in the CSV unless asked for.
        std::vector<std::string> defaults = run.table.names;
        std::erase(defaults, "energy");
        std::optional<ChartPanel> price;
        if (request.Info().takesPair) price = PricePanel(prices, run.table, request.Pair());
        PlotChart(LayoutChart(run.table, text, command.chart, defaults, std::move(price)), command.plot);
        if (!command.quiet) fmt::print(stderr, "chart: {}\n", command.plot);
    }
    WriteCsvFile(run.table, command.output);
    return kExitOk;
}

}  // namespace kestrova_cli
