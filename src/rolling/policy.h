// How many threads a rolling call runs on.
#pragma once

#include "maths/double_result.h"

namespace kestrova {

// Estimated time of one window's layer call, in microseconds, on one core
// of a current x86-64 machine: the spectral smoothing's transforms grow with
// count squared, everything else with count.
DoubleResult WindowMicroseconds(int count, int mode);

// Least estimated work, in microseconds, that makes a thread worth starting:
// starting and joining one costs some tens of microseconds natively and more
// under wine, so a thread must have at least this much to do to pay for
// itself many times over. The fuzz build lowers it (cmake/Sanitizers.cmake),
// so that histories of a few short windows already take the threaded and
// batched paths; every other build keeps 2000.
#ifndef KESTROVA_MIN_MICROSECONDS_PER_WORKER
#define KESTROVA_MIN_MICROSECONDS_PER_WORKER 2000.0
#endif
inline constexpr double kMinMicrosecondsPerWorker = KESTROVA_MIN_MICROSECONDS_PER_WORKER;

// The workers for `windows` windows of `count` bars: `requested` (0 or less:
// one per available processor), at most kMaxWorkers, and no more than the
// work keeps busy (kMinMicrosecondsPerWorker each), so that a small run
// stays on the calling thread alone. Always at least 1.
int ChooseWorkers(int requested, int windows, int count, int mode, int processors);

// Whether a call filters its windows `batch` at a time (see
// FilterWindowsSpectrally): in a mode that filters spectrally, with at
// least one whole batch, and with work enough to pay for the thread the
// batches run on (kMinMicrosecondsPerWorker).
bool BatchWindows(int windows, int count, int mode, int batch);

}  // namespace kestrova
