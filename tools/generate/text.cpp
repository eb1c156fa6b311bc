/*
 * Breaks argument lists and comments into lines of limited width for the generated sources.
 * WrapList lets Fill distribute the arguments and Join put them together, first aligned after the
 * head and then, if that fails, from a fixed indent. TrailingComment wraps by words and keeps its
 * own count of the current column.
 */
#include "text.h"

#include <algorithm>
#include <sstream>

namespace kestrova_generate {
namespace {

// The items filled into lines that start at `column` (the first line's
// start is already written) and end at `width`; empty when one item alone
// does not fit.
std::vector<std::string> Fill(const std::vector<std::string>& items, const std::string& tail, int column,
                              int width) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The comma or the tail is attached before measuring, so it counts towards the width.
        const std::string item = items[i] + (i + 1 < items.size() ? "," : tail);
        std::string& line = lines.back();
        // With column 10 and width 20, "int b);" after "int a," would need 10 + 6 + 1 + 7 = 24
        // columns and starts a new line.
        if (!line.empty() && column + static_cast<int>(line.size() + 1 + item.size()) > width) {
            lines.push_back(item);
        } else {
            line += (line.empty() ? "" : " ") + item;
        }
        // Reads lines.back() again because push_back may have moved the strings and left `line`
        // dangling.
        if (column + static_cast<int>(lines.back().size()) > width) return {};
    }
    return lines;
}

std::string Join(const std::vector<std::string>& lines, const std::string& first, int column) {
    std::string text = first;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            text += '\n';
            text.append(column, ' ');
        }
        text += lines[i];
    }
    return text;
}


}  // namespace

std::string WrapList(const std::string& head, const std::vector<std::string>& items, const std::string& tail,
                     int width, int alignedLines, int indent) {
    if (items.empty()) return head + tail;
    const int aligned = static_cast<int>(head.size());
    const auto alignedFill = Fill(items, tail, aligned, width);
    // An empty fill means that some argument does not fit beside the head.
    if (!alignedFill.empty() && static_cast<int>(alignedFill.size()) <= alignedLines)
        return Join(alignedFill, head, aligned);
    std::string broken = head;
    broken += '\n';
    broken.append(indent, ' ');
    return Join(Fill(items, tail, indent, width), broken, indent);
}

std::string TrailingComment(const std::string& code, int column, const std::string& open,
                            const std::string& text, const std::string& close, int width) {
    std::string out = code;
    int pad = column - static_cast<int>(code.size());
    // Code that reaches the column still gets one blank: 50 characters with column 44 put the
    // comment at column 51. Empty code at column 0 gets none.
    if (pad < 1) pad = code.empty() ? 0 : 1;
    out.append(pad, ' ');
    const int start = static_cast<int>(out.size());
    out += open;
    out += ' ';
    const std::string continued = open == "/*" ? " *" : open;
    int length = start + static_cast<int>(open.size()) + 1;
    // A range "0 ... 5" stays on one line: its blanks are kept apart from
    // those that separate words until the words are laid out.
    constexpr char kGlue = '\x1f';
    // The closing sign is appended as a last word, so it wraps like the others; when it is empty,
    // the extraction skips the blank left over. The glue character is not whitespace, so a range
    // is read as one word.
    std::istringstream words(ReplaceAll(text, " ... ", std::string(1, kGlue) + "..." + kGlue) + " " + close);
    bool first = true;
    for (std::string word; words >> word;) {
        std::replace(word.begin(), word.end(), kGlue, ' ');
        // The first word of a line is placed whatever its length, so a word wider than the line
        // overruns it instead of leaving an empty comment line.
        if (!first && length + 1 + static_cast<int>(word.size()) > width) {
            out += '\n';
            out.append(start, ' ');
            out += continued;
            out += ' ';
            length = start + static_cast<int>(continued.size()) + 1;
            first = true;
        }
        if (!first) {
            out += ' ';
            ++length;
        }
        out += word;
        length += static_cast<int>(word.size());
        first = false;
    }
    return out;
}

std::string CComment(const std::string& doc) {
    std::string text = "/*";
    for (std::size_t at = 0;;) {
        const std::size_t end = doc.find('\n', at);
        const std::string line = doc.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // A blank line of the text stays a bare " *", without trailing space.
        if (!line.empty()) text += ' ';
        text += line;
        if (end == std::string::npos) break;
        text += "\n *";
        at = end + 1;
    }
    return text + " */";
}

// The search goes on behind the inserted text, so `to` may contain `from`. `from` must not be
// empty, because an empty string is found at every position.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace kestrova_generate
