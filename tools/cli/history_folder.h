// Reader of a folder of terminal history exports: one CSV per symbol with
// lines YYYY.MM.DD,HH:MM,open,high,low,close,volume, aligned on the bar times
// all ten pairs have.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "price_table.h"

namespace kestrova_cli {

enum class PriceField { Close, Open, High, Low, Typical };

// "close", "open", "high", "low", "typical" (the mean of high, low and close).
PriceField ParsePriceField(std::string_view name);
std::string_view PriceFieldName(PriceField field);

// One symbol's bars as read from its file.
struct SymbolSeries {
    std::string file;
    std::vector<Timestamp> times;
    std::vector<double> prices;
};

// Reads one export. A first line that does not start with a digit is taken as
// a header and skipped. Throws InputError naming file, line and column.
SymbolSeries ReadHistoryFile(std::string_view text, const std::string& file, PriceField field);

// The pair whose name appears in a file name, in any case and with any broker
// suffix or timeframe ("EURUSDm.csv", "eurusd.pro_H1.csv"); -1 for none.
int PairOfFileName(std::string_view fileName);

// What the alignment kept and dropped, for the message to the user.
struct AlignmentReport {
    std::array<int, kPairCount> dropped{};  // bars of each file missing from some other file
    int common = 0;
};

// Keeps the bar times present in all ten series.
PriceTable AlignSeries(const std::array<SymbolSeries, kPairCount>& series, AlignmentReport& report);

// Reads every *.csv of `folder` (not its subfolders) whose name carries a pair
// name, and aligns them. Throws InputError for a missing pair, a pair found in
// two files or a file name with two pairs, and for bad lines.
PriceTable ReadHistoryFolder(const std::string& folder, PriceField field, AlignmentReport& report);

}  // namespace kestrova_cli
