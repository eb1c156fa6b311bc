// The shipped daily prices of the ten pairs (data/ten-pairs-daily.csv),
// built into the tool so that it shows real results without an input file.
#pragma once

#include <string_view>

namespace kestrova_cli {

// The CSV text, as in the file (compiled in by cmake/EmbedFile.cmake).
std::string_view BuiltinPrices();

inline constexpr std::string_view kBuiltinPricesName = "built-in daily rates (data/ten-pairs-daily.csv)";

}  // namespace kestrova_cli
