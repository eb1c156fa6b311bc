/*
 * Differentiates a window with five-point formulas and then smooths the result, using separate
 * rows for the two elements at each end. The kernels read neighbours of elements already written,
 * so their input and output must not overlap.
 */
#include "series/kernels.h"

namespace kestrova {

// Every row is summed left to right in the order written and divided once.
void Smooth5Point(int n, const double* x, double* y) {
    // The end rows evaluate the fitted line off centre, so straight data is unchanged: 0, 1, 2, 3,
    // 4 gives (2 + 2 - 4) / 5 = 0.
    y[0] = (3.0 * x[0] + 2.0 * x[1] + x[2] - x[4]) / 5.0;
    y[1] = (4.0 * x[0] + 3.0 * x[1] + 2.0 * x[2] + x[3]) / 10.0;
    for (int i = 2; i <= n - 3; ++i) {
        y[i] = (x[i - 2] + x[i - 1] + x[i] + x[i + 1] + x[i + 2]) / 5.0;
    }
    y[n - 2] = (2.0 * x[n - 3] + x[n - 4] + 3.0 * x[n - 2] + 4.0 * x[n - 1]) / 10.0;
    y[n - 1] = (3.0 * x[n - 1] + 2.0 * x[n - 2] + x[n - 3] - x[n - 5]) / 5.0;
}

void Deriv5Point(int n, const double* x, double* y) {
    y[0] = (-25.0 * x[0] + 48.0 * x[1] - 36.0 * x[2] + 16.0 * x[3] - 3.0 * x[4]) / 12.0;
    y[1] = (-3.0 * x[0] - 10.0 * x[1] + 18.0 * x[2] - 6.0 * x[3] + x[4]) / 12.0;
    for (int i = 2; i <= n - 3; ++i) {
        y[i] = (x[i - 2] - 8.0 * x[i - 1] + 8.0 * x[i + 1] - x[i + 2]) / 12.0;
    }
    // The last two rows mirror the first two with every sign reversed.
    y[n - 2] = (3.0 * x[n - 1] + 10.0 * x[n - 2] - 18.0 * x[n - 3] + 6.0 * x[n - 4] - x[n - 5]) / 12.0;
    y[n - 1] = (25.0 * x[n - 1] - 48.0 * x[n - 2] + 36.0 * x[n - 3] - 16.0 * x[n - 4] + 3.0 * x[n - 5]) / 12.0;
}

void SmoothedDerivative(int n, const double* input, double* work, double* output) {
    if (n == 0) return;  // an empty window has nothing for the kernels to read
    Deriv5Point(n, input, work);
    Smooth5Point(n, work, output);
}

std::int32_t GetFirstDeriv(int n, double scale, const double* input, double* output, DerivScratch& ws) {
    // Scaling into WorkScaled is what lets output be the input array.
    for (int i = 0; i < n; ++i) ws.WorkScaled[i] = scale * input[i];
    SmoothedDerivative(n, ws.WorkScaled, ws.WorkDeriv, output);
    return n;
}

}  // namespace kestrova
