// Timeframes of price history (M1 ... MN1): by name, from a file name, and
// from the spacing of a series' bars. The tool's history reader and the
// simulated terminal pick files by the same rule.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "timestamp.h"

namespace kestrova_cli {

enum class Period { M1, M5, M15, M30, H1, H4, D1, W1, MN1 };

// "M1", "M5", "M15", "M30", "H1", "H4", "D1", "W1", "MN1".
std::string_view PeriodName(Period period);
// Its length in minutes (MN1: 43200, thirty days, as the terminals count it).
int PeriodMinutes(Period period);
// The period of a name in any case ("h1", "MN1"); nothing for another text.
std::optional<Period> ParsePeriod(std::string_view name);
// The period of a length in minutes (60: H1); nothing for another length.
std::optional<Period> PeriodOfMinutes(long long minutes);
// The period names as one text: "M1, M5, ..., MN1".
std::string PeriodList();

// The timeframe a file name states, with the pair's name `pair` in it: a
// period name standing apart from letters and digits ("EURUSD_H1.csv",
// "eurusd.pro-d1.csv"), or the period in minutes right after the pair
// ("EURUSD60.csv", "EURUSD1440.csv"). Nothing when the name states none.
std::optional<Period> PeriodOfFileName(std::string_view fileName, std::string_view pair);

// The spacing of a series' bars: the most common gap between consecutive
// bar times (the shortest of equally common ones); 0 for fewer than two bars.
Timestamp BarSpacing(std::span<const Timestamp> times);

// The period of a bar spacing: its length exactly, monthly bars 28 to 31
// days apart; nothing for another spacing.
std::optional<Period> PeriodOfSpacing(Timestamp spacing);

// A spacing for messages: "H1", "D1", "2 hours", "90 seconds", "no spacing
// (fewer than two bars)".
std::string DescribeSpacing(Timestamp spacing);

}  // namespace kestrova_cli
