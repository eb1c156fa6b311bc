#include "series/kernels.h"

namespace kestrova {

// Every row is summed left to right in the order written and divided once.
void Smooth5Point(int start, int end, const double* x, double* y) {
    const int s = start;
    const int e = end;
    y[s] = (3.0 * x[s] + 2.0 * x[s + 1] + x[s + 2] - x[s + 4]) / 5.0;
    y[s + 1] = (4.0 * x[s] + 3.0 * x[s + 1] + 2.0 * x[s + 2] + x[s + 3]) / 10.0;
    for (int i = s + 2; i <= e - 3; ++i) {
        y[i] = (x[i - 2] + x[i - 1] + x[i] + x[i + 1] + x[i + 2]) / 5.0;
    }
    y[e - 2] = (2.0 * x[e - 3] + x[e - 4] + 3.0 * x[e - 2] + 4.0 * x[e - 1]) / 10.0;
    y[e - 1] = (3.0 * x[e - 1] + 2.0 * x[e - 2] + x[e - 3] - x[e - 5]) / 5.0;
}

void Deriv5Point(int start, int end, const double* x, double* y) {
    const int s = start;
    const int e = end;
    y[s] = (-25.0 * x[s] + 48.0 * x[s + 1] - 36.0 * x[s + 2] + 16.0 * x[s + 3] - 3.0 * x[s + 4]) / 12.0;
    y[s + 1] = (-3.0 * x[s] - 10.0 * x[s + 1] + 18.0 * x[s + 2] - 6.0 * x[s + 3] + x[s + 4]) / 12.0;
    for (int i = s + 2; i <= e - 3; ++i) {
        y[i] = (x[i - 2] - 8.0 * x[i - 1] + 8.0 * x[i + 1] - x[i + 2]) / 12.0;
    }
    y[e - 2] = (3.0 * x[e - 1] + 10.0 * x[e - 2] - 18.0 * x[e - 3] + 6.0 * x[e - 4] - x[e - 5]) / 12.0;
    y[e - 1] = (25.0 * x[e - 1] - 48.0 * x[e - 2] + 36.0 * x[e - 3] - 16.0 * x[e - 4] + 3.0 * x[e - 5]) / 12.0;
}

std::int32_t GetFirstDeriv(int n, double scale, const double* input, double* output,
                           WorkingStorage& ws) {
    for (int i = 0; i < n; ++i) ws.WorkScaled[i] = scale * input[i];
    if (n > 0) {  // an empty window has nothing for the kernels to read
        Deriv5Point(0, n, ws.WorkScaled, ws.WorkDeriv);
        Smooth5Point(0, n, ws.WorkDeriv, output);
    }
    return n;
}

}  // namespace kestrova
