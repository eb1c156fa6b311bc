// The spectral stage for W consecutive windows of the same ten price
// series in one pass over the table: what the rolling engine filters with.
// Each window gets the bits FilterSpectrally gives it alone.
#pragma once

#include "series/spectral/filter.h"

namespace kestrova {

// Windows of one batch in 64-bit code, with AVX2 and with AVX-512. 32-bit
// code batches none: its eight vector registers hold too few sums, so that
// batches of 4 took 1.2 (AVX2) to 1.6 (AVX-512) times as long per window as
// one window at a time, and batches of 8 would need most of a 32-bit
// worker's 1 MiB stack for their results (kSeriesPerPass * kMaxBars * W
// doubles). SSE2 batches none: two-lane vectors gain too little from the
// shared table reads (docs/performance.md).
inline constexpr int kMaxWindowBatch = sizeof(void*) == 8 ? 8 : 1;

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
