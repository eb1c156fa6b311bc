// Orthonormal cosine transforms and the spectral weighting, evaluated
// directly: one cosine per term, N * N terms per transform. They are the
// reference that any faster evaluation must match bit for bit. 2 <= N <= 750;
// series and spectrum are distinct arrays.
#pragma once

namespace kestrova {

// The factors both transforms share for N elements.
struct DctFactors {
    double a;   // pi / (2N), pi taken as 3.1415926535
    double w0;  // weight of coefficient 0: 1 / sqrt(N)
    double w1;  // weight of every other coefficient: sqrt(2) * w0
    explicit DctFactors(int n);
    double Weight(int k) const { return k == 0 ? w0 : w1; }
    // The cosine argument of element j and coefficient k, formed as
    // ((2j + 1) * a) * k.
    double Argument(int j, int k) const {
        return (static_cast<double>(2 * j + 1) * a) * static_cast<double>(k);
    }
};

// spectrum[k] := weight(k) * sum over j of cos(argument(j, k)) * series[j].
void DctForward(int n, const double* series, double* spectrum);

// Multiplies coefficient k by H / (H^2 + damping * (1 + w^2)), the
// regularised inverse of the sinc response H of width `width` at w = k * step.
void DctWeight(int n, double width, double damping, double* spectrum);

// series[j] := sum over k of (weight(k) * spectrum[k]) * cos(argument(j, k)).
void DctInverse(int n, double* series, const double* spectrum);

}  // namespace kestrova
