#include "history_folder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <system_error>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "hst_file.h"
#include "text.h"

namespace kestrova_cli {

std::string_view PriceFieldName(PriceField field) {
    for (const auto& [name, f] : kPriceFields) {
        if (f == field) return name;
    }
    return "close";
}

namespace {

// The text of a price fault in a message: "bad", "non-positive".
std::string_view FaultWord(PriceFault fault) { return fault == PriceFault::NotPositive ? "non-positive" : "bad"; }

}  // namespace

SymbolSeries ReadHistoryFile(LineSource& lines, PriceField field, const ExportRules& rules) {
    static constexpr std::string_view kColumns[] = {"date", "time", "open", "high", "low", "close", "volume"};
    constexpr std::size_t kFormatFields = 7;
    const std::string& file = lines.Name();
    SymbolSeries series;
    series.file = file;
    int previousLine = 0;  // of the last bar, left out or not
    Timestamp previousTime = 0;
    std::string_view text;
    while (lines.Next(text)) {
        const std::string_view line = TrimField(text);
        if (line.empty()) continue;
        const int lineNo = lines.LineNumber();
        if (lineNo == 1 && (line.front() < '0' || line.front() > '9')) continue;  // header
        const auto fields = SplitFields(line);
        if (fields.size() < 6) {
            throw InputError(fmt::format("{}:{}: {} fields, expected date,time,open,high,low,close[,volume]", file,
                                         lineNo, fields.size()));
        }
        if (rules.strict && fields.size() > kFormatFields) {
            throw InputError(fmt::format("{}:{}:{}: {} fields, expected date,time,open,high,low,close[,volume] (is "
                                         "',' a decimal mark here? expected '.')",
                                         file, lineNo, kFormatFields + 1, fields.size()));
        }
        const auto date = ParseDate(fields[0]);
        if (!date) {
            throw InputError(fmt::format("{}:{}:1: bad date '{}': expected YYYY.MM.DD", file, lineNo, fields[0]));
        }
        const auto ofDay = ParseTimeOfDay(fields[1]);
        if (!ofDay) {
            throw InputError(fmt::format("{}:{}:2: bad time '{}': expected HH:MM", file, lineNo, fields[1]));
        }
        const Timestamp time = *date + *ofDay;
        if (previousLine > 0) CheckTimeOrder(previousTime, previousLine, time, fmt::format("{}:{}:1", file, lineNo));
        previousTime = time;
        previousLine = lineNo;
        if (rules.strict && fields.size() == kFormatFields) {
            const auto volume = ParseNumber(fields[6]);
            if (!volume || !std::isfinite(*volume) || *volume < 0.0) {
                throw InputError(fmt::format("{}:{}:7: bad volume '{}': expected a number of 0 or more", file, lineNo,
                                             fields[6]));
            }
        }
        std::array<double, 4> ohlc;
        for (int c = 0; c < 4; ++c) ohlc[c] = ParseNumber(fields[2 + c]).value_or(NAN);
        BarCheck check = CheckBar(ohlc);
        if (!rules.strict && check.fault == PriceFault::OutsideRange) check = {};
        if (check.fault != PriceFault::None && rules.invalid == InvalidPrices::Gap) {
            series.invalid.push_back(time);
            continue;
        }
        const auto& [open, high, low, close] = ohlc;
        const int column = 3 + check.field;
        switch (check.fault) {
        case PriceFault::None: break;
        case PriceFault::NotANumber:
        case PriceFault::NotPositive:
            throw InputError(fmt::format("{}:{}:{}: {} {} price '{}': expected a positive number", file, lineNo,
                                         column, FaultWord(check.fault), kColumns[2 + check.field],
                                         fields[2 + check.field]));
        case PriceFault::HighBelowLow:
            throw InputError(fmt::format("{}:{}:4: high {} below low {}: expected high >= low", file, lineNo,
                                         fields[3], fields[4]));
        case PriceFault::OutsideRange:
            throw InputError(fmt::format("{}:{}:{}: {} {} outside low {} ... high {}: expected a price within its "
                                         "bar's range",
                                         file, lineNo, column, kColumns[2 + check.field], fields[2 + check.field],
                                         fields[4], fields[3]));
        }
        double price = close;
        switch (field) {
        case PriceField::Open: price = open; break;
        case PriceField::High: price = high; break;
        case PriceField::Low: price = low; break;
        case PriceField::Typical: price = (high + low + close) / 3.0; break;
        case PriceField::Close: break;
        }
        if (!std::isfinite(price)) {  // the sum of three huge prices
            throw InputError(fmt::format("{}:{}: typical price of high {}, low {} and close {} overflows: expected "
                                         "prices below 1e308",
                                         file, lineNo, fields[3], fields[4], fields[5]));
        }
        series.times.push_back(time);
        series.prices.push_back(price);
    }
    return series;
}

SymbolSeries ReadHistoryFile(std::string_view text, const std::string& file, PriceField field,
                             const ExportRules& rules) {
    LineSource lines(text, file);
    return ReadHistoryFile(lines, field, rules);
}

// Searches the upper-case name for each pair and returns its index, -1 for none or -2 for several.
// 'EURUSDm_H1.csv' gives EURUSD, while 'EURUSD_GBPUSD.csv' gives -2. The command line uses it for
// the pair argument too, so both accept the same spellings.
int PairInName(std::string_view name) {
    const std::string upper = ToUpper(name);
    int found = -1;
    for (int p = 0; p < kPairCount; ++p) {
        if (upper.find(kPairNames[p]) == std::string::npos) continue;
        if (found >= 0) return -2;  // two pair names: ambiguous
        found = p;
    }
    return found;
}

PriceTable AlignSeries(const std::array<SymbolSeries, kPairCount>& series, AlignmentReport& report) {
    std::vector<Timestamp> common = series[0].times, all = series[0].times;
    for (int p = 1; p < kPairCount; ++p) {
        std::vector<Timestamp> both, either;
        std::set_intersection(common.begin(), common.end(), series[p].times.begin(), series[p].times.end(),
                              std::back_inserter(both));
        std::set_union(all.begin(), all.end(), series[p].times.begin(), series[p].times.end(),
                       std::back_inserter(either));
        common.swap(both);
        all.swap(either);
    }
    PriceTable table;
    table.times = common;
    for (int p = 0; p < kPairCount; ++p) {
        const auto& s = series[p];
        std::size_t j = 0;
        for (const Timestamp t : common) {
            while (s.times[j] < t) ++j;
            table.prices[p].push_back(s.prices[j]);
        }
        report.invalid[p] = s.invalid;
        report.lacking[p].clear();
        std::set_difference(all.begin(), all.end(), s.times.begin(), s.times.end(),
                            std::back_inserter(report.lacking[p]));
    }
    report.common = static_cast<int>(common.size());
    report.dropped = static_cast<int>(all.size() - common.size());
    return table;
}

std::string DescribeDropped(const AlignmentReport& report, TimeFormat format) {
    if (report.dropped == 0) return "no bar dropped";
    constexpr std::size_t kShown = 3;
    const auto some = [&](const std::vector<Timestamp>& times) {
        std::vector<std::string> shown;
        for (std::size_t i = 0; i < std::min(times.size(), kShown); ++i) shown.push_back(FormatTimestamp(times[i], format));
        if (times.size() > kShown) shown.push_back("...");
        return fmt::format("{}", fmt::join(shown, ", "));
    };
    std::string text;
    bool lacking = false;
    for (int p = 0; p < kPairCount; ++p) {
        const auto& invalid = report.invalid[p];
        if (invalid.empty()) continue;
        text += fmt::format("  {}: {} bar{} with a bad price left out: {}\n", kPairNames[p], invalid.size(),
                            invalid.size() == 1 ? "" : "s", some(invalid));
    }
    for (int p = 0; p < kPairCount; ++p) {
        const auto& times = report.lacking[p];
        if (times.empty()) continue;
        lacking = true;
        text += fmt::format("  {} lacks {} bar time{} of other pairs: {}\n", kPairNames[p], times.size(),
                            times.size() == 1 ? "" : "s", some(times));
    }
    return text + fmt::format("  dropped {} bar time{} {}", report.dropped, report.dropped == 1 ? "" : "s",
                              lacking ? "not in every file" : "with a bad price");
}

namespace {

namespace fs = std::filesystem;

// The files of one folder whose names carry a pair, by pair, in name order.
std::array<std::vector<fs::path>, kPairCount> PairFiles(const std::string& folder) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        throw InputError(fmt::format("{}: not a folder: expected a folder of history exports, one CSV per pair, "
                                     "or a server folder of the terminal's history (.hst files)",
                                     folder));
    }
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(folder, error)) entries.push_back(entry.path());
    if (error) throw InputError(fmt::format("{}: cannot list: {}", folder, error.message()));
    std::sort(entries.begin(), entries.end());
    std::array<std::vector<fs::path>, kPairCount> files;
    for (const auto& path : entries) {
        const std::string extension = ToUpper(path.extension().string());
        if (extension != ".CSV" && extension != ".HST") continue;
        const int pair = PairInName(path.filename().string());
        if (!fs::is_regular_file(path, error)) {
            // A link named like a pair's file that leads to no file: say so, not that the pair has none.
            if (pair != -1 && fs::is_symlink(path) && error) {
                throw InputError(fmt::format("{}: a link that leads to no file ({}): expected the pair's file",
                                             path.string(), error.message()));
            }
            continue;
        }
        if (pair == -2) {
            throw InputError(fmt::format("{}: the file name names more than one pair: expected one pair per file",
                                         path.string()));
        }
        if (pair >= 0) files[pair].push_back(path);
    }
    return files;
}

