#include "pairs.h"

#include "text.h"

namespace kestrova_cli {

std::optional<int> FindPair(std::string_view name) {
    const std::string upper = ToUpper(name);
    for (int i = 0; i < kPairCount; ++i) {
        if (kPairNames[i] == upper) return i;
    }
    return std::nullopt;
}

std::string_view BaseCurrency(int pair) { return kPairNames[pair].substr(0, 3); }
std::string_view QuoteCurrency(int pair) { return kPairNames[pair].substr(3, 3); }

std::string PairList() {
    std::string list;
    for (auto name : kPairNames) {
        if (!list.empty()) list += ", ";
        list += name;
    }
    return list;
}

}  // namespace kestrova_cli
