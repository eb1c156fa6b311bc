/*
 * Finds a pair's index by upper-casing the text and comparing whole names, so a name with a prefix
 * or suffix is not found.
 */
#include "pairs.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "text.h"

namespace kestrova_cli {

std::optional<int> FindPair(std::string_view name) {
    const std::string upper = ToUpper(name);
    for (int i = 0; i < kPairCount; ++i) {
        if (kPairNames[i] == upper) return i;
    }
    return std::nullopt;
}

std::string PairList() { return fmt::format("{}", fmt::join(kPairNames, ", ")); }

}  // namespace kestrova_cli
