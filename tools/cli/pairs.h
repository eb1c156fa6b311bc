// The ten currency pairs and five currencies the library works on (from the
// layer table), and lookups by name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "layers/cluster_layers.h"

namespace kestrova_cli {

using kestrova_layers::BaseCurrency;
using kestrova_layers::kCurrencyCount;
using kestrova_layers::kCurrencyNames;
using kestrova_layers::kPairCount;
using kestrova_layers::kPairNames;
using kestrova_layers::QuoteCurrency;

// Index of a pair given its name in any case ("eurusd", "EURUSD").
std::optional<int> FindPair(std::string_view name);

// The pair names as one text: "EURUSD, GBPUSD, ..., CHFJPY".
std::string PairList();

}  // namespace kestrova_cli
