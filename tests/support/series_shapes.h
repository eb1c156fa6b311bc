// Series shapes with known answers for the series primitives' tests.
#pragma once

#include <cstddef>
#include <limits>
#include <vector>

namespace kestrova_series_test {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// c0 + c1*t + c2*t^2 + c3*t^3 + c4*t^4. With whole coefficients and whole t
// every value and every derivative below is a whole number, so the
// kernels' sums are exact and their results can be compared exactly.
struct Polynomial {
    double c0 = 0, c1 = 0, c2 = 0, c3 = 0, c4 = 0;

    double At(double t) const { return c0 + t * (c1 + t * (c2 + t * (c3 + t * c4))); }
    double SlopeAt(double t) const { return c1 + t * (2 * c2 + t * (3 * c3 + t * 4 * c4)); }
    // Values at t = 0 ... size-1.
    std::vector<double> Sample(int size) const {
        std::vector<double> v(static_cast<std::size_t>(size));
        for (int i = 0; i < size; ++i) v[static_cast<std::size_t>(i)] = At(i);
        return v;
    }
};

// from, from+step, from+2*step, ... (n values).
inline std::vector<double> Ramp(int n, double from = 1.0, double step = 1.0) {
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = from + step * i;
    return v;
}

}  // namespace kestrova_series_test
