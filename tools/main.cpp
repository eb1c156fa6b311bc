// kestrova: the library's cluster layers over price history, from the
// command line. See docs/cli.md.
#include <cstdio>
#include <exception>
#include <new>

#include <fmt/format.h>

#include "cli/atomic_file.h"
#include "cli/command_line.h"
#include "cli/layer_command.h"
#include "cli/output.h"
#include "cli/price_table.h"
#include "cli/strength.h"
#include "cli/text.h"

int main(int argc, char** argv) {
    using namespace kestrova_cli;
    const auto fail = [](int status, const char* what, std::string_view context = {}) {
        fmt::print(stderr, "kestrova: {}{}\n", context, Printable(what));
        return status;
    };
    PrepareStandardDescriptors();
    const auto run = [&] {
        CommandLine command;
        if (const auto stop = ParseCommandLine(argc, argv, command)) return *stop;
        return command.command == Command::Strength ? RunStrength(command) : RunLayerCommand(command);
    };
    try {
        const int status = run();
        // Whatever went to standard output (a table, CSV, --help) must have
        // arrived whole, or the status says it did not.
        try {
            FinishStandardOutput();
        } catch (const OutputError& e) {
            return status == kExitOk ? fail(kExitOutput, e.what()) : status;
        }
        return status;
    } catch (const InputError& e) {
        return fail(kExitInput, e.what());
    } catch (const OutputError& e) {
        return fail(kExitOutput, e.what());
    } catch (const std::bad_alloc&) {
        return fail(kExitInternal, "out of memory");
    } catch (const std::exception& e) {
        return fail(kExitInternal, e.what(), "internal error: ");
    }
}
