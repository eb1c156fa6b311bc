#include "timestamp.h"

#include <fmt/format.h>

namespace kestrova_cli {
namespace {

// Days from 1970-01-01 of a proleptic Gregorian date, and back (the
// well-known era-based conversion, exact for every year of the int range).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

CivilDate CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
    return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Reads exactly `digits` decimal digits at `pos`.
std::optional<int> Digits(std::string_view text, std::size_t pos, std::size_t digits) {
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
    if ((sep != '-' && sep != '.' && sep != '/') || text[7] != sep) return std::nullopt;
    const auto y = Digits(text, 0, 4), m = Digits(text, 5, 2), d = Digits(text, 8, 2);
    if (!y || !m || !d || *m < 1 || *m > 12 || *d < 1 || *d > DaysInMonth(*y, *m)) return std::nullopt;
    return DaysFromCivil(*y, static_cast<unsigned>(*m), static_cast<unsigned>(*d)) * kSecondsPerDay;
}

std::optional<std::int64_t> ParseTimeOfDay(std::string_view text) {
    if ((text.size() != 5 && text.size() != 8) || text[2] != ':') return std::nullopt;
    const auto h = Digits(text, 0, 2), m = Digits(text, 3, 2);
    std::optional<int> s = 0;
    if (text.size() == 8) s = text[5] == ':' ? Digits(text, 6, 2) : std::nullopt;
    if (!h || !m || !s || *h > 23 || *m > 59 || *s > 59) return std::nullopt;
    return *h * 3600 + *m * 60 + *s;
}

std::optional<Timestamp> ParseTimestamp(std::string_view text) {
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
        const Timestamp second = ((t % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay;
        if (second % 60 != 0) return TimeFormat::Seconds;
        if (second != 0) format = TimeFormat::Minutes;
    }
    return format;
}

std::string FormatTimestamp(Timestamp t, TimeFormat format) {
    std::int64_t days = t / kSecondsPerDay;
    std::int64_t second = t % kSecondsPerDay;
    if (second < 0) {
        second += kSecondsPerDay;
        --days;
    }
    const CivilDate c = CivilFromDays(days);
    switch (format) {
    case TimeFormat::Date:
        return fmt::format("{:04}-{:02}-{:02}", c.year, c.month, c.day);
    case TimeFormat::Minutes:
        return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", c.year, c.month, c.day, second / 3600,
                           second / 60 % 60);
    case TimeFormat::Seconds:
        break;
    }
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", c.year, c.month, c.day, second / 3600,
                       second / 60 % 60, second % 60);
}

CivilDate ToCivil(Timestamp t) {
    std::int64_t days = t / kSecondsPerDay;
    if (t % kSecondsPerDay < 0) --days;
    return CivilFromDays(days);
}

Timestamp FromCivil(int year, int month, int day) {
    return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * kSecondsPerDay;
}

}  // namespace kestrova_cli
