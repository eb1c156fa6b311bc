// What the user asked for, parsed from the command line with CLI11.
#pragma once

#include <optional>
#include <string>

#include "input.h"
#include "layers.h"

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
    int days = 365;        // span of the strength chart in calendar days
    int threads = 1;
    bool quiet = false;
};

// Exit statuses of the tool.
enum ExitStatus {
    kExitOk = 0,
    kExitUsage = 1,   // invalid options
    kExitInput = 2,   // input that cannot be used
    kExitStatus = 3,  // the library returned a status
    kExitOutput = 4,  // an output file cannot be written
};

// Parses the arguments. Returns an exit status when the tool should stop
// at once (after --help, or with a message for invalid options).
std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& command);

}  // namespace kestrova_cli
