/*
 * Carries a command from its options to computed rows: output paths are checked first, then prices
 * are loaded, times become bar indexes, and the rolling history runs over those indexes. Bad input
 * leaves as an exception, while a failing layer call comes back inside the LayerRun for the caller
 * to test.
 */
#include "run_support.h"

#include <algorithm>

#include <fmt/format.h>

#include "atomic_file.h"
#include "plot.h"
#include "progress.h"
#include "status.h"

namespace kestrova_cli {

void CheckOutputs(const CommandLine& command) {
    // Neither an empty name nor "-" is a path to check.
    if (!command.output.empty() && command.output != "-") AtomicFile::CheckWritable(command.output);
    if (!command.plot.empty()) CheckChartPath(command.plot);
}

PriceTable LoadInput(const CommandLine& command) {
    std::string note;
    PriceTable prices = LoadPrices(command.input, note);
    if (!command.quiet) fmt::print(stderr, "{}\n", note);
    // Tested apart from the count, because a count below 1 skips the next check and would let an
    // empty table through.
    if (prices.Bars() == 0) throw InputError(fmt::format("{}: no bars: expected one row per bar", prices.source));
    const int count = command.request.params.count;
    if (count >= 1 && prices.Bars() < count) {
        throw InputError(fmt::format("{}: {} bars, fewer than --count {}: expected at least {} bars", prices.source,
                                     prices.Bars(), count, count));
    }
    return prices;
}

int LastBarAtOrBefore(const PriceTable& prices, const std::string& time) {
    if (time.empty()) return prices.Bars() - 1;
    Timestamp limit = *ParseTimestamp(time);
    // Ten characters are a date alone, so the limit moves to the last second of that day and its
    // intraday bars are included.
    if (time.size() == 10) limit += kSecondsPerDay - 1;
    // Finds the first bar after the limit; the one before it is the answer. With bars on days 1, 2
    // and 3 and a limit on day 2, `it` is at index 2 and the result is 1.
    const auto it = std::upper_bound(prices.times.begin(), prices.times.end(), limit);
    if (it == prices.times.begin()) {
        throw InputError(fmt::format("{}: no bar at or before {}", prices.source, time));
    }
    return static_cast<int>(it - prices.times.begin()) - 1;
}

int FirstBarAtOrAfter(const PriceTable& prices, Timestamp time) {
    const auto it = std::lower_bound(prices.times.begin(), prices.times.end(), time);
    return static_cast<int>(it - prices.times.begin());
}

int FirstBarAtOrAfter(const PriceTable& prices, const std::string& time) {
    return time.empty() ? 0 : FirstBarAtOrAfter(prices, *ParseTimestamp(time));
}

LayerRun RunRolling(const PriceTable& prices, const LayerSpec& request, int firstBar, int lastBar,
                    const CommandLine& command) {
    // Destroyed on return, which clears the line before the caller prints anything.
    ProgressBar bar(fmt::format("{} rolling history", ExportName(request)), !command.quiet);
    // Without a bar to draw the history runs in one call, on the library's
    // thread policy alone.
    if (command.quiet || !ProgressBar::Visible()) return RollingHistory(prices, request, firstBar, lastBar, command.threads, {});
    return RollingHistory(prices, request, firstBar, lastBar, command.threads,
                          [&bar](int done, int total) { bar.Update(done, total); });
}

}  // namespace kestrova_cli
