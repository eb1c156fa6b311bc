// What the user asked for, parsed from the command line with CLI11 and
// checked before any input is read.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "input.h"
#include "layers.h"
#include "plot.h"

namespace kestrova_cli {

enum class Command {
    Strength,  // the latest currency strengths as a table and a chart of the last year
    Layer,     // one layer's series as CSV (and a chart)
};

struct CommandLine {
    Command command = Command::Strength;
    LayerSpec request;
    InputOptions input;
    std::string from, to;  // bar range of the output, as given
    int last = 0;          // only the last N bars (0: all)
    bool window = false;   // one call over the last window instead of the rolling history
    std::string output;    // CSV file; empty or "-" for standard output
    std::string plot;      // chart file (.png, .svg); empty for none
    ChartOptions chart;
    int days = 365;        // span of the strength chart in calendar days
    int threads = 1;
    bool quiet = false;
};

// Exit statuses of the tool.
enum ExitStatus {
    kExitOk = 0,
    kExitUsage = 1,     // invalid options
    kExitInput = 2,     // input that cannot be used
    kExitStatus = 3,    // the library returned a status
    kExitOutput = 4,    // an output file cannot be written
    kExitInternal = 5,  // the tool itself failed (out of memory, an unexpected error)
};

// Parses the arguments and checks the options that need no input: the layer
// parameters against the library's rules, the date range. Returns an exit
// status when the tool should stop at once (after --help or --version, or
// with a message for invalid options).
std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& command);

}  // namespace kestrova_cli
