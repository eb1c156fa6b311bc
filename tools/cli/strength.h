// The default job: where each currency stands at the latest bar, as a table,
// and a chart of the ND indexes over the last year.
#pragma once

#include "command_line.h"

namespace kestrova_cli {

// Returns the exit status; the table goes to standard output.
int RunStrength(const CommandLine& command);

}  // namespace kestrova_cli
