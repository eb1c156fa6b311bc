// Writes series as CSV: a header "time,<name>,...", then one row per bar.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "series_table.h"

namespace kestrova_cli {

// Values are written in the shortest form that reads back to the same double.
// Throws OutputError naming `name` when a write fails.
void WriteCsv(const SeriesTable& table, std::FILE* out, std::string_view name);

// To `path` atomically, or to standard output when path is "-" or empty.
// Throws OutputError.
void WriteCsvFile(const SeriesTable& table, const std::string& path);

}  // namespace kestrova_cli
