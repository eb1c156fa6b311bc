#include "rolling/policy.h"

#include <algorithm>

#include "rolling/workers.h"

namespace kestrova {

DoubleResult WindowMicroseconds(int count, int mode) {
    // Fitted to the ND layer's windows at counts 10 ... 750 on one core
    // (docs/rolling.md has the measurement): 119 us at 750 bars in mode 0,
    // 1.36 ms in mode 1.
    const double n = count;
    const double linear = 1.0 + 0.16 * n;
    return mode >= 1 ? linear + 0.0022 * n * n : linear;
}

int ChooseWorkers(int requested, int windows, int count, int mode, int processors) {
    if (windows <= 1) return 1;
    const int wanted = requested > 0 ? requested : processors;
    const double work = static_cast<double>(windows) * WindowMicroseconds(count, mode);
    const double busy = std::max(1.0, work / kMinMicrosecondsPerWorker);
    const int affordable = busy < kMaxWorkers ? static_cast<int>(busy) : kMaxWorkers;
    return std::clamp(std::min({wanted, affordable, windows}), 1, kMaxWorkers);
}

bool BatchWindows(int windows, int count, int mode, int batch) {
    return mode >= 1 && batch > 1 && windows >= batch &&
           static_cast<double>(windows) * WindowMicroseconds(count, mode) >= kMinMicrosecondsPerWorker;
}

}  // namespace kestrova
