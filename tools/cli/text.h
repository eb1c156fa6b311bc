// Small text helpers for the readers: case, trimming, field splitting and
// number parsing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova_cli {

std::string ToUpper(std::string_view text);

// Without leading and trailing blanks (spaces, tabs, CR) and without one pair
// of surrounding double quotes.
std::string_view TrimField(std::string_view field);

// The comma-separated fields of one line, each trimmed.
std::vector<std::string_view> SplitFields(std::string_view line);

// The whole of `text` as a decimal number ("1.0842", "-3", "2e-4"), or
// nothing when any character is left over.
std::optional<double> ParseNumber(std::string_view text);

// `text` with every ASCII control character and DEL written as \xNN, so that
// bytes quoted from a bad input cannot act on the terminal showing the
// message.
std::string Printable(std::string_view text);

// Splits a whole file into lines without their line ends (LF or CRLF); a
// byte-order mark at the start is skipped.
std::vector<std::string_view> SplitLines(std::string_view text);

}  // namespace kestrova_cli
