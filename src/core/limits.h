// The bar counts the library accepts, as the public header states them.
#pragma once

#include "kestrova.h"

namespace kestrova {

// Capacity of every working series and the largest accepted bar count.
inline constexpr int kMaxBars = KESTROVA_MAX_BARS;
// Smallest accepted non-empty bar count or window length.
inline constexpr int kMinBars = KESTROVA_MIN_BARS;

}  // namespace kestrova
