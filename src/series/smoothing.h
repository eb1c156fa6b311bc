// Smoothing of a whole series in place: spectral filtering followed by the
// five-point smoother (mode >= 1), or the five-point smoother alone
// (mode <= 0). Parameters are validated by the caller.
#pragma once

#include <cstdint>

#include "frame/storage.h"

namespace kestrova {

// Smooths series[0 ... count-1] in place; on return WorkSpectrum holds a
// copy of the result. Returns count.
std::int32_t GetSmoothing(int count, int mode, double width, double damping, double* series,
                          WorkingStorage& ws);

// Smooths several series of the same count in place, each exactly as one
// GetSmoothing call would.
void GetSmoothingMany(int count, int mode, double width, double damping, double* const* series,
                      int seriesCount, WorkingStorage& ws);

}  // namespace kestrova
