// The bar counts the library accepts.
#pragma once

namespace kestrova {

// Capacity of every working series and the largest accepted bar count.
inline constexpr int kMaxBars = 750;
// Smallest accepted non-empty bar count or window length.
inline constexpr int kMinBars = 10;

}  // namespace kestrova
