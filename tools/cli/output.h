// Writes to standard output and files that never lose output quietly: every
// write, flush and close is checked, and a failure is an OutputError.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "atomic_file.h"

namespace kestrova_cli {

inline constexpr std::string_view kStandardOutput = "standard output";

// Writes all of `bytes` to `out`; OutputError naming `name` with the reason
// (a full disk, a closed descriptor) when it cannot.
void WriteAll(std::FILE* out, std::string_view bytes, std::string_view name);

// Writes `text` to standard output (buffered); OutputError when it fails.
void PrintOut(std::string_view text);

// Flushes and closes standard output, the C++ stream included; OutputError
// when what was written did not all arrive.
void FinishStandardOutput();

// Gives a closed standard descriptor (0, 1, 2) a read-only /dev/null, so that
// a file the tool opens cannot take its number and writes to it fail as they
// would on the closed one. A pipe closed by its reader ends the tool quietly,
// as SIGPIPE does by default; it is restored if the caller ignored it.
void PrepareStandardDescriptors();

}  // namespace kestrova_cli
