#include "splice.h"

#include <cctype>

namespace kestrova_generate {
namespace {

constexpr const char* kBegin = "BEGIN GENERATED ";
constexpr const char* kEnd = "END GENERATED ";

// The block name after `marker` in `line`, or "" when the line has none.
std::string MarkedName(const std::string& line, const std::string& marker) {
    const auto at = line.find(marker);
    if (at == std::string::npos) return "";
    std::string name;
    for (std::size_t i = at + marker.size(); i < line.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (!std::isalnum(c) && c != '-') break;
        name += line[i];
    }
    return name;
}

}  // namespace

std::string FirstDifference(const std::string& old, const std::string& fresh, int first) {
    std::size_t a = 0, b = 0;
    for (int line = first;; ++line) {
        const std::size_t ea = old.find('\n', a), eb = fresh.find('\n', b);
        const std::string la = a < old.size() ? old.substr(a, ea - a) : "(the end)";
        const std::string lb = b < fresh.size() ? fresh.substr(b, eb - b) : "(the end)";
        if (la != lb) return "from line " + std::to_string(line) + ": `" + la + "` should be `" + lb + "`";
        if (ea == std::string::npos || eb == std::string::npos) return "at its end";
        a = ea + 1;
        b = eb + 1;
    }
}

Spliced Splice(const std::string& text, const Generator& generate) {
    Spliced out;
    std::string open;      // the block being read, "" outside blocks
    std::string old;       // its current text
    int openLine = 0;
    int number = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t next = text.find('\n', at);
        // Each line keeps its line break, so joining the lines gives back the text unchanged, even
        // when the last one has none.
        const std::size_t end = next == std::string::npos ? text.size() : next + 1;
        const std::string line = text.substr(at, end - at);
        at = end;
        ++number;
        const std::string begins = MarkedName(line, kBegin);
        const std::string ends = MarkedName(line, kEnd);
        if (open.empty()) {
            out.text += line;
            if (!ends.empty()) {
                out.errors.push_back("line " + std::to_string(number) + ": END GENERATED " + ends +
                                     " without its BEGIN");
            } else if (!begins.empty()) {
                open = begins;
                openLine = number;
                old.clear();
            }
            continue;
        }
        if (!begins.empty()) {
            out.errors.push_back("line " + std::to_string(number) + ": BEGIN GENERATED " + begins +
                                 " inside block " + open + " of line " + std::to_string(openLine));
        }
        // Only an END with the name of the open block closes it; any other line, a nested BEGIN
        // included, is part of the content.
        if (ends != open) {
            old += line;
            continue;
        }
        const auto fresh = generate(open);
        out.blocks.push_back(open);
        if (!fresh) {
            out.errors.push_back("line " + std::to_string(openLine) + ": no generator for block '" + open + "'");
            // Without a generator the block keeps its current content.
            out.text += old;
        } else {
            if (*fresh != old) out.stale.push_back(open + " (" + FirstDifference(old, *fresh, openLine + 1) + ")");
            // The fresh text has to end with a line break, or the END marker would land on its
            // last line.
            out.text += *fresh;
        }
        out.text += line;
        open.clear();
    }
    if (!open.empty()) {
        out.errors.push_back("line " + std::to_string(openLine) + ": BEGIN GENERATED " + open +
                             " is not closed by END GENERATED " + open);
        // The content held back for an unclosed block is written out here, so the rest of the file
        // is not lost.
        out.text += old;
    }
    return out;
}

}  // namespace kestrova_generate
