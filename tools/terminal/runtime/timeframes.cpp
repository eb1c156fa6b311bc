// The folder's timeframes other than the chart's: each is a set of symbols of
// its own, read from the files the tool's --period picks for it. A program
// asking for a timeframe gets its bars opened up to the chart's newest bar
// time, so a higher timeframe's bars arrive when the chart reaches them.
#include <deque>

#include "terminal.h"

namespace mql {

SymbolData* Market::FindAt(const std::string& name, int minutes) {
    if (minutes == periodMinutes) return Find(name);
    auto it = timeframes.find(minutes);
    if (it == timeframes.end()) return nullptr;
    for (auto& s : it->second)
        if (s.name == name) return &s;
    return nullptr;
}

const SymbolData* Market::SeriesOf(const std::string& name, int minutes) {
    if (const SymbolData* s = FindAt(name, minutes)) return s;
    if (!Find(name)) return nullptr;
    // Kept for the run: programs hold pointers to their series.
    static std::deque<SymbolData> empty;
    for (const auto& s : empty)
        if (s.name == name && s.periodMinutes == minutes) return &s;
    SymbolData& s = empty.emplace_back();
    s.name = name;
    s.periodMinutes = minutes;
    return &s;
}

}  // namespace mql
