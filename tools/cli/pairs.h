// The ten currency pairs and five currencies the library works on, in the
// library's order, and lookups by name.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kestrova_cli {

inline constexpr int kPairCount = 10;
inline constexpr int kCurrencyCount = 5;

// Pair order of every cluster call: EURUSD first, CHFJPY last; a pair's index
// plus one is its channel number.
inline constexpr std::array<std::string_view, kPairCount> kPairNames = {
    "EURUSD", "GBPUSD", "USDCHF", "USDJPY", "EURGBP",
    "EURCHF", "EURJPY", "GBPCHF", "GBPJPY", "CHFJPY"};

// Currency order of the five index outputs.
inline constexpr std::array<std::string_view, kCurrencyCount> kCurrencyNames = {
    "USD", "EUR", "GBP", "CHF", "JPY"};

// Index of a pair given its name in any case ("eurusd", "EURUSD").
std::optional<int> FindPair(std::string_view name);

// The pair's base currency (the first three letters) and quote currency.
std::string_view BaseCurrency(int pair);
std::string_view QuoteCurrency(int pair);

// The pair names as one text: "EURUSD, GBPUSD, ..., CHFJPY".
std::string PairList();

}  // namespace kestrova_cli
