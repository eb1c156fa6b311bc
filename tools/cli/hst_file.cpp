#include "hst_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "period.h"
#include "text.h"

namespace kestrova_cli {
namespace {

namespace fs = std::filesystem;

// The header: version at 0, copyright (64 bytes) at 4, symbol (12 bytes) at
// 68, period at 80, then digits, time sign, last sync and 52 unused bytes.
constexpr std::size_t kHeaderBytes = 148;
constexpr std::size_t kSymbolAt = 68, kSymbolBytes = 12, kPeriodAt = 80;

// Where a record's fields lie. Format 400: int32 time, then doubles open,
// low, high, close, volume. Format 401: int64 time, doubles open, high, low,
// close, int64 tick volume, int32 spread, int64 real volume, packed (60
// bytes, where an aligned struct would take 64).
struct RecordLayout {
    std::size_t bytes;
    std::size_t timeBytes;
    std::array<std::size_t, 4> at;  // of open, high, low, close
};
constexpr RecordLayout kLayout400{44, 4, {4, 20, 12, 28}};
constexpr RecordLayout kLayout401{60, 8, {8, 16, 24, 32}};
constexpr std::string_view kPriceNames[] = {"open", "high", "low", "close"};

// The latest bar time the terminals' datetime holds: 3000.12.31 23:59:59.
constexpr Timestamp kLastTime = 32535215999;

const RecordLayout& LayoutOf(int version) { return version == 400 ? kLayout400 : kLayout401; }

std::uint64_t LittleEndian(const unsigned char* bytes, std::size_t n) {
    std::uint64_t value = 0;
    for (std::size_t i = n; i-- > 0;) value = value << 8 | bytes[i];
    return value;
}

std::int32_t Int32At(const unsigned char* bytes) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(LittleEndian(bytes, 4)));
}

std::int64_t Int64At(const unsigned char* bytes) { return static_cast<std::int64_t>(LittleEndian(bytes, 8)); }

double DoubleAt(const unsigned char* bytes) { return std::bit_cast<double>(LittleEndian(bytes, 8)); }

[[noreturn]] void Refuse(const std::string& path, std::uint64_t offset, const std::string& what) {
    throw InputError(fmt::format("{}: byte {}: {}", path, offset, what));
}

// The symbol must stand in the file name, followed by no letter, and a
// period the name states (minutes right after the symbol, or a period's
// name) must be the header's.
void CheckName(const std::string& path, const HstHeader& header) {
    const std::string name = fs::path(path).filename().string();
    const std::string stem = ToUpper(fs::path(path).stem().string());
    const std::string symbol = ToUpper(header.symbol);
    const std::string expected = fmt::format("{}{}.hst", Printable(header.symbol), header.periodMinutes);
    std::size_t at = stem.find(symbol);
    while (at != std::string::npos && at + symbol.size() < stem.size() &&
           std::isalpha(static_cast<unsigned char>(stem[at + symbol.size()]))) {
        at = stem.find(symbol, at + 1);
    }
    if (at == std::string::npos) {
        Refuse(path, kSymbolAt,
               fmt::format("the header's symbol '{}' disagrees with the file name {}: expected the file named after "
                           "its symbol and period ({})",
                           Printable(header.symbol), Printable(name), expected));
    }
    std::size_t end = at + symbol.size();
    while (end < stem.size() && std::isdigit(static_cast<unsigned char>(stem[end]))) ++end;
    std::optional<std::string> named;
    if (end > at + symbol.size()) {
        named = stem.substr(at + symbol.size(), end - at - symbol.size());
    } else if (const auto period = PeriodOfFileName(name, symbol)) {
        named = std::to_string(PeriodMinutes(*period));
    }
    if (named && *named != std::to_string(header.periodMinutes)) {
        Refuse(path, kPeriodAt,
               fmt::format("the header's period of {} minutes disagrees with the file name {} ({} minutes): "
                           "expected the file named after its symbol and period ({})",
                           header.periodMinutes, Printable(name), *named, expected));
    }
}

// A record's prices by the rule of an export's lines (CheckBar): each a
// positive finite number, high not below low, open and close within [low,
// high]. Nothing for a bar at fault under InvalidPrices::Gap.
std::optional<double> CheckedPrice(const std::string& path, std::uint64_t offset, const RecordLayout& layout,
                                   const unsigned char* record, PriceField field, InvalidPrices invalid) {
    std::array<double, 4> ohlc;
    for (int c = 0; c < 4; ++c) ohlc[c] = DoubleAt(record + layout.at[c]);
    const BarCheck check = CheckBar(ohlc);
    if (check.fault != PriceFault::None && invalid == InvalidPrices::Gap) return std::nullopt;
    const auto& [open, high, low, close] = ohlc;
    const int c = check.field;
    switch (check.fault) {
    case PriceFault::None: break;
    case PriceFault::NotANumber:
    case PriceFault::NotPositive:
        Refuse(path, offset + layout.at[c],
               fmt::format("{} {} price {}: expected a positive number",
                           check.fault == PriceFault::NotPositive ? "non-positive" : "non-finite", kPriceNames[c],
                           ohlc[c]));
    case PriceFault::HighBelowLow:
        Refuse(path, offset + layout.at[1], fmt::format("high {} below low {}: expected high >= low", high, low));
    case PriceFault::OutsideRange:
        Refuse(path, offset + layout.at[c],
               fmt::format("{} {} outside low {} ... high {}: expected a price within its bar's range",
                           kPriceNames[c], ohlc[c], low, high));
    }
    switch (field) {
    case PriceField::Open: return open;
    case PriceField::High: return high;
    case PriceField::Low: return low;
    case PriceField::Typical: {
        const double typical = (high + low + close) / 3.0;
        if (!std::isfinite(typical)) {  // the sum of three huge prices
            Refuse(path, offset,
                   fmt::format("typical price of high {}, low {} and close {} overflows: expected prices below 1e308",
                               high, low, close));
        }
        return typical;
    }
    case PriceField::Close: break;
    }
    return close;
}

