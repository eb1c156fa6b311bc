#include "cluster/tables.h"

#include <bit>

namespace kestrova {
namespace {

// The tables are checked where they are compiled: every operand of a block
// quotes the block's currency, as the pair itself where the currency is the
// base and as a reciprocal where it is the quote; the four operands are
// four different pairs, reciprocals first (so that they take the scratch
// series in order); and the six correlations take each unordered pair of
// operands exactly once.
constexpr bool BlockIsConsistent(const CurrencyBlock& block) {
    int pairsSeen = 0;
    bool directSeen = false;
    for (const Operand& operand : block.operands) {
        const PairCurrencies& currencies = kPairCurrencies[operand.pair];
        const bool isBase = currencies.base == block.currency;
        if (!isBase && currencies.quote != block.currency) return false;
        if (isBase == operand.reciprocal) return false;
        if (operand.reciprocal && directSeen) return false;
        directSeen = directSeen || !operand.reciprocal;
        pairsSeen |= 1 << operand.pair;
    }
    int covered = 0;
    for (const Correlation& c : block.correlations) {
        if (c.first == c.second || c.first < 0 || c.first > 3 || c.second < 0 || c.second > 3) return false;
        covered |= 1 << (c.first < c.second ? c.first * 4 + c.second : c.second * 4 + c.first);
    }
    const int allSix = (1 << 1) | (1 << 2) | (1 << 3) | (1 << 6) | (1 << 7) | (1 << 11);
    return covered == allSix && std::popcount(static_cast<unsigned>(pairsSeen)) == 4;
}

constexpr bool TablesAreConsistent() {
    for (int b = 0; b < kCurrencyCount; ++b) {
        if (kCurrencyBlocks[b].currency != b) return false;
        if (!BlockIsConsistent(kCurrencyBlocks[b])) return false;
    }
    for (const PairCurrencies& p : kPairCurrencies)
        if (p.base == p.quote) return false;
    return true;
}

static_assert(TablesAreConsistent(), "currency block or pair table is inconsistent");

}  // namespace

}  // namespace kestrova
