#include "series/smoothing.h"

#include "series/dct.h"
#include "series/kernels.h"

namespace kestrova {

std::int32_t GetSmoothing(int count, int mode, double width, double damping, double* series,
                          WorkingStorage& ws) {
    double* spectrum = ws.WorkSpectrum;
    if (mode >= 1) {
        DctForward(count, series, spectrum);
        DctWeight(count, width, damping, spectrum);
        DctInverse(count, series, spectrum);
    }
    Smooth5Point(0, count, series, spectrum);
    for (int i = 0; i < count; ++i) series[i] = spectrum[i];
    return count;
}

void GetSmoothingMany(int count, int mode, double width, double damping, double* const* series,
                      int seriesCount, WorkingStorage& ws) {
    for (int s = 0; s < seriesCount; ++s) GetSmoothing(count, mode, width, damping, series[s], ws);
}

}  // namespace kestrova
