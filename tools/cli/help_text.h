// How the command line speaks: --help without the parser's notation, and
// the nearest names for a mistyped option or command.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

namespace kestrova_cli {

// Help lines as "--count INT   Bars per window ... (default: 100)": the value's
// name, the description and its default; no parser notation.
std::shared_ptr<CLI::Formatter> MakeHelpFormatter();

// The names closest to a mistyped `word` (case aside, by edit distance, or
// those it begins), best first; none when nothing is close.
std::vector<std::string> NearestNames(std::string_view word, const std::vector<std::string>& names);

// " (did you mean --count?)", " (did you mean nd or raw?)"; empty for none.
std::string DidYouMean(const std::vector<std::string>& nearest);

}  // namespace kestrova_cli
