// Steps every command shares: reading the prices, finding bars by time and
// turning failures into messages.
#pragma once

#include <string>

#include "command_line.h"
#include "price_table.h"
#include "rolling.h"

namespace kestrova_cli {

// Checks that the output and chart files can be written (folder, extension),
// before any input is read; of the strength chart only the extension, since
// the table is printed before it. Throws OutputError.
void CheckOutputs(const CommandLine& command);

// Reads the input named on the command line and checks that it has at least
// COUNT bars; prints the input note unless quiet. Throws InputError.
PriceTable LoadInput(const CommandLine& command);

// Index of the last bar at or before `time` (a date alone means the end of
// that day); the last bar for an empty text. Throws InputError when no bar is
// that early.
int LastBarAtOrBefore(const PriceTable& prices, const std::string& time);
// Index of the first bar at or after `time` (the bar count when none is);
// 0 for an empty text.
int FirstBarAtOrAfter(const PriceTable& prices, Timestamp time);
int FirstBarAtOrAfter(const PriceTable& prices, const std::string& time);

// The rolling history of bars [firstBar, lastBar] with a progress bar.
LayerRun RunRolling(const PriceTable& prices, const LayerSpec& request, int firstBar, int lastBar,
                    const CommandLine& command);

}  // namespace kestrova_cli
