/*
 * Text helpers that the readers build on: SplitLines cuts a file into lines, SplitFields cuts a
 * line at its commas and passes each piece through TrimField, and ParseNumber reads a piece as a
 * number. The splitting and trimming functions copy nothing; their views point into the caller's
 * text, which must outlive them. ToUpper and Printable return strings of their own.
 */
#include "text.h"

#include <cctype>
#include <charconv>

namespace kestrova_cli {

std::string ToUpper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

std::string_view TrimField(std::string_view field) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!field.empty() && blank(field.front())) field.remove_prefix(1);
    while (!field.empty() && blank(field.back())) field.remove_suffix(1);
    // The size test keeps a lone quote from counting as both ends. Blanks inside the quotes stay,
    // as trimming is already done.
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
        field = field.substr(1, field.size() - 2);
    }
    return field;
}

std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        // At the last field `comma` is npos and substr cuts the oversized count at the end of the
        // line. An empty line gives one empty field, "a," gives two.
        fields.push_back(TrimField(line.substr(start, comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return fields;
}

std::optional<double> ParseNumber(std::string_view text) {
    // from_chars does not accept a leading plus sign.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so "1.5x" leaves ptr short of the
    // end. It does accept "inf" and "nan"; callers must test for those.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::string Printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass unchanged, which keeps UTF-8 text readable.
        if (byte >= 0x20 && byte != 0x7F) {
            out += c;
        } else {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // Empty lines are kept, so index + 1 is the line number in the file. A final line end adds no
    // extra line: "a\nb\n" gives two.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

}  // namespace kestrova_cli
