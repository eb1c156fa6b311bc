#include "kit_copy.h"

namespace kestrova_generate {
namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

std::string KitCopy(const std::string& shared, int kit) {
    const std::string mine = kit == 4 ? "@MQL4-ONLY@" : "@MQL5-ONLY@";
    const std::string other = kit == 4 ? "@MQL5-ONLY@" : "@MQL4-ONLY@";
    std::string copy;
    for (std::size_t at = 0; at < shared.size();) {
        const std::size_t next = shared.find('\n', at);
        const std::size_t end = next == std::string::npos ? shared.size() : next + 1;
        std::string line = shared.substr(at, end - at);
        at = end;
        if (line.rfind(other, 0) == 0) continue;
        if (line.rfind(mine, 0) == 0) line.erase(0, mine.size());
        copy += line;
    }
    ReplaceAll(copy, "@MQL@", kit == 4 ? "MQL4" : "MQL5");
    ReplaceAll(copy, "@BITS@", kit == 4 ? "32" : "64");
    return copy;
}

}  // namespace kestrova_generate
