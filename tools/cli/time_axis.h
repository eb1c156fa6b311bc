// Tick positions and labels for a time axis: calendar months and years where
// the span is long, days or hours where it is short.
#pragma once

#include <string>
#include <vector>

#include "timestamp.h"

namespace kestrova_cli {

struct TimeTick {
    Timestamp time;
    std::string label;
};

// Between about 4 and 12 ticks on round calendar times within [from, to].
std::vector<TimeTick> ChooseTimeTicks(Timestamp from, Timestamp to);

}  // namespace kestrova_cli
