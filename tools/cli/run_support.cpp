#include "run_support.h"

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "atomic_file.h"
#include "history_folder.h"
#include "plot.h"
#include "progress.h"
#include "status.h"

namespace kestrova_cli {

namespace {

// The files the input options read: the CSV, or the files of a history
// folder whose names carry a pair.
std::vector<std::pair<std::string, std::string>> InputFiles(const InputOptions& input) {
    std::vector<std::pair<std::string, std::string>> files;
    if (!input.csv.empty() && input.csv != "-") files.emplace_back("--csv", input.csv);
    if (input.history.empty()) return files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(input.history, error)) {
        if (PairInName(entry.path().filename().string()) >= 0) files.emplace_back("--history", entry.path().string());
    }
    return files;
}

bool WrittenInPlace(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

// An output that would replace an input, or two outputs on one file: refused
// before any work, since one of them would be lost.
void CheckOutputsApart(const CommandLine& command) {
    std::vector<std::pair<std::string, std::string>> outputs;
    if (!command.output.empty() && command.output != "-") outputs.emplace_back("-o", command.output);
    if (!command.plot.empty()) outputs.emplace_back("--plot", command.plot);
    std::erase_if(outputs, [](const auto& output) { return WrittenInPlace(output.second); });
    if (outputs.size() == 2 && SameFile(outputs[0].second, outputs[1].second)) {
        throw OutputError(fmt::format("{} {} and {} {} are one file: expected a file for each", outputs[0].first,
                                      outputs[0].second, outputs[1].first, outputs[1].second));
    }
    for (const auto& [option, path] : outputs) {
        for (const auto& [inputOption, input] : InputFiles(command.input)) {
            if (!SameFile(path, input)) continue;
            throw OutputError(fmt::format("{} {} is an input ({} {}): expected an output file that is not read",
                                          option, path, inputOption, input));
        }
    }
}

}  // namespace

void CheckOutputs(const CommandLine& command) {
    CheckOutputsApart(command);
    if (!command.output.empty() && command.output != "-") AtomicFile::CheckWritable(command.output);
    if (command.plot.empty()) return;
    // The strength table comes first whatever becomes of its chart.
    if (command.command == Command::Strength) CheckChartFormat(command.plot);
    else CheckChartPath(command.plot);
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
