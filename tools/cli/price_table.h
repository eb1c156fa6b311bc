// The ten pair price series on common bar times: what every input turns into
// and what the layers read.
#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "pairs.h"
#include "timestamp.h"

namespace kestrova_cli {

struct PriceTable {
    std::vector<Timestamp> times;                         // strictly increasing
    std::array<std::vector<double>, kPairCount> prices;   // pair order, one price per bar
    std::string source;                                   // where the prices came from, for messages and titles

    int Bars() const { return static_cast<int>(times.size()); }
};

// Input that cannot be used; the message names the file, the line and the
// column where it can, and what was expected.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole content of a file; InputError when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// Checks that the next bar time follows the previous one strictly, else
// throws InputError at `where` (a "file:line:column" prefix).
void CheckTimeOrder(Timestamp previous, int previousLine, Timestamp next, const std::string& where);

}  // namespace kestrova_cli
