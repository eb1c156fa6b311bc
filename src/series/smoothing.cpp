#include "series/smoothing.h"

#include <functional>

#include "series/spectral/direct.h"
#include "series/spectral/filter.h"
#include "series/kernels.h"

namespace kestrova {
namespace {

bool Overlap(int count, const double* a, const double* b) {
    const std::less<const double*> before;
    return before(a, b + count) && before(b, a + count);
}

// True when no element lies in two of the series.
bool Disjoint(int count, double* const* series, int seriesCount) {
    for (int s = 0; s < seriesCount; ++s)
        for (int t = s + 1; t < seriesCount; ++t)
            if (Overlap(count, series[s], series[t])) return false;
    return true;
}

// True when no series lies in one of the arrays.
bool Apart(int count, double* const* series, int seriesCount, double* const* arrays, int arrayCount) {
    for (int s = 0; s < seriesCount; ++s)
        for (int a = 0; a < arrayCount; ++a)
            if (Overlap(count, series[s], arrays[a])) return false;
    return true;
}

void SmoothFivePoint(int count, double* series, SmoothingScratch& ws) {
    Smooth5Point(count, series, ws.WorkSpectrum);
    for (int i = 0; i < count; ++i) series[i] = ws.WorkSpectrum[i];
}

// Filters the series in passes of up to `perPass`, each through the tables
// with its inverse sums in sums[0 ... perPass-1], or directly where no
// table is to be had.
void FilterInPasses(int count, double width, double damping, double* const* series, int seriesCount,
                    double* const* sums, int perPass, SmoothingScratch& ws) {
    for (int first = 0; first < seriesCount; first += perPass) {
        const int left = seriesCount - first;
        const int passCount = left < perPass ? left : perPass;
        double* const* pass = series + first;
        if (!Apart(count, pass, passCount, sums, perPass) ||
            !FilterSpectrally(count, width, damping, pass, sums, passCount))
            for (int s = 0; s < passCount; ++s) FilterDirectly(count, width, damping, pass[s], ws);
    }
}

// Arrays on the stack for the inverse sums the working series cannot hold;
// a function of its own, so that only calls short of working series take
// its stack.
constexpr int kStackSums = 5;

[[gnu::noinline]] void FilterWithStackSums(int count, double width, double damping, double* const* series,
                                           int seriesCount, double* (&sums)[kSeriesPerPass], int have,
                                           SmoothingScratch& ws) {
    ScratchSeries extra[kStackSums];
    for (int e = 0; e < kStackSums && have < kSeriesPerPass; ++e) sums[have++] = extra[e];
    FilterInPasses(count, width, damping, series, seriesCount, sums, have, ws);
}

// The inverse sums of a pass take WorkSpectrum (the five-point smoother
// needs it only afterwards), then the spare series, then the stack.
void Filter(int count, double width, double damping, double* const* series, int seriesCount,
            SmoothingScratch& ws, SpareSeries spare) {
    double* sums[kSeriesPerPass];
    int have = 0;
    sums[have++] = ws.WorkSpectrum;
    for (double* s : spare)
        if (have < kSeriesPerPass) sums[have++] = s;
    const int needed = seriesCount < kSeriesPerPass ? seriesCount : kSeriesPerPass;
    if (have < needed)
        FilterWithStackSums(count, width, damping, series, seriesCount, sums, have, ws);
    else
        FilterInPasses(count, width, damping, series, seriesCount, sums, needed, ws);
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
                      int seriesCount, SmoothingScratch& ws, SpareSeries spare) {
    if (seriesCount > 1 && !Disjoint(count, series, seriesCount)) {
        for (int s = 0; s < seriesCount; ++s) GetSmoothingMany(count, mode, width, damping, series + s, 1, ws);
        return;
    }
    // Distinct series: each one's filtering and smoothing reads only itself,
    // so all can be filtered before any is smoothed.
    if (mode >= 1) Filter(count, width, damping, series, seriesCount, ws, spare);
    for (int s = 0; s < seriesCount; ++s) SmoothFivePoint(count, series[s], ws);
}

}  // namespace kestrova
