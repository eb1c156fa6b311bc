// Reader of a wide CSV: a header row, then one row per bar with the bar time
// and the ten pair prices.
#pragma once

#include <string>
#include <string_view>

#include "bar_prices.h"
#include "history_folder.h"
#include "line_source.h"
#include "price_table.h"

namespace kestrova_cli {

// A header name with case, blanks and separators left out: "EUR/USD" and
// "eur_usd" are "EURUSD". Columns are matched on it.
std::string HeaderKey(std::string_view header);

// Columns are found by header name, in any order and case: the ten pairs
// ("EURUSD" or "EUR/USD") and the bar time, in one column named date, time,
// datetime or timestamp, or in two columns named date and time. Other columns
// are ignored; a row may not have more fields than the header, but for blank
// ones. A bar with a price that cannot be used is refused, or with
// InvalidPrices::Gap left out and named in `report`. Throws InputError.
PriceTable ReadWideCsv(LineSource& lines, InvalidPrices invalid, AlignmentReport& report);
// A text in memory, refusing bad prices; `name` is used in messages.
PriceTable ReadWideCsv(std::string_view text, const std::string& name);

}  // namespace kestrova_cli
