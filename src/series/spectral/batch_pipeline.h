// The spectral stage for several consecutive windows of the same price
// series at once. Window w's element j is prices[w + j], so the elements j
// of W consecutive windows are W consecutive prices: one vector load. The
// lanes are the windows, each table entry is broadcast to all of them, and
// every lane receives exactly the terms of its own window's direct sum, in
// the same order, onto an accumulator that starts at +0.0, with each
// product formed from the same two doubles in the same order as in
// pipeline.h. The windows therefore get the bits the one-window kernels
// give them.
//
// Included after pipeline.h by the instruction-set files, with W (the
// windows of a batch, a multiple of Isa::kLanes) chosen per level.
#pragma once

namespace kestrova {
namespace {

template <class Isa, int W, int kCoefficients>
class WindowBatch {
    using Vec = typename Isa::Vec;
    static constexpr int kLanes = Isa::kLanes;
    static constexpr int kVecs = W / kLanes;
    static_assert(W % kLanes == 0 && kPanelWidth % kCoefficients == 0);

public:
    KESTROVA_SIMD_TARGET explicit WindowBatch(const WindowBatchJob& job) : job_(job), t_(*job.spectral.table) {}

    // Panel by panel: each series' forward sums of the panel's
    // coefficients, their weighting, and their terms added into every
    // row's inverse sums, while the panel is in the core's cache.
    KESTROVA_SIMD_TARGET void Run() const {
        const int n = t_.n;
        for (int s = 0; s < kSeriesPerPass; ++s)
            for (int i = 0; i < n * W; ++i) job_.filtered[s][i] = 0.0;
        for (int p = 0; p < t_.panels; ++p) {
            const double* panel = t_.Panel(p);
            for (int s = 0; s < kSeriesPerPass; ++s) {
                alignas(64) double coefficients[kPanelWidth][W];
                for (int m0 = 0; m0 < kPanelWidth; m0 += kCoefficients) Forward(panel, s, p, m0, coefficients);
                Inverse(panel, s, coefficients);
            }
        }
    }

private:
    // Forward sums of coefficients m0 ... m0+kCoefficients-1 of panel p for
    // every window of series s, turned into their inverse coefficients.
    KESTROVA_SIMD_TARGET void Forward(const double* panel, int s, int p, int m0,
                                      double (&coefficients)[kPanelWidth][W]) const {
        const double* prices = job_.prices[s];
        // Every loop over the sums unrolled, so that they stay in registers.
        Vec acc[kCoefficients][kVecs];
#pragma GCC unroll 8
        for (int m = 0; m < kCoefficients; ++m)
#pragma GCC unroll 8
            for (int v = 0; v < kVecs; ++v) acc[m][v] = Isa::Zero();
        for (int j = 0; j < t_.n; ++j) {
            const double* row = panel + j * kPanelWidth + m0;
            Vec x[kVecs];
#pragma GCC unroll 8
            for (int v = 0; v < kVecs; ++v) x[v] = Isa::Load(prices + j + v * kLanes);
#pragma GCC unroll 8
            for (int m = 0; m < kCoefficients; ++m) {
                const Vec entry = Isa::Broadcast(row + m);
#pragma GCC unroll 8
                for (int v = 0; v < kVecs; ++v) acc[m][v] = Isa::Add(Isa::Mul(entry, x[v]), acc[m][v]);
            }
        }
        alignas(64) double sums[kCoefficients][W];
#pragma GCC unroll 8
        for (int m = 0; m < kCoefficients; ++m)
#pragma GCC unroll 8
            for (int v = 0; v < kVecs; ++v) Isa::Store(&sums[m][v * kLanes], acc[m][v]);
        for (int m = 0; m < kCoefficients; ++m) {
            // Coefficients beyond n are 0: their terms add +-0.0 onto sums
            // that started at +0.0, which changes no bit.
            const int k = p * kPanelWidth + m0 + m;
            for (int w = 0; w < W; ++w)
                coefficients[m0 + m][w] = k < t_.n ? InverseCoefficient(job_.spectral, k, sums[m][w]) : 0.0;
        }
    }

    // The panel's terms added into every row's inverse sums of series s,
    // its coefficients in order, kCoefficients at a time (as many as the
    // vector registers hold beside the sums). Each row's sums are one
    // chain of additions: kRows rows at a time, so that the chains of
    // several rows fill each other's waits.
    KESTROVA_SIMD_TARGET void Inverse(const double* panel, int s, const double (&coefficients)[kPanelWidth][W]) const {
        double* out = job_.filtered[s];
        const int n = t_.n;
        for (int m0 = 0; m0 < kPanelWidth; m0 += kCoefficients) {
            Vec c[kCoefficients][kVecs];
#pragma GCC unroll 8
            for (int m = 0; m < kCoefficients; ++m)
#pragma GCC unroll 8
                for (int v = 0; v < kVecs; ++v) c[m][v] = Isa::Load(&coefficients[m0 + m][v * kLanes]);
            int j = 0;
            for (; j + kRows <= n; j += kRows) InverseRows<kRows>(panel, out, j, m0, c);
            for (; j < n; ++j) InverseRows<1>(panel, out, j, m0, c);
        }
    }

    static constexpr int kRows = kVecs >= 4 ? 1 : 4 / kVecs;

    template <int R>
    [[gnu::always_inline]] KESTROVA_SIMD_TARGET void InverseRows(const double* panel, double* out, int j, int m0,
                                                                 const Vec (&c)[kCoefficients][kVecs]) const {
        Vec sum[R][kVecs];
#pragma GCC unroll 8
        for (int r = 0; r < R; ++r)
#pragma GCC unroll 8
            for (int v = 0; v < kVecs; ++v) sum[r][v] = Isa::Load(out + (j + r) * W + v * kLanes);
#pragma GCC unroll 8
        for (int m = 0; m < kCoefficients; ++m)
#pragma GCC unroll 8
            for (int r = 0; r < R; ++r) {
                const Vec entry = Isa::Broadcast(panel + (j + r) * kPanelWidth + m0 + m);
#pragma GCC unroll 8
                for (int v = 0; v < kVecs; ++v) sum[r][v] = Isa::Add(Isa::Mul(c[m][v], entry), sum[r][v]);
            }
#pragma GCC unroll 8
        for (int r = 0; r < R; ++r)
#pragma GCC unroll 8
            for (int v = 0; v < kVecs; ++v) Isa::Store(out + (j + r) * W + v * kLanes, sum[r][v]);
    }

    const WindowBatchJob& job_;
    const CosineTable& t_;
};

}  // namespace
}  // namespace kestrova
