// The layer commands (raw, nd, pair, family, signals): a layer's series as
// CSV and, when asked, as a chart.
#pragma once

#include "command_line.h"

namespace kestrova_cli {

// Returns the exit status; messages go to standard error.
int RunLayerCommand(const CommandLine& command);

}  // namespace kestrova_cli
