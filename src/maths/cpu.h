// What the processor offers, for the paths chosen at run time.
#pragma once

namespace kestrova {

// True where the processor has AVX2 and the system saves its registers.
bool CpuHasAvx2();

}  // namespace kestrova