bool IsHst(const fs::path& path) { return ToUpper(path.extension().string()) == ".HST"; }

SymbolSeries ReadSeries(const fs::path& path, PriceField field, InvalidPrices invalid) {
    if (IsHst(path)) return ReadHstFile(path.string(), field, invalid);
    LineSource lines = LineSource::Open(path.string());
    SymbolSeries series = ReadHistoryFile(lines, field, {invalid});
    if (series.times.empty()) {
        throw InputError(fmt::format("{}: no bars: expected lines date,time,open,high,low,close[,volume]",
                                     path.string()));
    }
    return series;
}

// A file's timeframe: a history file's header states it; an export's name
// may, else its bars' spacing tells it (which needs the file read: `series`
// keeps it). Nothing for a period or spacing of no timeframe.
std::optional<Period> PeriodOfFile(const fs::path& path, int pair, const HistoryOptions& options,
                                   std::optional<SymbolSeries>& series) {
    if (IsHst(path)) return PeriodOfMinutes(ReadHstHeader(path.string()).periodMinutes);
    if (const auto named = PeriodOfFileName(path.filename().string(), kPairNames[pair])) return named;
    series = ReadSeries(path, options.field, options.invalid);
    return PeriodOfSpacing(BarSpacing(series->times));
}

// Which files share no bar time: the one file whose bars meet none of the
// bars the other nine have in common, else each file's first and last bar.
std::string DescribeDisjoint(const std::array<SymbolSeries, kPairCount>& series) {
    const auto span = [](const std::vector<Timestamp>& times) {
        const TimeFormat format = ChooseTimeFormat(times);
        return fmt::format("{} ... {}", FormatTimestamp(times.front(), format), FormatTimestamp(times.back(), format));
    };
    for (int odd = 0; odd < kPairCount; ++odd) {
        std::vector<Timestamp> others;
        bool first = true;
        for (int p = 0; p < kPairCount; ++p) {
            if (p == odd) continue;
            if (first) {
                others = series[p].times;
                first = false;
                continue;
            }
            std::vector<Timestamp> both;
            std::set_intersection(others.begin(), others.end(), series[p].times.begin(), series[p].times.end(),
                                  std::back_inserter(both));
            others.swap(both);
        }
        if (others.empty()) continue;
        return fmt::format("{} has bars {} ({}), the other nine {} bars in common ({})",
                           fs::path(series[odd].file).filename().string(), span(series[odd].times),
                           DescribeSpacing(BarSpacing(series[odd].times)), others.size(), span(others));
    }
    std::vector<std::string> files;
    for (const auto& s : series) files.push_back(fmt::format("{} {}", fs::path(s.file).filename().string(), span(s.times)));
    return fmt::format("{}", fmt::join(files, ", "));
}

