// The spectral stage for W consecutive windows of the same ten price
// series in one pass over the table: what the rolling engine filters with.
// Each window gets the bits FilterSpectrally gives it alone.
#pragma once

#include "series/spectral/filter.h"

namespace kestrova {

// Windows of one batch at each level. 32-bit code batches fewer: the
// batch's results are on the worker's stack (kSeriesPerPass * kMaxBars * W
// doubles) and 32-bit stacks are 1 MiB; its AVX-512 level takes AVX2's
// kernel (8 vector registers hold too few of the wider sums). SSE2 batches
// none: four windows in its two-lane vectors took 1.14 times as long as
// one at a time (docs/performance.md).
inline constexpr int kMaxWindowBatch = sizeof(void*) == 8 ? 8 : 4;
inline constexpr int kWindowBatchAvx2 = kMaxWindowBatch;
inline constexpr int kWindowBatchAvx512 = 8;

// W for the active level (maths/simd_level.h); 1 where it batches none.
int WindowBatchSize();

// For every series s < kSeriesPerPass and window w < W = `windows`:
// filtered[s][j * W + w] := element j of FilterSpectrally's result on
// prices[s][w ... w + count - 1], bit for bit. prices[s] must hold
// count + W - 1 elements (only read) and filtered[s] count * W. Returns
// false, having touched nothing, when no table is to be had or W is not
// WindowBatchSize() (1 included).
bool FilterWindowsSpectrally(int count, double width, double damping, int windows, const double* const* prices,
                             double* const* filtered);

}  // namespace kestrova
