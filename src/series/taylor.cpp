/*
 * Builds the sum in the scratch buffers, each pass differentiating the last pass's derivative and
 * scaling it by a running coefficient.
 */
#include "series/taylor.h"

#include <cmath>

#include "kestrova.h"
#include "series/kernels.h"

namespace kestrova {
namespace {

constexpr int kMaxTerms = 50;
constexpr double kThreshold = 1e-9;

}  // namespace

std::int32_t GetTaylorSum(int n, double shift, double scale, const double* input, double* output,
                          DerivScratch& ws) {
    // Taken before output is cleared, so input and output may share storage.
    for (int i = 0; i < n; ++i) ws.WorkScaled[i] = scale * input[i];
    if (shift == 0.0) return 0;
    for (int i = 0; i < n; ++i) output[i] = 0.0;

    int k = 0;
    double c = 1.0;
    for (;;) {
        SmoothedDerivative(n, ws.WorkScaled, ws.WorkDeriv, ws.WorkProduct);
        // c grows into shift^k / k!: for shift 2 it runs 2, 2, 4/3.
        c = (shift / static_cast<double>(k + 1)) * c;
        double sum = 0.0;
        for (int i = 0; i < n; ++i) {
            ws.WorkScaled[i] = ws.WorkProduct[i];
            const double t = c * ws.WorkProduct[i];
            sum = t * t + sum;
            output[i] = t + output[i];
        }
        const double m = std::sqrt(sum) / static_cast<double>(n);
        ++k;
        if (k > kMaxTerms) break;
        // For n = 0, m is 0 / 0, a NaN, so the first pass ends the loop.
        if (!(m > kThreshold)) break;  // settled, or NaN
    }
    return k > kMaxTerms ? KESTROVA_E_NOT_CONVERGED : k;
}

}  // namespace kestrova
