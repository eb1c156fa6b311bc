// Named series on bar times: what the layers produce and the writers take.
#pragma once

#include <string>
#include <vector>

#include "timestamp.h"

namespace kestrova_cli {

struct SeriesTable {
    std::vector<Timestamp> times;
    std::vector<std::string> names;
    std::vector<std::vector<double>> columns;  // columns[series][row], one row per time

    int Rows() const { return static_cast<int>(times.size()); }
};

}  // namespace kestrova_cli
