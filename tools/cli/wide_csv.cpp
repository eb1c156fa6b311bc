#include "wide_csv.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "text.h"

namespace kestrova_cli {

// Header name with case, blanks and separators ("EUR/USD", "eur_usd") left out.
std::string HeaderKey(std::string_view header) {
    // "Eur/Usd" becomes "EURUSD" and "date_time" becomes "DATETIME", so FindColumns compares
    // against one spelling of each name.
    std::string key;
    for (char c : ToUpper(header)) {
        if (c != ' ' && c != '/' && c != '_' && c != '-' && c != '.') key += c;
    }
    return key;
}

namespace {

bool IsTimeKey(const std::string& key) {
    return key == "DATE" || key == "TIME" || key == "DATETIME" || key == "TIMESTAMP";
}

// Whether a header split at another separator than the comma names a bar
// time column: a file of another locale's CSV.
bool SplitsIntoColumns(std::string_view header, char separator) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = header.find(separator, start);
        if (IsTimeKey(HeaderKey(TrimField(header.substr(start, end - start))))) return true;
        if (end == std::string_view::npos) return false;
        start = end + 1;
    }
}

struct Columns {
    int date = -1;  // the bar time, or its date part when `time` is set too
    int time = -1;  // time of day in a column of its own
    std::array<int, kPairCount> pair{};
    int needed = 0;  // fields a row must have
    int header = 0;  // fields of the header: a row may have more only when they are blank
};

Columns FindColumns(std::string_view headerLine, const std::string& name) {
    Columns columns;
    columns.pair.fill(-1);
    int stamp = -1;
    const auto headers = SplitFields(headerLine);
    columns.header = static_cast<int>(headers.size());
    for (int i = 0; i < static_cast<int>(headers.size()); ++i) {
        const std::string key = HeaderKey(headers[i]);
        int* slot = nullptr;
        if (key == "DATE") slot = &columns.date;
        else if (key == "TIME") slot = &columns.time;
        else if (IsTimeKey(key)) slot = &stamp;
        else if (const auto pair = FindPair(key)) slot = &columns.pair[*pair];
        if (slot == nullptr) continue;
        if (*slot >= 0) {
            throw InputError(fmt::format("{}:1:{}: column '{}' appears twice (also column {})", name, i + 1,
                                         headers[i], *slot + 1));
        }
        *slot = i;
    }
    if (stamp >= 0) {
        columns.date = stamp;
        columns.time = -1;
    } else if (columns.date < 0) {
        columns.date = columns.time;
        columns.time = -1;
    }
    if (columns.date < 0 && headers.size() == 1) {
        for (const char separator : {';', '\t'}) {
            if (SplitsIntoColumns(headerLine, separator)) {
                throw InputError(fmt::format("{}:1: columns separated by '{}': expected comma-separated columns "
                                             "with '.' as the decimal mark",
                                             name, separator == '\t' ? "\\t" : ";"));
            }
        }
    }
    if (columns.date < 0) {
        throw InputError(fmt::format("{}:1: no bar time column: expected a column named date, time, datetime or "
                                     "timestamp in the header",
                                     name));
    }
    std::vector<std::string_view> missing;
    for (int p = 0; p < kPairCount; ++p) {
        if (columns.pair[p] < 0) missing.push_back(kPairNames[p]);
        columns.needed = std::max(columns.needed, columns.pair[p] + 1);
    }
    if (!missing.empty()) {
        throw InputError(fmt::format("{}:1: missing pair column(s) {}: expected a column for each of {}", name,
                                     fmt::join(missing, ", "), PairList()));
    }
    columns.needed = std::max({columns.needed, columns.date + 1, columns.time + 1});
    return columns;
}

}  // namespace

PriceTable ReadWideCsv(LineSource& lines, InvalidPrices invalid, AlignmentReport& report) {
    const std::string& name = lines.Name();
    std::string_view line;
    bool header = false;
    while (!header && lines.Next(line)) header = !TrimField(line).empty();
    if (!header) throw InputError(fmt::format("{}: empty file: expected a header row", name));
    const Columns columns = FindColumns(line, name);

    PriceTable table;
    table.source = name;
    int previousLine = 0;
    while (lines.Next(line)) {
        if (TrimField(line).empty()) continue;
        const int lineNo = lines.LineNumber();
        const auto fields = SplitFields(line);
        if (static_cast<int>(fields.size()) < columns.needed) {
            throw InputError(fmt::format("{}:{}: {} fields, expected at least {} as in the header", name, lineNo,
                                         fields.size(), columns.needed));
        }
        // A field beyond the header's would shift the columns: a decimal comma most often.
        for (std::size_t f = columns.header; f < fields.size(); ++f) {
            if (fields[f].empty()) continue;
            throw InputError(fmt::format("{}:{}:{}: {} fields, more than the header's {}: expected one field per "
                                         "column (is ',' a decimal mark here? expected '.')",
                                         name, lineNo, f + 1, fields.size(), columns.header));
        }
        std::optional<Timestamp> time;
        if (columns.time >= 0) {
            const auto date = ParseDate(fields[columns.date]);
            const auto ofDay = ParseTimeOfDay(fields[columns.time]);
            if (date && ofDay) time = *date + *ofDay;
            if (!date || !ofDay) {
                const int bad = date ? columns.time : columns.date;
                throw InputError(fmt::format("{}:{}:{}: bad {} '{}': expected {}", name, lineNo, bad + 1,
                                             date ? "time" : "date", fields[bad],
                                             date ? "HH:MM or HH:MM:SS" : "YYYY-MM-DD or YYYY.MM.DD"));
            }
        } else {
            time = ParseTimestamp(fields[columns.date]);
            if (!time) {
                throw InputError(fmt::format("{}:{}:{}: bad timestamp '{}': expected YYYY-MM-DD, optionally "
                                             "followed by HH:MM or HH:MM:SS",
                                             name, lineNo, columns.date + 1, fields[columns.date]));
            }
        }
        const std::string where = fmt::format("{}:{}:{}", name, lineNo, columns.date + 1);
        if (!table.times.empty()) CheckTimeOrder(table.times.back(), previousLine, *time, where);
        for (int p = 0; p < kPairCount; ++p) {
            const std::string_view field = fields[columns.pair[p]];
            const double price = ParseNumber(field).value_or(NAN);
            const PriceFault fault = CheckPrice(price);
            if (fault != PriceFault::None && invalid == InvalidPrices::Refuse) {
                throw InputError(fmt::format("{}:{}:{}: {} price '{}' for {}: expected a positive number", name,
                                             lineNo, columns.pair[p] + 1,
                                             fault == PriceFault::NotPositive ? "non-positive" : "bad", field,
                                             kPairNames[p]));
            }
            table.prices[p].push_back(fault == PriceFault::None ? price : NAN);  // NaN: left out below
        }
        table.times.push_back(*time);
        previousLine = lineNo;
    }
    if (invalid == InvalidPrices::Gap) GapUnusablePrices(table, report);
    return table;
}

PriceTable ReadWideCsv(std::string_view text, const std::string& name) {
    LineSource lines(text, name);
    AlignmentReport report;
    return ReadWideCsv(lines, InvalidPrices::Refuse, report);
}

}  // namespace kestrova_cli
