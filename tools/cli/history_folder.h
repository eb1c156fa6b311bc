// Reader of a folder of terminal history: one file per symbol, an export
// (CSV lines YYYY.MM.DD,HH:MM,open,high,low,close,volume) or the terminal's
// own history file (.hst, hst_file.h), aligned on the bar times all ten
// pairs have.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bar_prices.h"
#include "line_source.h"
#include "period.h"
#include "price_table.h"

namespace kestrova_cli {

enum class PriceField { Close, Open, High, Low, Typical };

// The names of the prices of a bar: "close", "open", "high", "low",
// "typical" (the mean of high, low and close).
inline constexpr std::array<std::pair<std::string_view, PriceField>, 5> kPriceFields = {{
    {"close", PriceField::Close},
    {"open", PriceField::Open},
    {"high", PriceField::High},
    {"low", PriceField::Low},
    {"typical", PriceField::Typical},
}};
std::string_view PriceFieldName(PriceField field);

// One symbol's bars as read from its file.
struct SymbolSeries {
    std::string file;
    std::vector<Timestamp> times;
    std::vector<double> prices;
    std::vector<Timestamp> invalid;  // bars left out for a price that cannot be used
};

// How strictly an export is read.
struct ExportRules {
    InvalidPrices invalid = InvalidPrices::Refuse;
    // Lines must fit the format: at most the seven fields, a volume that is a
    // number, an open and a close within [low, high]. Without it only what the
    // prices need is checked (the simulated terminal shows such bars).
    bool strict = true;
};

// Reads one export. A first line that does not start with a digit is taken as
// a header and skipped. Throws InputError naming file, line and column.
SymbolSeries ReadHistoryFile(LineSource& lines, PriceField field, const ExportRules& rules = {});
SymbolSeries ReadHistoryFile(std::string_view text, const std::string& file, PriceField field,
                             const ExportRules& rules = {});

// The pair whose name appears in a symbol or file name, in any case and with
// any broker prefix, suffix or timeframe ("EURUSDm", "gbpusd.pro",
// "eurusd.pro_H1.csv"); -1 for none, -2 for a name with two pairs.
int PairInName(std::string_view name);

// What the alignment kept and dropped, for the message to the user.
struct AlignmentReport {
    // The bar times some other file has and each file lacks, in time order.
    std::array<std::vector<Timestamp>, kPairCount> lacking;
    // The bars of each pair left out for a price that cannot be used.
    std::array<std::vector<Timestamp>, kPairCount> invalid;
    int dropped = 0;  // bar times not in all ten files
    int common = 0;   // bar times in all ten
};

// Keeps the bar times present in all ten series.
PriceTable AlignSeries(const std::array<SymbolSeries, kPairCount>& series, AlignmentReport& report);

// For each pair with bars left out for a bad price, a line "  USDJPY: 2 bars
// with a bad price left out: 2024-03-01, 2024-03-04"; for each pair that
// lacks bar times other pairs have, a line "  USDJPY lacks 5 bar times of
// other pairs: 2024-03-01, 2024-03-04, 2024-03-05, ..."; then "  dropped 5 bar
// times not in every file" (or "with a bad price" when no pair lacks bar times
// of others); or "no bar dropped".
std::string DescribeDropped(const AlignmentReport& report, TimeFormat format);

struct HistoryOptions {
    PriceField field = PriceField::Close;
    // Only the files of this timeframe: the one a history file's header
    // states, the one an export's name states, else the spacing of its bars.
    // Without it every file with a pair's name is read.
    std::optional<Period> period;
    InvalidPrices invalid = InvalidPrices::Refuse;
};

// Reads the *.csv and *.hst files of `folder` (not its subfolders) whose
// names carry a pair name, one per pair, and aligns them. Throws InputError for a missing
// pair, a pair found in two files (of the period), a file name with two
// pairs, files whose bars differ in spacing (or are not of the period), and
// for bad lines.
PriceTable ReadHistoryFolder(const std::string& folder, const HistoryOptions& options, AlignmentReport& report);

}  // namespace kestrova_cli
