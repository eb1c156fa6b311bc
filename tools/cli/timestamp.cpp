/*
 * Converts between calendar text and seconds since 1970 with the chrono calendar types.
 * ParseTimestamp splits its text into a date and a time of day, hands them to ParseDate and
 * ParseTimeOfDay and adds the results; FormatTimestamp goes the other way through ToDate and
 * FromDate. Parsing failures come back as an empty optional, never as an exception. Times before
 * 1970 are negative, and the code rounds them down to their day instead of towards zero.
 */
#include "timestamp.h"

#include <fmt/format.h>

namespace kestrova_cli {
namespace {

// Reads exactly `digits` decimal digits at `pos`.
std::optional<int> Digits(std::string_view text, std::size_t pos, std::size_t digits) {
    // Checked first, so that the loop cannot read past the end of the text.
    if (pos + digits > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = pos; i < pos + digits; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::optional<Timestamp> ParseDate(std::string_view text) {
    if (text.size() != 10) return std::nullopt;
    const char sep = text[4];
    // Both separators must be the same: "2024-03/01" is refused.
    if ((sep != '-' && sep != '.' && sep != '/') || text[7] != sep) return std::nullopt;
    const auto y = Digits(text, 0, 4), m = Digits(text, 5, 2), d = Digits(text, 8, 2);
    if (!y || !m || !d) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{*y}, std::chrono::month{static_cast<unsigned>(*m)},
                                           std::chrono::day{static_cast<unsigned>(*d)}};
    // Must come before FromDate, which would carry 2023-02-29 over into 1 March.
    if (!date.ok()) return std::nullopt;  // month 13, 2023-02-29
    return FromDate(date);
}

std::optional<std::int64_t> ParseTimeOfDay(std::string_view text) {
    // The length test comes first because text[2] may not exist.
    if ((text.size() != 5 && text.size() != 8) || text[2] != ':') return std::nullopt;
    const auto h = Digits(text, 0, 2), m = Digits(text, 3, 2);
    // Stays 0 for "HH:MM"; only the eight-character form reads seconds.
    std::optional<int> s = 0;
    if (text.size() == 8) s = text[5] == ':' ? Digits(text, 6, 2) : std::nullopt;
    if (!h || !m || !s || *h > 23 || *m > 59 || *s > 59) return std::nullopt;
    return *h * 3600 + *m * 60 + *s;
}

std::optional<Timestamp> ParseTimestamp(std::string_view text) {
    // substr cuts a shorter text at its end, and ParseDate then refuses it for its length. Past
    // this check the text has at least 10 characters, and text[10] exists once the length of
    // exactly 10 is dealt with.
    const auto date = ParseDate(text.substr(0, 10));
    if (!date) return std::nullopt;
    if (text.size() == 10) return date;
    if (text[10] != ' ' && text[10] != 'T') return std::nullopt;
    const auto time = ParseTimeOfDay(text.substr(11));
    if (!time) return std::nullopt;
    return *date + *time;
}

TimeFormat ChooseTimeFormat(std::span<const Timestamp> times) {
    TimeFormat format = TimeFormat::Date;
    for (const Timestamp t : times) {
        // Second of the day in 0..86399, also before 1970: -1 gives 86399.
        const Timestamp second = ((t % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay;
        // One time with seconds settles the format, while minutes may still give way to seconds
        // later in the run.
        if (second % 60 != 0) return TimeFormat::Seconds;
        if (second != 0) format = TimeFormat::Minutes;
    }
    return format;
}

std::string FormatTimestamp(Timestamp t, TimeFormat format) {
    const std::chrono::year_month_day date = ToDate(t);
    // ToDate rounds down, so this is never negative. 45296 is written as 12:34:56: 45296 / 3600 =
    // 12, 754 % 60 = 34 and 45296 % 60 = 56.
    const Timestamp second = t - FromDate(date);
    const int y = static_cast<int>(date.year());
    const unsigned m = static_cast<unsigned>(date.month()), d = static_cast<unsigned>(date.day());
    switch (format) {
    case TimeFormat::Date:
        return fmt::format("{:04}-{:02}-{:02}", y, m, d);
    case TimeFormat::Minutes:
        return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", y, m, d, second / 3600, second / 60 % 60);
    case TimeFormat::Seconds:
        break;
    }
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", y, m, d, second / 3600, second / 60 % 60, second % 60);
}

std::chrono::year_month_day ToDate(Timestamp t) {
    using namespace std::chrono;
    // floor, not a truncating cast: -1 belongs to 1969-12-31.
    return year_month_day{floor<days>(sys_seconds{seconds{t}})};
}

Timestamp FromDate(std::chrono::year_month_day date) {
    using namespace std::chrono;
    return duration_cast<seconds>(sys_days{date}.time_since_epoch()).count();
}

}  // namespace kestrova_cli
