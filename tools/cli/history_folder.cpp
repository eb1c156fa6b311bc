#include "history_folder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "text.h"

namespace kestrova_cli {

PriceField ParsePriceField(std::string_view name) {
    const std::string upper = ToUpper(name);
    if (upper == "CLOSE") return PriceField::Close;
    if (upper == "OPEN") return PriceField::Open;
    if (upper == "HIGH") return PriceField::High;
    if (upper == "LOW") return PriceField::Low;
    if (upper == "TYPICAL") return PriceField::Typical;
    throw std::invalid_argument(fmt::format("unknown price '{}': expected close, open, high, low or typical", name));
}

std::string_view PriceFieldName(PriceField field) {
    switch (field) {
    case PriceField::Open: return "open";
    case PriceField::High: return "high";
    case PriceField::Low: return "low";
    case PriceField::Typical: return "typical";
    case PriceField::Close: break;
    }
    return "close";
}

SymbolSeries ReadHistoryFile(std::string_view text, const std::string& file, PriceField field) {
    static constexpr std::string_view kColumns[] = {"date", "time", "open", "high", "low", "close"};
    SymbolSeries series;
    series.file = file;
    const auto lines = SplitLines(text);
    int previousLine = 0;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const std::string_view line = TrimField(lines[l]);
        if (line.empty()) continue;
        if (l == 0 && (line.front() < '0' || line.front() > '9')) continue;  // header
        const int lineNo = static_cast<int>(l) + 1;
        const auto fields = SplitFields(line);
        if (fields.size() < 6) {
            throw InputError(fmt::format("{}:{}: {} fields, expected date,time,open,high,low,close[,volume]", file,
                                         lineNo, fields.size()));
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
        if (!series.times.empty()) {
            CheckTimeOrder(series.times.back(), previousLine, time, fmt::format("{}:{}:1", file, lineNo));
        }
        double ohlc[4];
        for (int c = 0; c < 4; ++c) {
            const auto value = ParseNumber(fields[2 + c]);
            if (!value || !std::isfinite(*value) || *value <= 0.0) {
                throw InputError(fmt::format("{}:{}:{}: {} {} price '{}': expected a positive number", file, lineNo,
                                             3 + c, value && std::isfinite(*value) ? "non-positive" : "bad",
                                             kColumns[2 + c], fields[2 + c]));
            }
            ohlc[c] = *value;
        }
        const auto& [open, high, low, close] = ohlc;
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
        previousLine = lineNo;
    }
    return series;
}

int PairOfFileName(std::string_view fileName) {
    const std::string upper = ToUpper(fileName);
    int found = -1;
    for (int p = 0; p < kPairCount; ++p) {
        if (upper.find(kPairNames[p]) == std::string::npos) continue;
        if (found >= 0) return -2;  // two pair names: ambiguous
        found = p;
    }
    return found;
}

PriceTable AlignSeries(const std::array<SymbolSeries, kPairCount>& series, AlignmentReport& report) {
    std::vector<Timestamp> common = series[0].times;
    for (int p = 1; p < kPairCount; ++p) {
        std::vector<Timestamp> both;
        std::set_intersection(common.begin(), common.end(), series[p].times.begin(), series[p].times.end(),
                              std::back_inserter(both));
        common.swap(both);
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
        report.dropped[p] = static_cast<int>(s.times.size() - common.size());
    }
    report.common = static_cast<int>(common.size());
    return table;
}

PriceTable ReadHistoryFolder(const std::string& folder, PriceField field, AlignmentReport& report) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        throw InputError(fmt::format("{}: not a folder: expected a folder of history exports, one CSV per pair",
                                     folder));
    }
    std::array<std::string, kPairCount> files;
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(folder, error)) entries.push_back(entry.path());
    if (error) throw InputError(fmt::format("{}: cannot list: {}", folder, error.message()));
    std::sort(entries.begin(), entries.end());
    for (const auto& path : entries) {
        if (ToUpper(path.extension().string()) != ".CSV" || !fs::is_regular_file(path, error)) continue;
        const std::string name = path.filename().string();
        const int pair = PairOfFileName(name);
        if (pair == -2) {
            throw InputError(fmt::format("{}: the file name names more than one pair: expected one pair per file",
                                         path.string()));
        }
        if (pair < 0) continue;
        if (!files[pair].empty()) {
            throw InputError(fmt::format("{}: second file for {} (also {}): expected one file per pair, of one "
                                         "timeframe",
                                         path.string(), kPairNames[pair], files[pair]));
        }
        files[pair] = path.string();
    }
    std::string missing;
    for (int p = 0; p < kPairCount; ++p) {
        if (files[p].empty()) missing += fmt::format("{}{}", missing.empty() ? "" : ", ", kPairNames[p]);
    }
    if (!missing.empty()) {
        throw InputError(fmt::format("{}: no file for {}: expected one CSV per pair, its name containing the pair "
                                     "(EURUSD.csv, EURUSDm_H1.csv)",
                                     folder, missing));
    }
    std::array<SymbolSeries, kPairCount> series;
    for (int p = 0; p < kPairCount; ++p) {
        series[p] = ReadHistoryFile(ReadWholeFile(files[p]), files[p], field);
        if (series[p].times.empty()) {
            throw InputError(fmt::format("{}: no bars: expected lines date,time,open,high,low,close[,volume]",
                                         files[p]));
        }
    }
    PriceTable table = AlignSeries(series, report);
    if (table.times.empty()) {
        throw InputError(fmt::format("{}: no bar time is common to all ten files: expected exports of one "
                                     "timeframe over overlapping dates",
                                     folder));
    }
    table.source = fmt::format("{} ({} prices)", folder, PriceFieldName(field));
    return table;
}

}  // namespace kestrova_cli
