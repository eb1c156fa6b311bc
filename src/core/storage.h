// Working storage: the named intermediate series the routines pass between
// them. One WorkingStorage lives on the stack of each export call that needs
// it, so calls on different threads never share an intermediate series and
// no call allocates. Its contents start undefined: no routine reads an
// element that the same call has not written first.
#pragma once

#include "core/limits.h"

namespace kestrova {

struct WorkingStorage {
    double WorkProduct[kMaxBars];
    double WorkSpectrum[kMaxBars];
    double WorkRatio[kMaxBars];
    double WorkDeriv[kMaxBars];
    double WorkScaled[kMaxBars];
    double WorkShapeA[kMaxBars];
    double WorkShapeB[kMaxBars];
    double WorkEnergy[kMaxBars];
    double NDIndexUSD[kMaxBars];
    double NDIndexEUR[kMaxBars];
    double NDIndexGBP[kMaxBars];
    double NDIndexCHF[kMaxBars];
    double NDIndexJPY[kMaxBars];
    double RawIndexUSD[kMaxBars];
    double RawIndexEUR[kMaxBars];
    double RawIndexGBP[kMaxBars];
    double RawIndexCHF[kMaxBars];
    double RawIndexJPY[kMaxBars];
};

}  // namespace kestrova
