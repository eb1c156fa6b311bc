/*
 * Smooths a series in place: for mode 1 and up a weighted cosine transform and its inverse, then
 * for every mode the five-point smoother.
 */
#include "direct_smoothing.h"

#include "series/spectral/direct.h"
#include "series/kernels.h"

namespace kestrova_bench {

std::int32_t DirectGetSmoothing(int count, int mode, double width, double damping, double* series,
                                kestrova::WorkingStorage& ws) {
    double* spectrum = ws.WorkSpectrum;
    if (mode >= 1) {
        kestrova::DctForward(count, series, spectrum);
        kestrova::DctWeight(count, width, damping, spectrum);
        kestrova::DctInverse(count, series, spectrum);
    }
    // The spectrum is no longer needed, so its buffer takes the smoother's output.
    kestrova::Smooth5Point(0, count, series, spectrum);
    for (int i = 0; i < count; ++i) series[i] = spectrum[i];
    return count;
}

}  // namespace kestrova_bench
