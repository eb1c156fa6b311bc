// Deliberate faults that a sanitized build must report. A build that lost its
// instrumentation reports nothing, exactly like a clean one; these controls
// make that visible. Run as: instrumentation_control address|undefined|thread.
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "kestrova.h"

namespace {

// One element short: the library reads past the allocation. The read happens
// in the library's own code, so only an instrumented library reports it.
int ReadPastTheEnd() {
    double* series = new double[KESTROVA_MIN_BARS - 1];
    for (int i = 0; i < KESTROVA_MIN_BARS - 1; ++i) series[i] = i;
    const int result = NormToHypTan(0, KESTROVA_MIN_BARS, series);
    delete[] series;
    return result;
}

int OverflowSignedInteger(int by) {
    volatile int top = 2147483647;
    return top + by;
}

// Two threads smooth the same array at once: both write its elements in the
// library's code without synchronisation.
int RaceOnOneArray() {
    std::vector<double> series(200, 1.0);
    auto smooth = [&] { GetSmoothing(200, 0, 0.0, 0.0, series.data()); };
    std::thread a(smooth), b(smooth);
    a.join();
    b.join();
    return static_cast<int>(series[0]);
}

}  // namespace

int main(int argc, char** argv) {
    const char* which = argc > 1 ? argv[1] : "";
    int result = 0;
    if (std::strcmp(which, "address") == 0) result = ReadPastTheEnd();
    else if (std::strcmp(which, "undefined") == 0) result = OverflowSignedInteger(argc);
    else if (std::strcmp(which, "thread") == 0) result = RaceOnOneArray();
    else {
        std::fprintf(stderr, "usage: instrumentation_control address|undefined|thread\n");
        return 2;
    }
    std::printf("no report (result %d)\n", result);
    return 0;
}
