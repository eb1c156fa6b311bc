// Reader of a wide CSV: a header row, then one row per bar with the bar time
// and the ten pair prices.
#pragma once

#include <string>
#include <string_view>

#include "price_table.h"

namespace kestrova_cli {

// A header name with case, blanks and separators left out: "EUR/USD" and
// "eur_usd" are "EURUSD". Columns are matched on it.
std::string HeaderKey(std::string_view header);

// Columns are found by header name, in any order and case: the ten pairs
// ("EURUSD" or "EUR/USD") and the bar time, in one column named date, time,
// datetime or timestamp, or in two columns named date and time. Other columns
// are ignored. `name` is used in messages. Throws InputError.
PriceTable ReadWideCsv(std::string_view text, const std::string& name);

}  // namespace kestrova_cli
