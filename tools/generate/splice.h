// Replaces the generated blocks of a text file. A block is the lines
// between a line holding "BEGIN GENERATED <name>" and the next line holding
// "END GENERATED <name>"; both marker lines stay as they are, and so does
// everything outside the blocks.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kestrova_generate {

struct Spliced {
    std::string text;                 // the file with every block current
    std::vector<std::string> blocks;  // names of the blocks found, in file order
    std::vector<std::string> stale;   // the blocks whose text changed: "name (from line N: ...)"
    std::vector<std::string> errors;  // markers that do not pair up, unknown names
};

using Generator = std::function<std::optional<std::string>(const std::string& name)>;

Spliced Splice(const std::string& text, const Generator& generate);

// Where `old` first differs from `fresh`, with their first lines at file
// line `first`: "from line 12: `int NormRange(...` should be `...`".
std::string FirstDifference(const std::string& old, const std::string& fresh, int first);

}  // namespace kestrova_generate
