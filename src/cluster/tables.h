// The data the cluster engine walks: currencies, pairs with their base and
// quote currency, the five currency blocks with their operands and the order
// of their correlations. Every layer works from these tables; nothing in the
// engine is written out once per currency or once per pair.
#pragma once

#include <array>

#include "core/storage.h"

namespace kestrova {

// Currencies in the order of the five index outputs and scratch series.
enum Currency : int { kUSD, kEUR, kGBP, kCHF, kJPY };
inline constexpr int kCurrencyCount = 5;

// Pairs in the order of the ten pair series parameters; channel c is pair c - 1.
enum Pair : int {
    kEURUSD, kGBPUSD, kUSDCHF, kUSDJPY, kEURGBP,
    kEURCHF, kEURJPY, kGBPCHF, kGBPJPY, kCHFJPY,
};
inline constexpr int kPairCount = KESTROVA_PAIR_COUNT;

using PairSeries = std::array<double*, kPairCount>;
static_assert(std::tuple_size_v<CurrencySeries> == kCurrencyCount);

// A pair is the price of one unit of its base currency in its quote currency.
struct PairCurrencies {
    Currency base;
    Currency quote;
};

inline constexpr PairCurrencies kPairCurrencies[kPairCount] = {
    {kEUR, kUSD}, {kGBP, kUSD}, {kUSD, kCHF}, {kUSD, kJPY}, {kEUR, kGBP},
    {kEUR, kCHF}, {kEUR, kJPY}, {kGBP, kCHF}, {kGBP, kJPY}, {kCHF, kJPY},
};

// One operand of a currency block: the price of the block's currency in one
// of the other four. Where the block's currency is the pair's base this is
// the smoothed pair series itself; where it is the quote, its element-wise
// reciprocal.
struct Operand {
    Pair pair;
    bool reciprocal;
};

// One shape correlation of a block, by operand index (0 ... 3).
struct Correlation {
    int first;
    int second;
};

// Operand k is held in the k-th series RawLayerScratch::Operands lends.
// Every block lists its reciprocals first, so they take WorkRatio,
// WorkSpectrum, WorkScaled and WorkDeriv in that order and the direct
// operands the series left over.
struct CurrencyBlock {
    Currency currency;
    Operand operands[4];
    // The order decides which status a failing call returns and the order
    // in which product series are added and coefficients multiplied.
    Correlation correlations[6];
};

// Blocks in currency order; block b (0-based) reports -(100 (b + 1) + 10 + k)
// for its k-th correlation and -(100 (b + 1) + 16) for its scaling.
inline constexpr CurrencyBlock kCurrencyBlocks[kCurrencyCount] = {
    {kUSD,
     {{kEURUSD, true}, {kGBPUSD, true}, {kUSDCHF, false}, {kUSDJPY, false}},
     {{0, 1}, {0, 2}, {0, 3}, {1, 3}, {1, 2}, {3, 2}}},
    {kEUR,
     {{kEURUSD, false}, {kEURGBP, false}, {kEURCHF, false}, {kEURJPY, false}},
     {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}},
    {kGBP,
     {{kEURGBP, true}, {kGBPUSD, false}, {kGBPCHF, false}, {kGBPJPY, false}},
     {{1, 2}, {1, 3}, {2, 3}, {0, 1}, {0, 2}, {0, 3}}},
    {kCHF,
     {{kGBPCHF, true}, {kUSDCHF, true}, {kEURCHF, true}, {kCHFJPY, false}},
     {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}},
    {kJPY,
     {{kGBPJPY, true}, {kUSDJPY, true}, {kEURJPY, true}, {kCHFJPY, true}},
     {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}},
};

}  // namespace kestrova
