// What the status blocks of every language share.
#pragma once

#include <string>

namespace kestrova_generate {

// "1 USD, 2 EUR, 3 GBP, 4 CHF, 5 JPY": the block numbers of the cluster codes.
std::string BlockNumbers();

// The lowest code of the table, the bound below which no result is a status.
int LowestStatus();

}  // namespace kestrova_generate
