// The MQL4 or MQL5 kit's copy of a shared include (mql/Include/): the file
// as it stands, with the few words that differ between the kits filled in.
//   @MQL@          MQL4 or MQL5 (the data folder's name)
//   @BITS@         32 or 64 (the DLL the terminal loads)
//   @MQL4-ONLY@    at the start of a line: the line is in the MQL4 copy
//   @MQL5-ONLY@    only, without the marker
#pragma once

#include <string>

namespace kestrova_generate {

// The copy for kit 4 or 5.
std::string KitCopy(const std::string& shared, int kit);

}  // namespace kestrova_generate
