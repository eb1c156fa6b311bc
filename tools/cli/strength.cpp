#include "strength.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <numeric>

#include <fmt/format.h>

#include "output.h"
#include "pairs.h"
#include "plot.h"
#include "run_support.h"
#include "text.h"

namespace kestrova_cli {
namespace {

// Earlier bars the table compares with: a week and a month of daily bars.
constexpr int kWeekBars = 5, kMonthBars = 21;

// A bar from -1 to +1 around a centre mark: "     ####|         ".
std::string Gauge(double v) {
    constexpr int kHalf = 12;
    // NaN and infinities count as 0 and leave the gauge empty. -0.33 * 12 rounds to -4, which puts
    // four marks directly left of the centre.
    const int n = static_cast<int>(std::lround(std::clamp(std::isfinite(v) ? v : 0.0, -1.0, 1.0) * kHalf));
    std::string left(kHalf, ' '), right(kHalf, ' ');
    for (int i = 0; i < -n; ++i) left[kHalf - 1 - i] = '#';
    for (int i = 0; i < n; ++i) right[i] = '#';
    return left + "|" + right;
}

// The pair of the strongest against the weakest currency as the market quotes
// it, with the way it moves when the two keep their ranks: "GBPJPY up" when the
// base currency is the strongest, "GBPJPY down" when it is the weakest.
std::string StrongestAgainstWeakest(int strongest, int weakest) {
    for (int p = 0; p < kPairCount; ++p) {
        const bool baseStrong = BaseCurrency(p) == kCurrencyNames[strongest] && QuoteCurrency(p) == kCurrencyNames[weakest];
        const bool quoteStrong = BaseCurrency(p) == kCurrencyNames[weakest] && QuoteCurrency(p) == kCurrencyNames[strongest];
        if (baseStrong || quoteStrong) return fmt::format("{} {}", kPairNames[p], baseStrong ? "up" : "down");
    }
    return "-";  // unreachable: every two currencies make one of the ten pairs
}

// A negative row stands for a bar before the history and shows as "-".
std::string Signed(const std::vector<double>& column, int row) {
    return row >= 0 ? fmt::format("{:+.3f}", column[row]) : std::string("-");
}

}  // namespace

int RunStrength(const CommandLine& command) {
    CheckOutputs(command);
    const PriceTable prices = LoadInput(command);
    const int count = command.request.params.count;
    const int lastBar = LastBarAtOrBefore(prices, command.to);
    if (lastBar + 1 < count) {
        throw InputError(fmt::format("{}: {} bars up to {}, fewer than --count {}", prices.source, lastBar + 1,
                                     command.to, count));
    }
    const Timestamp chartStart = prices.times[lastBar] - static_cast<Timestamp>(command.days) * kSecondsPerDay;
    const int chartBar = std::max(FirstBarAtOrAfter(prices, chartStart + 1), count - 1);
    const int firstBar = std::min(chartBar, lastBar - kMonthBars);

    LayerSpec nd = command.request;
    nd.layer = Layer::ND;
    LayerRun history = RunRolling(prices, nd, firstBar, lastBar, command);
    LayerSpec raw = nd;
    raw.layer = Layer::Raw;
    LayerRun level = RunRolling(prices, raw, lastBar, lastBar, command);
    for (const auto& [request, run] : {std::pair{&nd, &history}, std::pair{&raw, &level}}) {
        if (run->failure) {
            fmt::print(stderr, "kestrova: {}\n", FailureMessage(prices, *request, *run->failure));
            return kExitStatus;
        }
    }

    const SeriesTable& t = history.table;
    const int now = t.Rows() - 1;
    const auto rowBack = [&](int bars) { return now - bars >= 0 ? now - bars : -1; };
    std::vector<int> order(kCurrencyCount);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return t.columns[a][now] > t.columns[b][now]; });

    const TimeFormat format = ChooseTimeFormat(prices.times);
    fmt::memory_buffer table;
    const auto out = std::back_inserter(table);
    fmt::format_to(out, "Currency strength on {}, from {}\n", FormatTimestamp(prices.times[lastBar], format),
                   prices.source);
    fmt::format_to(out, "ND cluster indexes, each bar from its own {} bars ({})\n\n", count, ParameterText(nd));
    fmt::format_to(out, "  currency  momentum  {:>5} bars ago  {:>5} bars ago  level    -1 {:^23} +1\n", kWeekBars,
                   kMonthBars, "");
    for (const int c : order) {
        fmt::format_to(out, "  {:<8}  {:>8}  {:>14}  {:>14}  {:5.3f}  {}\n", kCurrencyNames[c],
                       Signed(t.columns[c], now), Signed(t.columns[c], rowBack(kWeekBars)),
                       Signed(t.columns[c], rowBack(kMonthBars)), level.table.columns[c][0],
                       Gauge(t.columns[c][now]));
    }
    fmt::format_to(out, "\n  strongest against weakest: {}\n", StrongestAgainstWeakest(order.front(), order.back()));
    fmt::format_to(out, "\nmomentum: the ND index, -1 ... +1: how fast the currency's cluster index rises (+) or "
                        "falls (-) at this bar, against its fastest move in the window; the rank follows it (equal values keep "
                        "the order USD, EUR, GBP, CHF, JPY)\n"
                        "level: the raw cluster index at this bar against its largest value in the window (1: the "
                        "strongest in the window)\n");
    PrintOut({table.data(), table.size()});
    if (command.plot.empty()) return kExitOk;
    // The table is shown before the chart is drawn, whatever becomes of it.
    if (std::fflush(stdout) != 0) throw OutputError(fmt::format("{}: cannot write: {}", kStandardOutput, std::strerror(errno)));

    SeriesTable chart;
    chart.names = t.names;
    const int skip = t.Rows() - (lastBar - chartBar + 1);
    chart.times.assign(t.times.begin() + skip, t.times.end());
    for (const auto& column : t.columns) chart.columns.emplace_back(column.begin() + skip, column.end());
    const ChartText text{fmt::format("Currency ND indexes, rolling history to {} (GetNDClusterIndexes)",
                                     FormatTimestamp(prices.times[lastBar], format)),
                         fmt::format("{}; {}", ParameterText(nd), prices.source), "ND index (momentum)"};
    try {
        PlotChart(LayoutChart(chart, text, command.chart, {}, std::nullopt), command.plot);
    } catch (const OutputError& e) {
        fmt::print(stderr, "kestrova: chart not written: {}\n", Printable(e.what()));
        return kExitOutput;
    }
    PrintOut(fmt::format("\nchart: {} (the five ND indexes from {} to {})\n",
                         std::filesystem::absolute(command.plot).string(), FormatTimestamp(chart.times.front(), format),
                         FormatTimestamp(chart.times.back(), format)));
    return kExitOk;
}

}  // namespace kestrova_cli
