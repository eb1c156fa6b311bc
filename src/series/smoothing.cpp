#include "series/smoothing.h"

#include <functional>

#include "series/spectral/direct.h"
#include "series/spectral/filter.h"
#include "series/kernels.h"

namespace kestrova {
namespace {

// True when no element lies in two of the series.
bool Disjoint(int count, double* const* series, int seriesCount) {
    const std::less<const double*> before;
    for (int s = 0; s < seriesCount; ++s)
        for (int t = s + 1; t < seriesCount; ++t)
            if (before(series[s], series[t] + count) && before(series[t], series[s] + count)) return false;
    return true;
}

void SmoothFivePoint(int count, double* series, SmoothingScratch& ws) {
    Smooth5Point(count, series, ws.WorkSpectrum);
    for (int i = 0; i < count; ++i) series[i] = ws.WorkSpectrum[i];
}

}  // namespace

void FilterDirectly(int count, double width, double damping, double* series, SmoothingScratch& ws) {
    DctForward(count, series, ws.WorkSpectrum);
    DctWeight(count, width, damping, ws.WorkSpectrum);
    DctInverse(count, series, ws.WorkSpectrum);
}

std::int32_t GetSmoothingDirectly(int count, int mode, double width, double damping, double* series,
                                  SmoothingScratch& ws) {
    if (mode >= 1) FilterDirectly(count, width, damping, series, ws);
    SmoothFivePoint(count, series, ws);
    return count;
}

std::int32_t GetSmoothing(int count, int mode, double width, double damping, double* series,
                          SmoothingScratch& ws) {
    double* const one[] = {series};
    GetSmoothingMany(count, mode, width, damping, one, 1, ws);
    return count;
}

void GetSmoothingMany(int count, int mode, double width, double damping, double* const* series,
                      int seriesCount, SmoothingScratch& ws) {
    if (seriesCount < 1) return;
    if (seriesCount > 1 && !Disjoint(count, series, seriesCount)) {
        for (int s = 0; s < seriesCount; ++s) GetSmoothingMany(count, mode, width, damping, series + s, 1, ws);
        return;
    }
    // Distinct series: each one's filtering and smoothing reads only itself,
    // so all can be filtered before any is smoothed.
    if (mode >= 1 && FilterSpectrally(count, width, damping, series, seriesCount)) {
        for (int s = 0; s < seriesCount; ++s) SmoothFivePoint(count, series[s], ws);
    } else {
        for (int s = 0; s < seriesCount; ++s) GetSmoothingDirectly(count, mode, width, damping, series[s], ws);
    }
}

}  // namespace kestrova
