// Chooses and reads the input: a wide CSV, a folder of history exports, or
// the built-in daily prices.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "history_folder.h"
#include "price_table.h"

namespace kestrova_cli {

struct InputOptions {
    std::string csv;      // a wide CSV file ("-": standard input)
    // The wide CSV's text itself, read as the file `csv` names would be
    // (for callers that hold it in memory).
    std::optional<std::string_view> csvText;
    std::string history;  // a folder of history exports
    PriceField price = PriceField::Close;  // of a history export
    std::optional<Period> period;          // the timeframe of the history exports to read
    InvalidPrices invalid = InvalidPrices::Refuse;  // bars with prices that cannot be used
};

// Reads the prices; `note` receives a line for the user about what was read
// (and for a history folder, how many bars the alignment dropped). Throws
// InputError.
PriceTable LoadPrices(const InputOptions& options, std::string& note);

// "1234 bars, 2024-01-02 to 2024-12-31" ("no bars"): the note's span.
std::string DescribeSpan(const PriceTable& table);

}  // namespace kestrova_cli
