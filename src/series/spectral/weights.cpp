#include "series/spectral/weights.h"

#include "maths/maths.h"

namespace kestrova {

void SpectralWeightParts(int n, double width, double damping, double* sinc, double* denominator) {
    const double step = 6.283185307 / static_cast<double>(n - 1);
    for (int k = 0; k < n; ++k) {
        const double omega = static_cast<double>(k) * step;
        const double u = omega * width;
        const double q = omega * omega + 1.0;
        // The 1e-9 in numerator and denominator makes H exactly 1 at u = 0.
        const double h = (maths::Sin(u) + 1e-9) / (u + 1e-9);
        sinc[k] = h;
        denominator[k] = h * h + damping * q;
    }
}

}  // namespace kestrova
