// Calls the library on a small series and prints what it got.
#include <cstdio>

#include "kestrova.h"

// Runs three library calls in turn on a working copy and prints each return value, then the array
// as the call left it. The source series stays untouched, so the copy can be filled again.
int main() {
    double series[12] = {1.10, 1.12, 1.09, 1.15, 1.18, 1.16, 1.20, 1.22, 1.19, 1.25, 1.24, 1.27};
    double copy[12];
    for (int i = 0; i < 12; ++i) copy[i] = series[i];
    const int range = NormRange(0, 12, 1.0, -1.0, copy);
    std::printf("NormRange(0, 12, 1, -1) = %d:", range);
    for (double v : copy) std::printf(" %.4f", v);
    std::printf("\n");
    // Starts again from the series; the deviations run from -0.09 to 0.09.
    for (int i = 0; i < 12; ++i) copy[i] = series[i] - 1.18;
    const double divisor = NormToTrueMax(0, 12, copy);
    std::printf("NormToTrueMax(0, 12) of the deviations from 1.18 = %.4f:", divisor);
    for (double v : copy) std::printf(" %.4f", v);
    std::printf("\n");
    // Works on what NormToTrueMax left in the array, not on fresh deviations.
    const int n = NormToHypTan(0, 12, copy);
    std::printf("NormToHypTan(0, 12) = %d:", n);
    for (double v : copy) std::printf(" %.4f", v);
    std::printf("\nNormToTrueMax with a 9-element window = %.1f (too short)\n", NormToTrueMax(0, 9, copy));
    return 0;
}
