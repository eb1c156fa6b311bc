// Bar times: seconds since 1970-01-01 00:00, read and written as calendar
// date and time of day without a time zone (the zone of the input is kept).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kestrova_cli {

using Timestamp = std::int64_t;

// "2024-03-01", "2024.03.01" or "2024/03/01", optionally followed by a space
// or 'T' and "HH:MM" or "HH:MM:SS". Nothing for anything else, an impossible
// date (2023-02-29) included.
std::optional<Timestamp> ParseTimestamp(std::string_view text);

// A date alone, "HH:MM" or "HH:MM:SS" alone, for ParseDateTime of two fields.
std::optional<Timestamp> ParseDate(std::string_view text);
std::optional<std::int64_t> ParseTimeOfDay(std::string_view text);

// How a run of bar times is written: as dates when every bar is at midnight
// (daily bars), with minutes when no bar has seconds, else with seconds.
enum class TimeFormat { Date, Minutes, Seconds };
TimeFormat ChooseTimeFormat(std::span<const Timestamp> times);
std::string FormatTimestamp(Timestamp t, TimeFormat format);

// The calendar date of a timestamp, and midnight of a date, for chart axes.
std::chrono::year_month_day ToDate(Timestamp t);
Timestamp FromDate(std::chrono::year_month_day date);

inline constexpr Timestamp kSecondsPerDay = 86400;

}  // namespace kestrova_cli