void ReadExactly(std::ifstream& in, const std::string& path, unsigned char* bytes, std::size_t n) {
    in.read(reinterpret_cast<char*>(bytes), static_cast<std::streamsize>(n));
    if (static_cast<std::size_t>(in.gcount()) != n) {
        throw InputError(fmt::format("{}: cannot read: {}", path, in.bad() ? std::strerror(errno) : "the file shrank"));
    }
}

// Opens the file and reads and checks its header; `in` is left at the first record.
HstHeader OpenHst(const std::string& path, std::ifstream& in) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) throw InputError(fmt::format("{}: cannot read: {}", path, error.message()));
    in.open(path, std::ios::binary);
    if (!in) throw InputError(fmt::format("{}: cannot open: {}", path, std::strerror(errno)));
    if (size < kHeaderBytes) {
        Refuse(path, size,
               fmt::format("the file ends inside the {}-byte header: expected a history file (.hst)", kHeaderBytes));
    }
    unsigned char bytes[kHeaderBytes];
    ReadExactly(in, path, bytes, kHeaderBytes);
    HstHeader header;
    header.version = Int32At(bytes);
    if (header.version != 400 && header.version != 401) {
        Refuse(path, 0,
               fmt::format("format version {}: expected 400 or 401 (a history file .hst)", header.version));
    }
    const char* symbol = reinterpret_cast<const char*>(bytes + kSymbolAt);
    header.symbol.assign(symbol, std::find(symbol, symbol + kSymbolBytes, '\0'));
    if (header.symbol.empty()) Refuse(path, kSymbolAt, "no symbol: expected the symbol's name, NUL-padded");
    header.periodMinutes = Int32At(bytes + kPeriodAt);
    if (header.periodMinutes <= 0) {
        Refuse(path, kPeriodAt,
               fmt::format("period {}: expected the timeframe's length in minutes", header.periodMinutes));
    }
    const RecordLayout& layout = LayoutOf(header.version);
    const std::uintmax_t body = size - kHeaderBytes;
    header.records = static_cast<std::int64_t>(body / layout.bytes);
    if (const std::uintmax_t rest = body % layout.bytes; rest != 0) {
        Refuse(path, size - rest,
               fmt::format("truncated record: {} of the {} bytes of a format-{} record", rest, layout.bytes,
                           header.version));
    }
    CheckName(path, header);
    return header;
}

}  // namespace

HstHeader ReadHstHeader(const std::string& path) {
    std::ifstream in;
    return OpenHst(path, in);
}

SymbolSeries ReadHstFile(const std::string& path, PriceField field, InvalidPrices invalid) {
    std::ifstream in;
    const HstHeader header = OpenHst(path, in);
    if (header.records == 0) Refuse(path, kHeaderBytes, "no bar records after the header: expected a file with bars");
    const RecordLayout& layout = LayoutOf(header.version);
    SymbolSeries series;
    series.file = path;
    series.times.reserve(static_cast<std::size_t>(header.records));
    series.prices.reserve(static_cast<std::size_t>(header.records));
    // Streamed in blocks of records, so that memory holds the bars, not the file.
    constexpr std::int64_t kBlockRecords = 4096;
    std::vector<unsigned char> block(static_cast<std::size_t>(kBlockRecords) * layout.bytes);
    std::uint64_t offset = kHeaderBytes;
    bool any = false;  // a record was read (left out or not); `previous` is its time
    Timestamp previous = 0;
    for (std::int64_t first = 0; first < header.records; first += kBlockRecords) {
        const std::size_t count = static_cast<std::size_t>(std::min(kBlockRecords, header.records - first));
        ReadExactly(in, path, block.data(), count * layout.bytes);
        for (std::size_t r = 0; r < count; ++r, offset += layout.bytes) {
            const unsigned char* record = block.data() + r * layout.bytes;
            const Timestamp time = layout.timeBytes == 4 ? Int32At(record) : Int64At(record);
            if (time < 0 || time > kLastTime) {
                Refuse(path, offset, fmt::format("bar time {}: expected seconds from 1970.01.01 to 3000.12.31", time));
            }
            if (any && time <= previous) {
                const TimeFormat format = ChooseTimeFormat(std::array{previous, time});
                Refuse(path, offset,
                       fmt::format("bar time {} {} {} of the record before: expected records in time order, one per "
                                   "bar",
                                   FormatTimestamp(time, format), time == previous ? "repeats" : "is earlier than",
                                   FormatTimestamp(previous, format)));
            }
            any = true;
            previous = time;
            const std::optional<double> price = CheckedPrice(path, offset, layout, record, field, invalid);
            if (!price) {
                series.invalid.push_back(time);
                continue;
            }
            series.prices.push_back(*price);
            series.times.push_back(time);
        }
    }
    return series;
}

}  // namespace kestrova_cli
