// Smoothing of a whole series in place: spectral filtering followed by the
// five-point smoother (mode >= 1), or the five-point smoother alone
// (mode <= 0). Parameters are validated by the caller. The spectral filter
// runs from a shared cosine table where one is to be had and directly
// otherwise; both give the same bits.
#pragma once

#include <cstdint>
#include <span>

#include "core/storage.h"

namespace kestrova {

// Smooths series[0 ... count-1] in place; on return WorkSpectrum holds a
// copy of the result. Returns count.
std::int32_t GetSmoothing(int count, int mode, double width, double damping, double* series,
                          SmoothingScratch& ws);

// GetSmoothing without the cosine tables: FilterDirectly (mode >= 1), then
// the five-point smoother. It is the library's own path where no table is
// to be had, and the reference the tables are tested and measured against;
// it gives GetSmoothing's bits.
std::int32_t GetSmoothingDirectly(int count, int mode, double width, double damping, double* series,
                                  SmoothingScratch& ws);

// The spectral stage alone, evaluated directly, one cosine per term:
// DctForward into WorkSpectrum, DctWeight there, DctInverse back into
// series[0 ... count-1].
void FilterDirectly(int count, double width, double damping, double* series, SmoothingScratch& ws);

// Working series that hold nothing yet while a caller smooths, lent to the
// spectral filtering for its inverse sums (each at least count doubles).
using SpareSeries = std::span<double* const>;

// Smooths several series of the same count in place, each exactly as one
// GetSmoothing call would, one after the other in the order given; on
// return WorkSpectrum holds a copy of the last one. Distinct series share
// one pass over the cosine table (up to kSeriesPerPass of them; WorkSpectrum
// and `spare` hold their inverse sums, the stack what those cannot); series
// that overlap are smoothed one by one, since each call would see what the
// one before it wrote.
void GetSmoothingMany(int count, int mode, double width, double damping, double* const* series,
                      int seriesCount, SmoothingScratch& ws, SpareSeries spare = {});

}  // namespace kestrova
