#include "input.h"

#include <fmt/format.h>

#include "builtin_prices.h"
#include "history_folder.h"
#include "wide_csv.h"

namespace kestrova_cli {

std::string DescribeSpan(const PriceTable& table) {
    if (table.times.empty()) return "no bars";
    const TimeFormat format = ChooseTimeFormat(table.times);
    return fmt::format("{} bars, {} to {}", table.Bars(), FormatTimestamp(table.times.front(), format),
                       FormatTimestamp(table.times.back(), format));
}

PriceTable LoadPrices(const InputOptions& options, std::string& note) {
    AlignmentReport report;
    if (!options.history.empty()) {
        PriceTable table =
            ReadHistoryFolder(options.history, {options.price, options.period, options.invalid}, report);
        const std::string dropped = DescribeDropped(report, ChooseTimeFormat(table.times));
        note = fmt::format("{}: {} common to all ten pairs{}{}", table.source, DescribeSpan(table),
                           report.dropped == 0 ? "; " : "\n", dropped);
        return table;
    }
    LineSource lines = options.csvText  ? LineSource(*options.csvText, options.csv)
                       : options.csv.empty() ? LineSource(BuiltinPrices(), std::string(kBuiltinPricesName))
                                             : LineSource::Open(options.csv);
    PriceTable table = ReadWideCsv(lines, options.invalid, report);
    note = fmt::format("{}: {}", table.source, DescribeSpan(table));
    if (report.dropped > 0) {
        note += '\n';
        note += DescribeDropped(report, ChooseTimeFormat(table.times));
    }
    return table;
}

}  // namespace kestrova_cli
