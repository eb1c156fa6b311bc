/*
 * Derives from the status tables and the cluster code macros what the status blocks need in
 * common: the list of block numbers and the lower bound of all codes.
 */
#include "statuses.h"

#include <algorithm>

#include "abi/statuses.h"

namespace kestrova_generate {

std::string BlockNumbers() {
    std::string text;
    for (int b = 0; b < kestrova::kCurrencyCount; ++b) {
        if (b > 0) text += ", ";
        text += std::to_string(b + 1) + " " + std::string(kestrova_layers::kCurrencyNames[b]);
    }
    return text;
}

int LowestStatus() {
    int lowest = 0;
    for (const auto& s : kestrova::kStatuses) lowest = std::min(lowest, s.code);
    // Runs over the same blocks and correlations as the case labels in MqlStatusText, so the bound
    // covers each of them.
    for (int b = 1; b <= kestrova::kCurrencyCount; ++b) {
        for (int k = 0; k < kestrova::kClusterCorrelationCount; ++k)
            lowest = std::min(lowest, KESTROVA_E_CLUSTER_CORRELATION(b, k));
        lowest = std::min(lowest, KESTROVA_E_CLUSTER_SCALING(b));
    }
    return lowest;
}

}  // namespace kestrova_generate