// Every file's bars must be spaced alike, and as the period when one is asked for.
void CheckSpacing(const std::string& folder, const std::array<SymbolSeries, kPairCount>& series,
                  std::optional<Period> period) {
    // Spacings compare by their period (monthly bars differ in days), else exactly.
    std::array<std::string, kPairCount> spacing;
    for (int p = 0; p < kPairCount; ++p) spacing[p] = DescribeSpacing(BarSpacing(series[p].times));
    // Without a period, the first pair's spacing sets the measure for the others. With one, files
    // chosen by their name are tested as well: an EURUSD_H1.csv that holds daily bars is refused
    // here.
    const std::string expected = period ? std::string(PeriodName(*period)) : spacing[0];
    if (std::all_of(spacing.begin(), spacing.end(), [&](const std::string& s) { return s == expected; })) return;
    std::vector<std::string> files;
    for (int p = 0; p < kPairCount; ++p) {
        files.push_back(fmt::format("{} {}", fs::path(series[p].file).filename().string(), spacing[p]));
    }
    if (period) {
        throw InputError(fmt::format("{}: not every file has bars {} apart: {}: expected files of one timeframe",
                                     folder, PeriodName(*period), fmt::join(files, ", ")));
    }
    throw InputError(fmt::format("{}: the files differ in bar spacing: {}: expected files of one timeframe "
                                 "(--period picks one)",
                                 folder, fmt::join(files, ", ")));
}

}  // namespace

