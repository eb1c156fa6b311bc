// Bash completion for the tool, generated from its command-line definition,
// so that it offers exactly the commands and options the parser takes.
#pragma once

#include <map>
#include <string>

#include <CLI/CLI.hpp>

namespace kestrova_cli {

// A bash script completing `app`'s commands, each command's options, file
// and folder names after options whose value is a FILE or a DIR, and the
// words of `values` after options whose value has that type name ("PRICE":
// "close open ...", "PAIR" for the pair argument).
std::string BashCompletion(const CLI::App& app, const std::map<std::string, std::string>& values);

}  // namespace kestrova_cli
