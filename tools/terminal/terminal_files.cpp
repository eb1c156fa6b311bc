// The native side of the simulated terminal, built on the tool's folder
// rules and writers, so that the harness sees the symbols and timeframe the
// tool finds and its CSV has exactly the tool's number and time formats,
// but with a reader of its own: a terminal shows whatever prices its server
// sent, so a zero, negative or non-finite price reaches the program as the
// file has it (the tool refuses such a file). Bar times must still strictly
// increase: a terminal's series are indexed by time.
//   terminal_files history DIR OUT [PERIOD]   a folder of history exports -> the harness's history file
//   terminal_files csv RAW OUT       the harness's buffers -> CSV (time column, one column per buffer)
//   terminal_files sample DIR [--bars N] [--prefix P] [--suffix S] [--tag T] [--gap SYMBOL:FIRST:COUNT]...
//                             [--also W1,MN1]
//                                    exports written from the built-in daily prices (and from
//                                    them the weekly and monthly bars, each in files of their own)
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "cli/atomic_file.h"
#include "cli/builtin_prices.h"
#include "cli/history_folder.h"
#include "cli/pairs.h"
#include "cli/period.h"
#include "cli/text.h"
#include "cli/timestamp.h"
#include "cli/wide_csv.h"

namespace {

using namespace kestrova_cli;
namespace fs = std::filesystem;

struct Usage : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t p = text.find(separator, start);
        parts.emplace_back(text.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
        if (p == std::string_view::npos) return parts;
        start = p + 1;
    }
}

// The symbol a file holds: its name without the extension and without the
// timeframe the name states ("EURUSD.pro_D1" -> "EURUSD.pro", "EURUSD1440"
// -> "EURUSD").
std::string SymbolOfFile(const std::string& stem, const std::string& pairName, std::optional<Period> stated) {
    if (!stated) return stem;
    const std::string upper = ToUpper(stem);
    const std::string minutes = pairName + std::to_string(PeriodMinutes(*stated));
    if (const std::size_t at = upper.find(minutes); at != std::string::npos) {
        return stem.substr(0, at + pairName.size()) + stem.substr(at + minutes.size());
    }
    const std::string name(PeriodName(*stated));
    for (std::size_t at = upper.rfind(name); at != std::string::npos; at = at ? upper.rfind(name, at - 1) : std::string::npos) {
        const std::size_t end = at + name.size();
        const bool apart = (at == 0 || !std::isalnum(static_cast<unsigned char>(upper[at - 1]))) &&
                           (end == upper.size() || !std::isalnum(static_cast<unsigned char>(upper[end])));
        if (!apart) continue;
        const std::size_t from = at > 0 ? at - 1 : at;  // with the separator before it
        return stem.substr(0, from) + stem.substr(end);
    }
    return stem;
}

// One file's bars, as a terminal would show them.
struct Bars {
    std::vector<Timestamp> times;
    std::vector<std::array<double, 4>> ohlc;
};

// Reads an export leniently: the tool's line format (a first line that does
// not start with a digit is a header), any number as a price. Throws
// InputError naming the file, line and column.
Bars ReadBars(std::string_view text, const std::string& file) {
    Bars bars;
    const auto lines = SplitLines(text);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const std::string_view line = TrimField(lines[l]);
        if (line.empty() || (l == 0 && (line.front() < '0' || line.front() > '9'))) continue;
        const std::size_t lineNo = l + 1;
        const auto fields = SplitFields(line);
        if (fields.size() < 6) {
            throw InputError(fmt::format("{}:{}: {} fields, expected date,time,open,high,low,close[,volume]", file,
                                         lineNo, fields.size()));
        }
        const auto date = ParseDate(fields[0]);
        const auto ofDay = ParseTimeOfDay(fields[1]);
        if (!date || !ofDay) {
            throw InputError(fmt::format("{}:{}:{}: bad {} '{}'", file, lineNo, date ? 2 : 1, date ? "time" : "date",
                                         date ? fields[1] : fields[0]));
        }
        const Timestamp time = *date + *ofDay;
        if (!bars.times.empty() && time <= bars.times.back()) {
            throw InputError(fmt::format("{}:{}:1: bar time {} {} not after the bar before it: a terminal's bars "
                                         "strictly increase in time",
                                         file, lineNo, fields[0], fields[1]));
        }
        std::array<double, 4> ohlc{};
        for (std::size_t c = 0; c < 4; ++c) {
            const auto value = ParseNumber(fields[2 + c]);
            if (!value) throw InputError(fmt::format("{}:{}:{}: '{}' is not a number", file, lineNo, 3 + c, fields[2 + c]));
            ohlc[c] = *value;
        }
        bars.times.push_back(time);
        bars.ohlc.push_back(ohlc);
    }
    return bars;
}

