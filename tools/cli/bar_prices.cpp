#include "bar_prices.h"

#include <cmath>

#include "history_folder.h"

namespace kestrova_cli {

PriceFault CheckPrice(double price) {
    if (!std::isfinite(price)) return PriceFault::NotANumber;
    return price > 0.0 ? PriceFault::None : PriceFault::NotPositive;
}

BarCheck CheckBar(const std::array<double, 4>& ohlc) {
    for (int f = 0; f < 4; ++f) {
        if (const PriceFault fault = CheckPrice(ohlc[f]); fault != PriceFault::None) return {fault, f};
    }
    const auto& [open, high, low, close] = ohlc;
    if (high < low) return {PriceFault::HighBelowLow, 1};
    if (open < low || open > high) return {PriceFault::OutsideRange, 0};
    if (close < low || close > high) return {PriceFault::OutsideRange, 3};
    return {};
}

void GapUnusablePrices(PriceTable& table, AlignmentReport& report) {
    std::size_t kept = 0;
    for (std::size_t bar = 0; bar < table.times.size(); ++bar) {
        bool usable = true;
        for (int p = 0; p < kPairCount; ++p) {
            if (CheckPrice(table.prices[p][bar]) == PriceFault::None) continue;
            report.invalid[p].push_back(table.times[bar]);
            usable = false;
        }
        if (!usable) {
            ++report.dropped;
            continue;
        }
        table.times[kept] = table.times[bar];
        for (auto& prices : table.prices) prices[kept] = prices[bar];
        ++kept;
    }
    table.times.resize(kept);
    for (auto& prices : table.prices) prices.resize(kept);
    report.common = static_cast<int>(kept);
}

}  // namespace kestrova_cli
