// The spectral stage of smoothing (DctForward, DctWeight, DctInverse) from a
// cosine table, vectorised across coefficients, across rows and across
// series, with every product and every sum the same double, formed in the
// same order, as in the direct evaluation. The instruction set is the
// active level of maths/simd_level.h, chosen at run time.
#pragma once

#include "maths/simd_level.h"

namespace kestrova {

// Series filtered in one pass over the table: the ten of a cluster call.
inline constexpr int kSeriesPerPass = 10;

// series[s][0 ... count-1] := DctInverse(DctWeight(DctForward(series[s])))
// for every s < seriesCount (passes of kSeriesPerPass), bit for bit, for distinct arrays and
// 2 <= count <= kMaxBars. sums[0 ... kSeriesPerPass-1] (fewer for fewer
// series) are further distinct arrays of count doubles, which each pass
// overwrites with its inverse sums. Returns false, having touched
// nothing, when no table is to be had (see PinnedCosineTable); the caller
// then evaluates directly.
bool FilterSpectrally(int count, double width, double damping, double* const* series, double* const* sums,
                      int seriesCount);

}  // namespace kestrova
