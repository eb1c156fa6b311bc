/*
 * Picks the ticks of a time axis by trying steps from fine to coarse and returning the first set
 * that has no more than kMaxTicks entries. Spans under 90 days go through the fixed steps of hours
 * and days, longer ones through steps of whole calendar months, whose lengths in seconds differ.
 */
#include "time_axis.h"

#include <fmt/format.h>

namespace kestrova_cli {
namespace {

constexpr int kMaxTicks = 12;

// Ticks every `months` calendar months (month 1 of a year divisible by
// months / 12 for year steps), labelled by year or by year and month.
std::vector<TimeTick> MonthTicks(Timestamp from, Timestamp to, int months) {
    std::vector<TimeTick> ticks;
    const std::chrono::year_month_day start = ToDate(from);
    // Months are counted from January of year 0, so February 2024 is 2024 * 12 + 1 = 24289.
    int index = static_cast<int>(start.year()) * 12 + static_cast<int>(static_cast<unsigned>(start.month())) - 1;
    // Rounds up to a multiple of the step: with 3 months, 24289 leaves 1, so 2 is added and the
    // first tick is April 2024. The outer modulo adds nothing when the index already fits.
    index += (months - index % months) % months;
    for (;; index += months) {
        const int year = index / 12, month = index % 12 + 1;
        const Timestamp t = FromDate(std::chrono::year{year} / month / 1);
        // The first of the starting month lies before `from` when the span begins later in that
        // month.
        if (t < from) continue;
        if (t > to) break;
        ticks.push_back({t, months % 12 == 0 ? fmt::format("{}", year) : fmt::format("{}-{:02}", year, month)});
    }
    return ticks;
}

// Ticks every `seconds` from midnight of the first day.
std::vector<TimeTick> FixedTicks(Timestamp from, Timestamp to, Timestamp seconds) {
    std::vector<TimeTick> ticks;
    const TimeFormat format = seconds % kSecondsPerDay == 0 ? TimeFormat::Date : TimeFormat::Minutes;
    // The last multiple of the step at or before `from`, counted from 1970-01-01 00:00. The second
    // modulo keeps this true for negative times: -1 with hourly steps gives -3600.
    Timestamp t = from - ((from % seconds) + seconds) % seconds;
    for (; t <= to; t += seconds) {
        if (t >= from) ticks.push_back({t, FormatTimestamp(t, format)});
    }
    return ticks;
}

}  // namespace

std::vector<TimeTick> ChooseTimeTicks(Timestamp from, Timestamp to) {
    static constexpr int kMonthSteps[] = {1, 2, 3, 6, 12, 24, 60, 120, 240, 600};
    static constexpr Timestamp kHour = 3600;
    static constexpr Timestamp kFixedSteps[] = {kHour, 2 * kHour, 3 * kHour, 6 * kHour, 12 * kHour,
                                                kSecondsPerDay, 2 * kSecondsPerDay, 7 * kSecondsPerDay,
                                                14 * kSecondsPerDay};
    // Below 90 days the 14-day step yields at most 7 ticks, so this loop always returns.
    if (to - from < 90 * kSecondsPerDay) {
        for (const Timestamp step : kFixedSteps) {
            auto ticks = FixedTicks(from, to, step);
            if (ticks.size() <= kMaxTicks) return ticks;
        }
    }
    for (const int months : kMonthSteps) {
        auto ticks = MonthTicks(from, to, months);
        if (ticks.size() <= kMaxTicks) return ticks;
    }
    return {};
}

}  // namespace kestrova_cli