// The files of a folder that carry a pair name, by the tool's rules: the
// timeframe their name states, else their bars' spacing; with `wanted`,
// only the files of that timeframe.
int History(const std::string& folder, const std::string& out, const std::string& wanted) {
    std::optional<Period> only;
    if (!wanted.empty()) {
        only = ParsePeriod(wanted);
        if (!only) throw Usage("period " + wanted + ": expected one of " + PeriodList());
    }
    std::error_code error;
    if (!fs::is_directory(folder, error)) throw InputError(folder + ": not a folder of history exports");
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file() && ToUpper(entry.path().extension().string()) == ".CSV") files.push_back(entry.path());
    if (error) throw InputError(fmt::format("{}: cannot list: {}", folder, error.message()));
    std::sort(files.begin(), files.end());
    // The pairs' files first: they decide the timeframe.
    std::stable_partition(files.begin(), files.end(),
                          [](const fs::path& path) { return PairInName(path.filename().string()) >= 0; });
    std::string bars;
    std::optional<Period> period;
    std::map<std::string, std::string> seen;
    for (const auto& path : files) {
        const int pair = PairInName(path.filename().string());
        const std::string pairName = pair >= 0 ? std::string(kPairNames[static_cast<std::size_t>(pair)]) : "";
        const std::string content = ReadWholeFile(path.string());
        // A file without a pair name is a symbol the broker renamed
        // ("Cable_D1.csv"): charted when it reads as an export of the
        // folder's timeframe, else passed over, as the tool passes it over.
        Bars read;
        try {
            read = ReadBars(content, path.string());
        } catch (const InputError&) {
            if (pair < 0) continue;
            throw;
        }
        const std::vector<Timestamp>& times = read.times;
        const std::optional<Period> stated = PeriodOfFileName(path.filename().string(), pairName);
        const std::optional<Period> filePeriod = stated ? stated : PeriodOfSpacing(BarSpacing(times));
        if (pair < 0 && (!filePeriod || times.empty() || (only && *filePeriod != *only) ||
                         (period && *filePeriod != *period))) {
            continue;
        }
        if (!filePeriod) {
            throw InputError(fmt::format("{}: bars {} apart: expected a timeframe of {}", path.string(),
                                         DescribeSpacing(BarSpacing(times)), PeriodList()));
        }
        if (only && *filePeriod != *only) continue;
        if (period && *filePeriod != *period) {
            throw InputError(fmt::format("{}: {} bars beside {} ones: choose the timeframe with --period", path.string(),
                                         PeriodName(*filePeriod), PeriodName(*period)));
        }
        period = filePeriod;
        const std::string symbol = SymbolOfFile(path.stem().string(), pairName, stated);
        if (seen.count(symbol)) {
            throw InputError(fmt::format("{}: a second file for symbol {} (also {})", path.string(), symbol, seen[symbol]));
        }
        seen[symbol] = path.string();
        if (times.empty()) throw InputError(path.string() + ": no bars");
        bars += fmt::format("symbol {}\n", symbol);
        for (std::size_t i = 0; i < times.size(); ++i) {
            const auto& [open, high, low, close] = read.ohlc[i];
            bars += fmt::format("{} {:.17g} {:.17g} {:.17g} {:.17g} 0\n", times[i], open, high, low, close);
        }
    }
    if (!period) {
        throw InputError(fmt::format("{}: no export{} with a pair's name (EURUSD.csv, EURUSDm_H1.csv)", folder,
                                     only ? fmt::format(" of {}", PeriodName(*only)) : ""));
    }
    const std::string text = fmt::format("kestrova-terminal-history 1\nperiod {}\n", PeriodMinutes(*period)) + bars;
    AtomicFile file(out);
    std::fwrite(text.data(), 1, text.size(), file.Stream());
    file.Commit();
    return 0;
}

int Csv(const std::string& raw, const std::string& out) {
    std::istringstream in(ReadWholeFile(raw));
    std::string line;
    std::getline(in, line);
    if (line != "kestrova-terminal-buffers 1") throw InputError(raw + ": not a buffer file of the harness");
    std::getline(in, line);
    const std::vector<std::string> labels = Split(line, '\t');
    std::vector<Timestamp> times;
    std::vector<std::vector<std::string>> rows;
    while (std::getline(in, line)) {
        const auto fields = Split(line, '\t');
        times.push_back(std::stoll(fields[0]));
        std::vector<std::string> values;
        for (std::size_t c = 1; c < fields.size(); ++c) {
            const std::string& f = fields[c];
            values.push_back(f.empty() ? f : fmt::format("{}", std::strtod(f.c_str(), nullptr)));
        }
        rows.push_back(values);
    }
    std::string text = "time";
    for (const auto& l : labels) text += fmt::format(",{}", l);
    text += '\n';
    const TimeFormat format = ChooseTimeFormat(times);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        text += FormatTimestamp(times[r], format);
        for (const auto& v : rows[r]) text += "," + v;
        text += '\n';
    }
    AtomicFile file(out);
    std::fwrite(text.data(), 1, text.size(), file.Stream());
    file.Commit();
    return 0;
}

// The open time of the higher-timeframe bar holding a daily bar: a week's
// bar opens on its Sunday, a month's on its first day, as the terminal's do.
Timestamp HigherBarTime(Timestamp day, const std::string& timeframe) {
    using namespace std::chrono;
    const sys_days date{days{day / kSecondsPerDay}};
    if (timeframe == "W1") {
        const weekday w{date};
        return (date - days{w.c_encoding()}).time_since_epoch().count() * kSecondsPerDay;
    }
    const year_month_day ymd{date};
    return sys_days{ymd.year() / ymd.month() / 1}.time_since_epoch().count() * kSecondsPerDay;
}

