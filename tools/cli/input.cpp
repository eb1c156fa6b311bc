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
    if (!options.history.empty()) {
        AlignmentReport report;
        PriceTable table = ReadHistoryFolder(options.history, {options.price, options.period}, report);
        const std::string dropped = DescribeDropped(report, ChooseTimeFormat(table.times));
        note = fmt::format("{}: {} common to all ten pairs{}{}", table.source, DescribeSpan(table),
                           report.dropped == 0 ? "; " : "\n", dropped);
        return table;
    }
    PriceTable table = options.csv.empty() ? ReadWideCsv(BuiltinPrices(), std::string(kBuiltinPricesName))
                                           : ReadWideCsv(ReadWholeFile(options.csv), options.csv);
    note = fmt::format("{}: {}", table.source, DescribeSpan(table));
    return table;
}

}  // namespace kestrova_cli
