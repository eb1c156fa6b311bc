// Fuzz target: the tool's readers on arbitrary bytes. The first byte picks
// the reader: the wide CSV, one history export (with each price field), or
// ten history exports (the rest split at NUL bytes) aligned on their common
// bar times. A reader either returns a consistent table or throws
// InputError; any other exception, a crash or an inconsistent table is a
// finding.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cli/history_folder.h"
#include "cli/price_table.h"
#include "cli/wide_csv.h"

namespace {

using namespace kestrova_cli;

void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "\ninconsistent result: %s\n", what);
    std::abort();
}

void CheckPrices(const std::vector<Timestamp>& times, const std::vector<double>& prices) {
    Require(prices.size() == times.size(), "a price series differs in length from its bar times");
    for (std::size_t i = 1; i < times.size(); ++i) Require(times[i - 1] < times[i], "bar times not increasing");
    for (const double p : prices) Require(std::isfinite(p) && p > 0.0, "a price is not a positive finite number");
}

void CheckTable(const PriceTable& table) {
    for (const auto& prices : table.prices) CheckPrices(table.times, prices);
}

constexpr PriceField kFields[] = {PriceField::Close, PriceField::Open, PriceField::High, PriceField::Low,
                                  PriceField::Typical};

// The aligned table keeps exactly the bar times all ten series have, each
// with that series' price at the time.
void CheckAligned(const std::array<SymbolSeries, kPairCount>& series, const PriceTable& table,
                  const AlignmentReport& report) {
    CheckTable(table);
    Require(report.common == table.Bars(), "the report's common bar count differs from the table's");
    for (int p = 0; p < kPairCount; ++p) {
        const auto& s = series[p];
        // Each series plus the times it lacks is every time of any series.
        Require(s.times.size() + report.lacking[p].size() ==
                    static_cast<std::size_t>(report.common + report.dropped),
                "the times a series lacks do not complete it to all bar times");
        for (const Timestamp t : report.lacking[p]) {
            Require(!std::binary_search(s.times.begin(), s.times.end(), t), "a series lacks a time it has");
        }
        std::size_t j = 0;
        for (int b = 0; b < table.Bars(); ++b) {
            while (j < s.times.size() && s.times[j] < table.times[b]) ++j;
            Require(j < s.times.size() && s.times[j] == table.times[b], "a kept bar time is missing from a series");
            Require(s.prices[j] == table.prices[p][b], "a kept price is not the series' price at its time");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int reader = data[0] % 3;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        if (reader == 0) {
            CheckTable(ReadWideCsv(text, "input.csv"));
        } else if (reader == 1) {
            for (const PriceField field : kFields) {
                const SymbolSeries s = ReadHistoryFile(text, "EURUSD.csv", field);
                CheckPrices(s.times, s.prices);
            }
        } else {
            std::array<SymbolSeries, kPairCount> series;
            std::size_t from = 0;
            for (int p = 0; p < kPairCount; ++p) {
                const std::size_t begin = std::min(from, text.size());
                const std::size_t end = std::min(text.find('\0', begin), text.size());
                series[p] = ReadHistoryFile(text.substr(begin, end - begin), "pair" + std::to_string(p) + ".csv",
                                            PriceField::Close);
                CheckPrices(series[p].times, series[p].prices);
                from = end + 1;
            }
            AlignmentReport report;
            const PriceTable table = AlignSeries(series, report);
            CheckAligned(series, table, report);
        }
    } catch (const InputError&) {
        // refused with a message: the expected outcome for bad input
    }
    return 0;
}