// The daily rows as the bars of a higher timeframe: the first open, the
// highest high, the lowest low and the last close of the days in each.
std::string Aggregate(const std::vector<std::pair<Timestamp, std::array<double, 4>>>& days,
                      const std::string& timeframe) {
    std::string text;
    for (std::size_t i = 0; i < days.size();) {
        const Timestamp open = HigherBarTime(days[i].first, timeframe);
        std::array<double, 4> bar = days[i].second;
        for (++i; i < days.size() && HigherBarTime(days[i].first, timeframe) == open; ++i) {
            bar[1] = std::max(bar[1], days[i].second[1]);
            bar[2] = std::min(bar[2], days[i].second[2]);
            bar[3] = days[i].second[3];
        }
        std::string date = FormatTimestamp(open, TimeFormat::Date);
        std::replace(date.begin(), date.end(), '-', '.');
        text += fmt::format("{},00:00,{},{},{},{},1\n", date, bar[0], bar[1], bar[2], bar[3]);
    }
    return text;
}

void WriteFile(const fs::path& path, const std::string& text) {
    AtomicFile file(path.string());
    std::fwrite(text.data(), 1, text.size(), file.Stream());
    file.Commit();
}

int Sample(const std::string& folder, const std::vector<std::string>& options) {
    int bars = 400;
    std::vector<std::string> higher;  // W1, MN1: further files aggregated from the daily bars
    std::string prefix, suffix, tag = "_D1";
    struct Gap {
        int pair, first, count;
    };
    std::vector<Gap> gaps;
    for (std::size_t i = 0; i < options.size(); ++i) {
        auto value = [&]() {
            if (i + 1 >= options.size()) throw Usage(options[i] + ": needs a value");
            return options[++i];
        };
        const std::string& o = options[i];
        if (o == "--bars") bars = std::stoi(value());
        else if (o == "--prefix") prefix = value();
        else if (o == "--suffix") suffix = value();
        else if (o == "--tag") tag = value();
        else if (o == "--also") {
            for (const std::string& t : Split(value(), ',')) {
                if (t != "W1" && t != "MN1") throw Usage("--also " + t + ": expected W1 or MN1");
                higher.push_back(t);
            }
        }
        else if (o == "--gap") {
            const std::string g = value();
            const auto parts = Split(g, ':');
            const auto pair = parts.size() == 3 ? FindPair(parts[0]) : std::nullopt;
            if (!pair) throw Usage("--gap " + g + ": expected PAIR:FIRST:COUNT");
            gaps.push_back({*pair, std::stoi(parts[1]), std::stoi(parts[2])});
        } else {
            throw Usage("unknown option " + o);
        }
    }
    const PriceTable table = ReadWideCsv(BuiltinPrices(), std::string(kBuiltinPricesName));
    bars = std::clamp(bars, 1, table.Bars());
    const int start = table.Bars() - bars;
    fs::create_directories(folder);
    for (int p = 0; p < kPairCount; ++p) {
        std::string text;
        std::vector<std::pair<Timestamp, std::array<double, 4>>> days;
        for (int b = start; b < table.Bars(); ++b) {
            const int k = b - start;
            const bool dropped = std::any_of(gaps.begin(), gaps.end(), [&](const Gap& g) {
                return g.pair == p && k >= g.first && k < g.first + g.count;
            });
            if (dropped) continue;
            const double close = table.prices[p][static_cast<std::size_t>(b)];
            const double open = b > 0 ? table.prices[p][static_cast<std::size_t>(b - 1)] : close;
            std::string date = FormatTimestamp(table.times[static_cast<std::size_t>(b)], TimeFormat::Date);
            std::replace(date.begin(), date.end(), '-', '.');  // the terminal's form, YYYY.MM.DD
            text += fmt::format("{},00:00,{},{},{},{},1\n", date, open, std::max(open, close), std::min(open, close),
                                close);
            days.push_back({table.times[static_cast<std::size_t>(b)], {open, std::max(open, close), std::min(open, close), close}});
        }
        const std::string symbol = prefix + std::string(kPairNames[p]) + suffix;
        WriteFile(fs::path(folder) / (symbol + tag + ".csv"), text);
        for (const std::string& t : higher) WriteFile(fs::path(folder) / (symbol + "_" + t + ".csv"), Aggregate(days, t));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if ((args.size() == 3 || args.size() == 4) && args[0] == "history") {
            return History(args[1], args[2], args.size() == 4 ? args[3] : "");
        }
        if (args.size() == 3 && args[0] == "csv") return Csv(args[1], args[2]);
        if (args.size() >= 2 && args[0] == "sample") return Sample(args[1], {args.begin() + 2, args.end()});
        throw Usage("usage: terminal_files history DIR OUT | csv RAW OUT | sample DIR [options]");
    } catch (const Usage& e) {
        std::fprintf(stderr, "terminal_files: %s\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}
