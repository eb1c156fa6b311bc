#include "wide_csv.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "text.h"

namespace kestrova_cli {

std::string HeaderKey(std::string_view header) {
    std::string key;
    for (char c : ToUpper(header)) {
        if (c != ' ' && c != '/' && c != '_' && c != '-' && c != '.') key += c;
    }
    return key;
}

namespace {

struct Columns {
    int date = -1;  // the bar time, or its date part when `time` is set too
    int time = -1;  // time of day in a column of its own
    std::array<int, kPairCount> pair{};
    int needed = 0;  // fields a row must have
};

Columns FindColumns(std::string_view headerLine, const std::string& name) {
    Columns columns;
    columns.pair.fill(-1);
    int stamp = -1;
    const auto headers = SplitFields(headerLine);
    for (int i = 0; i < static_cast<int>(headers.size()); ++i) {
        const std::string key = HeaderKey(headers[i]);
        int* slot = nullptr;
        if (key == "DATE") slot = &columns.date;
        else if (key == "TIME") slot = &columns.time;
        else if (key == "DATETIME" || key == "TIMESTAMP") slot = &stamp;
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

PriceTable ReadWideCsv(std::string_view text, const std::string& name) {
    const auto lines = SplitLines(text);
    std::size_t first = 0;
    while (first < lines.size() && TrimField(lines[first]).empty()) ++first;
    if (first == lines.size()) throw InputError(fmt::format("{}: empty file: expected a header row", name));
    const Columns columns = FindColumns(lines[first], name);

    PriceTable table;
    table.source = name;
    int previousLine = 0;
    for (std::size_t l = first + 1; l < lines.size(); ++l) {
        if (TrimField(lines[l]).empty()) continue;
        const int lineNo = static_cast<int>(l) + 1;
        const auto fields = SplitFields(lines[l]);
        if (static_cast<int>(fields.size()) < columns.needed) {
            throw InputError(fmt::format("{}:{}: {} fields, expected at least {} as in the header", name, lineNo,
                                         fields.size(), columns.needed));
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
            const auto price = ParseNumber(field);
            if (!price || !std::isfinite(*price) || *price <= 0.0) {
                throw InputError(fmt::format("{}:{}:{}: {} price '{}' for {}: expected a positive number", name,
                                             lineNo, columns.pair[p] + 1,
                                             price && std::isfinite(*price) ? "non-positive" : "bad", field,
                                             kPairNames[p]));
            }
            table.prices[p].push_back(*price);
        }
        table.times.push_back(*time);
        previousLine = lineNo;
    }
    return table;
}

}  // namespace kestrova_cli
