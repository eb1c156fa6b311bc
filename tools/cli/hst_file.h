// Reader of the terminal's own history files, <SYMBOL><minutes>.hst in a
// server folder of its history/: a 148-byte header, then packed bar records
// of 44 bytes (format 400) or 60 bytes (format 401), little-endian.
#pragma once

#include <cstdint>
#include <string>

#include "history_folder.h"

namespace kestrova_cli {

struct HstHeader {
    int version = 0;         // 400 or 401
    std::string symbol;      // as the server names it ("EURUSDm")
    int periodMinutes = 0;   // the timeframe's length
    std::int64_t records = 0;
};

// Reads and checks the header of `path`: the format version, the symbol and
// the period, agreeing with the file's name (symbol, then the period's
// minutes, as the terminal names them); and that whole records follow it.
// Throws InputError naming the file and the byte offset.
HstHeader ReadHstHeader(const std::string& path);

// The bars of `path`, its header checked as ReadHstHeader does; every
// record's time must follow the one before and its prices obey the rules
// of an export's lines (CheckBar); with InvalidPrices::Gap a bar at fault is
// left out (SymbolSeries::invalid). Throws InputError naming the file and the
// byte offset of the record and field.
SymbolSeries ReadHstFile(const std::string& path, PriceField field, InvalidPrices invalid = InvalidPrices::Refuse);

}  // namespace kestrova_cli
