// kestrova: the library's cluster layers over price history, from the
// command line. See docs/cli.md.
#include <cstdio>
#include <exception>

#include <fmt/format.h>

#include "cli/atomic_file.h"
#include "cli/command_line.h"
#include "cli/layer_command.h"
#include "cli/price_table.h"
#include "cli/strength.h"
#include "cli/text.h"

int main(int argc, char** argv) {
    using namespace kestrova_cli;
    CommandLine command;
    if (const auto stop = ParseCommandLine(argc, argv, command)) return *stop;
    try {
        return command.command == Command::Strength ? RunStrength(command) : RunLayerCommand(command);
    } catch (const InputError& e) {
        fmt::print(stderr, "kestrova: {}\n", Printable(e.what()));
        return kExitInput;
    } catch (const OutputError& e) {
        fmt::print(stderr, "kestrova: {}\n", Printable(e.what()));
        return kExitOutput;
    } catch (const std::exception& e) {
        fmt::print(stderr, "kestrova: {}\n", Printable(e.what()));
        return kExitOutput;
    }
}