PriceTable ReadHistoryFolder(const std::string& folder, const HistoryOptions& options, AlignmentReport& report) {
    const auto files = PairFiles(folder);
    std::array<SymbolSeries, kPairCount> series;
    std::vector<std::string_view> missing;
    // The files --period leaves out, with their timeframe.
    std::array<std::vector<std::pair<std::string, std::string>>, kPairCount> otherPeriods;
    for (int p = 0; p < kPairCount; ++p) {
        std::optional<fs::path> chosen;
        for (const auto& path : files[p]) {
            std::optional<SymbolSeries> read;
            if (options.period) {
                const auto period = PeriodOfFile(path, p, options, read);
                if (period != options.period) {
                    otherPeriods[p].emplace_back(path.filename().string(),
                                                 period ? PeriodName(*period) : "of no timeframe");
                    continue;
                }
            }
            if (chosen) {
                throw InputError(fmt::format("{}: second file for {}{} (also {}): expected one file per pair, of one "
                                             "timeframe{}",
                                             path.string(), kPairNames[p],
                                             options.period ? fmt::format(" at {}", PeriodName(*options.period)) : "",
                                             chosen->string(), options.period ? "" : " (--period picks one)"));
            }
            chosen = path;
            series[p] = read ? std::move(*read) : ReadSeries(path, options.field, options.invalid);
        }
        if (!chosen) missing.push_back(kPairNames[p]);
    }
    if (!missing.empty()) {
        // What the folder holds instead: the files of a pair or two, else the timeframes found.
        std::vector<std::string> others;
        std::set<std::string> periods;
        for (int p = 0; p < kPairCount; ++p) {
            if (std::find(missing.begin(), missing.end(), kPairNames[p]) == missing.end()) continue;
            for (const auto& [file, period] : otherPeriods[p]) {
                if (missing.size() <= 2) others.push_back(fmt::format("{} {}", file, period));
                periods.insert(period);
            }
        }
        if (missing.size() > 2) others.assign(periods.begin(), periods.end());
        const std::string instead =
            others.empty() ? "" : fmt::format(" (the files there: {})", fmt::join(others, ", "));
        throw InputError(fmt::format("{}: no file for {}{}{}: expected one file per pair, its name containing the "
                                     "pair (EURUSD.csv, EURUSDm_H1.csv, the terminal's EURUSD60.hst)",
                                     folder, fmt::join(missing, ", "),
                                     options.period ? fmt::format(" at {}", PeriodName(*options.period)) : "",
                                     instead));
    }
    CheckSpacing(folder, series, options.period);
    PriceTable table = AlignSeries(series, report);
    if (table.times.empty()) {
        throw InputError(fmt::format("{}: no bar time is common to all ten files: {}: expected files of one "
                                     "timeframe over overlapping dates",
                                     folder, DescribeDisjoint(series)));
    }
    table.source = fmt::format("{} ({} prices)", folder, PriceFieldName(options.field));
    return table;
}

}  // namespace kestrova_cli
