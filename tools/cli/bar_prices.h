// Which bars have prices the layers can use: the one rule of the tool's
// readers and of the Python package, so that both take or leave the same
// bars of the same file.
#pragma once

#include <array>

#include "price_table.h"

namespace kestrova_cli {

// What a reader does with a bar whose prices cannot be used: refuse the
// input, or leave the bar out as one its pair lacks (a gap).
enum class InvalidPrices { Refuse, Gap };

// What is wrong with a bar's prices.
enum class PriceFault {
    None,
    NotANumber,   // not a number, or not finite
    NotPositive,  // zero or negative
    HighBelowLow,
    OutsideRange,  // an open or close outside [low, high]
};

// A price the layers can use: a positive finite number (NaN stands for a
// field that is not a number).
PriceFault CheckPrice(double price);

struct BarCheck {
    PriceFault fault = PriceFault::None;
    int field = -1;  // the field at fault: 0 open, 1 high, 2 low, 3 close
};

// The first fault of a bar's open, high, low and close: each must be a
// usable price (in that order), then high >= low, then open and close within
// [low, high].
BarCheck CheckBar(const std::array<double, 4>& ohlc);

struct AlignmentReport;

// Leaves out every bar at which some pair's price is not usable (CheckPrice),
// recording the bar times in report.invalid of each such pair and in
// report.dropped: the gap rule on a table of prices.
void GapUnusablePrices(PriceTable& table, AlignmentReport& report);

}  // namespace kestrova_cli
