#include "period.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "text.h"

namespace kestrova_cli {
namespace {

struct PeriodInfo {
    Period period;
    std::string_view name;
    int minutes;
};

// The rows must keep the order of the Period enum, because PeriodName and PeriodMinutes use the
// enum value as an index.
constexpr std::array<PeriodInfo, 9> kPeriods = {{
    {Period::M1, "M1", 1},
    {Period::M5, "M5", 5},
    {Period::M15, "M15", 15},
    {Period::M30, "M30", 30},
    {Period::H1, "H1", 60},
    {Period::H4, "H4", 240},
    {Period::D1, "D1", 1440},
    {Period::W1, "W1", 10080},
    {Period::MN1, "MN1", 43200},
}};

// std::isalnum is undefined for negative values, which bytes above 127 become where char is
// signed; hence the cast.
bool IsAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string_view PeriodName(Period period) { return kPeriods[static_cast<int>(period)].name; }

int PeriodMinutes(Period period) { return kPeriods[static_cast<int>(period)].minutes; }

std::optional<Period> ParsePeriod(std::string_view name) {
    const std::string upper = ToUpper(name);
    for (const auto& p : kPeriods) {
        if (p.name == upper) return p.period;
    }
    return std::nullopt;
}

std::optional<Period> PeriodOfMinutes(long long minutes) {
    for (const auto& p : kPeriods) {
        if (p.minutes == minutes) return p.period;
    }
    return std::nullopt;
}

std::string PeriodList() {
    std::vector<std::string_view> names;
    for (const auto& p : kPeriods) names.push_back(p.name);
    return fmt::format("{}", fmt::join(names, ", "));
}

std::optional<Period> PeriodOfFileName(std::string_view fileName, std::string_view pair) {
    std::string upper = ToUpper(fileName);
    if (const auto dot = upper.rfind('.'); dot != std::string::npos && dot > 0) upper.resize(dot);  // the extension
    const std::size_t at = upper.find(ToUpper(pair));
    if (at != std::string::npos) {
        // The minutes right after the pair.
        std::size_t end = at + pair.size();
        while (end < upper.size() && std::isdigit(static_cast<unsigned char>(upper[end]))) ++end;
        // The digits must run up to the end or to a separator: "EURUSD60" gives H1, while the 60
        // in "EURUSD60X" is not taken as minutes. Digits that match no length, as in
        // "EURUSD2024_H1", leave the decision to the word search below.
        if (end > at + pair.size() && (end == upper.size() || !IsAlnum(upper[end]))) {
            const std::string digits = upper.substr(at + pair.size(), end - at - pair.size());
            for (const auto& p : kPeriods) {
                if (digits == std::to_string(p.minutes)) return p.period;
            }
        }
        // The space also frees a name joined to the pair: "EURUSDH1" becomes " H1", which the word
        // search finds.
        upper = upper.substr(0, at) + " " + upper.substr(at + pair.size());  // the pair's letters are no word
    }
    // A period name as a word of its own.
    for (std::size_t start = 0; start < upper.size();) {
        if (!IsAlnum(upper[start])) {
            ++start;
            continue;
        }
        std::size_t end = start;
        while (end < upper.size() && IsAlnum(upper[end])) ++end;
        // Whole runs of letters and digits are compared, so "M15" is not mistaken for M1. The
        // first run that is a period name decides.
        if (const auto period = ParsePeriod(std::string_view(upper).substr(start, end - start))) return period;
        start = end;
    }
    return std::nullopt;
}

Timestamp BarSpacing(std::span<const Timestamp> times) {
    std::map<Timestamp, int> gaps;
    // Counting gaps keeps breaks in trading from deciding the spacing: times 0, 60, 120, 300 have
    // the gap 60 twice and 180 once, so the result is 60.
    for (std::size_t i = 1; i < times.size(); ++i) ++gaps[times[i] - times[i - 1]];
    Timestamp spacing = 0;
    int most = 0;
    for (const auto& [gap, seen] : gaps) {  // in increasing gap order: ties keep the shortest
        if (seen > most) {
            spacing = gap;
            most = seen;
        }
    }
    return spacing;
}

std::optional<Period> PeriodOfSpacing(Timestamp spacing) {
    // Calendar months differ in length, so MN1 is matched by a range and left out of the exact
    // comparison below.
    if (spacing >= 28 * kSecondsPerDay && spacing <= 31 * kSecondsPerDay) return Period::MN1;
    for (const auto& p : kPeriods) {
        if (p.period != Period::MN1 && spacing == p.minutes * Timestamp{60}) return p.period;
    }
    return std::nullopt;
}

std::string DescribeSpacing(Timestamp spacing) {
    if (spacing <= 0) return "no spacing (fewer than two bars)";
    if (const auto period = PeriodOfSpacing(spacing)) return std::string(PeriodName(*period));
    constexpr std::array<std::pair<Timestamp, std::string_view>, 4> kUnits = {
        {{kSecondsPerDay, "day"}, {3600, "hour"}, {60, "minute"}, {1, "second"}}};
    // The units run from long to short and the first that divides evenly is used: 7200 is "2
    // hours", 5400 is "90 minutes", 90 is "90 seconds".
    for (const auto& [seconds, unit] : kUnits) {
        if (spacing % seconds == 0) {
            const Timestamp n = spacing / seconds;
            return fmt::format("{} {}{}", n, unit, n == 1 ? "" : "s");
        }
    }
    return fmt::format("{} seconds", spacing);
}

}  // namespace kestrova_cli
