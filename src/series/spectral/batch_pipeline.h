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
// Both transforms are products of the table with a matrix whose columns
// are the windows of the ten series, so the work is cut as a matrix
// product is: a tile of sums stays in the vector registers while its terms
// are added in order, and each broadcast table entry serves every vector of
// the tile. The tiles' shapes are the instruction set's (WindowTiles):
//   kForwardCoefficients x kForwardSeries forward sums, kForwardSeries
//     price loads and kForwardCoefficients broadcasts per row;
//   kInverseRows x kInverseSeries inverse sums, one broadcast per row and
//     kInverseSeries coefficient loads per coefficient;
//   kPanels panels per step: their forward sums first, then their
//     coefficients added into every row's inverse sums in one sweep, so
//     that each sum is loaded and stored once per step rather than once per
//     panel.
// Each tile's width is counted in series of W windows, W / Isa::kLanes
// vectors each.
//
// Included after pipeline.h by the instruction-set files, with W (the
// windows of a batch, a multiple of Isa::kLanes) chosen per level.
#pragma once

namespace kestrova {
namespace {

// The shapes above, as an instruction-set file chooses them.
template <int ForwardCoefficients, int ForwardSeries, int InverseSeries, int InverseRows, int Panels>
struct WindowTiles {
    static constexpr int kForwardCoefficients = ForwardCoefficients;
    static constexpr int kForwardSeries = ForwardSeries;
    static constexpr int kInverseSeries = InverseSeries;
    static constexpr int kInverseRows = InverseRows;
    static constexpr int kPanels = Panels;
};

template <class Isa, int W, class Tiles>
class WindowBatch {
    using Vec = typename Isa::Vec;
    static constexpr int kLanes = Isa::kLanes;
    static constexpr int kVecs = W / kLanes;
    static constexpr int kForwardCoefficients = Tiles::kForwardCoefficients;
    static constexpr int kForwardSeries = Tiles::kForwardSeries;
    static constexpr int kInverseSeries = Tiles::kInverseSeries;
    static constexpr int kInverseRows = Tiles::kInverseRows;
    static constexpr int kPanels = Tiles::kPanels;
    static constexpr int kStepCoefficients = kPanels * kPanelWidth;
    static_assert(W % kLanes == 0 && kPanelWidth % kForwardCoefficients == 0);
    static_assert(kSeriesPerPass % kForwardSeries == 0 && kSeriesPerPass % kInverseSeries == 0);

    // The inverse coefficients of a step's panels for every series, each a
    // vector across the windows.
    using Coefficients = double[kSeriesPerPass][kStepCoefficients][W];

public:
    KESTROVA_SIMD_TARGET explicit WindowBatch(const WindowBatchJob& job) : job_(job), t_(*job.spectral.table) {}

    // Step by step: the forward sums of the step's panels (each read while
    // it is in the core's cache for every tile of the series), turned into
    // coefficients, then their terms added into every row's inverse sums.
    KESTROVA_SIMD_TARGET void Run() const {
        alignas(64) Coefficients coefficients;
        for (int first = 0; first < t_.panels; first += kPanels) {
            const int panels = t_.panels - first < kPanels ? t_.panels - first : kPanels;
            for (int q = 0; q < panels; ++q)
                for (int s = 0; s < kSeriesPerPass; s += kForwardSeries)
                    for (int m = 0; m < kPanelWidth; m += kForwardCoefficients)
                        Forward(first + q, s, m, coefficients, q * kPanelWidth + m);
            for (int s = 0; s < kSeriesPerPass; s += kInverseSeries)
                WithPanels<kPanels>(panels, [&](auto p) { Inverse<decltype(p)::value>(first, s, coefficients); });
        }
    }

private:
    // f(std::integral_constant<int, panels>{}) for 1 <= panels <= kMax: the
    // last step may have fewer panels than the others.
    template <int kMax, class F>
    KESTROVA_SIMD_TARGET static void WithPanels(int panels, F&& f) {
        if constexpr (kMax >= 1) {
            if (panels == kMax) return f(std::integral_constant<int, kMax>{});
            WithPanels<kMax - 1>(panels, f);
        }
    }

    // Forward sums of coefficients m0 ... m0+kForwardCoefficients-1 of
    // `panel` for every window of series s0 ... s0+kForwardSeries-1, turned
    // into their inverse coefficients at coefficients[s][slot ...].
    KESTROVA_SIMD_TARGET void Forward(int panel, int s0, int m0, Coefficients& coefficients, int slot) const {
        const double* rows = t_.Panel(panel) + m0;
        const double* prices[kForwardSeries];
        for (int s = 0; s < kForwardSeries; ++s) prices[s] = job_.prices[s0 + s];
        // Every loop over the sums unrolled, so that they stay in registers.
        Vec acc[kForwardCoefficients][kForwardSeries][kVecs];
#pragma GCC unroll 8
        for (int m = 0; m < kForwardCoefficients; ++m)
#pragma GCC unroll 8
            for (int s = 0; s < kForwardSeries; ++s)
#pragma GCC unroll 8
                for (int v = 0; v < kVecs; ++v) acc[m][s][v] = Isa::Zero();
        for (int j = 0; j < t_.n; ++j) {
            const double* row = rows + j * kPanelWidth;
            Vec x[kForwardSeries][kVecs];
#pragma GCC unroll 8
            for (int s = 0; s < kForwardSeries; ++s)
#pragma GCC unroll 8
                for (int v = 0; v < kVecs; ++v) x[s][v] = Isa::Load(prices[s] + j + v * kLanes);
#pragma GCC unroll 8
            for (int m = 0; m < kForwardCoefficients; ++m) {
                const Vec entry = Isa::Broadcast(row + m);
#pragma GCC unroll 8
                for (int s = 0; s < kForwardSeries; ++s)
#pragma GCC unroll 8
                    for (int v = 0; v < kVecs; ++v) acc[m][s][v] = Isa::Add(Isa::Mul(entry, x[s][v]), acc[m][s][v]);
            }
        }
        // InverseCoefficient's operations, lane by lane. Coefficients beyond
        // n are 0: their terms add +-0.0 onto sums that started at +0.0,
        // which changes no bit.
        const SpectralJob& spectral = job_.spectral;
#pragma GCC unroll 8
        for (int m = 0; m < kForwardCoefficients; ++m) {
            const int k = panel * kPanelWidth + m0 + m;
            if (k >= t_.n) {
                for (int s = 0; s < kForwardSeries; ++s)
                    for (int v = 0; v < kVecs; ++v) Isa::Store(&coefficients[s0 + s][slot + m][v * kLanes], Isa::Zero());
                continue;
            }
            const double weight = spectral.factors.Weight(k);
            const Vec w = Isa::Broadcast(&weight);
            const Vec sinc = Isa::Broadcast(spectral.sinc + k);
            const Vec denominator = Isa::Broadcast(spectral.denominator + k);
#pragma GCC unroll 8
            for (int s = 0; s < kForwardSeries; ++s)
#pragma GCC unroll 8
                for (int v = 0; v < kVecs; ++v) {
                    const Vec spectrum = Isa::Mul(w, acc[m][s][v]);
                    const Vec weighted = Isa::Div(Isa::Mul(sinc, spectrum), denominator);
                    Isa::Store(&coefficients[s0 + s][slot + m][v * kLanes], Isa::Mul(w, weighted));
                }
        }
    }

    // The terms of the step's P panels (from `first` on) added into every
    // row's inverse sums of series s0 ... s0+kInverseSeries-1, the
    // coefficients in order; the step from panel 0 starts them at +0.0.
    template <int P>
    KESTROVA_SIMD_TARGET void Inverse(int first, int s0, const Coefficients& coefficients) const {
        double* out[kInverseSeries];
        for (int s = 0; s < kInverseSeries; ++s) out[s] = job_.filtered[s0 + s];
        const double* panels[P];
        for (int q = 0; q < P; ++q) panels[q] = t_.Panel(first + q);
        const int n = t_.n;
        int j = 0;
        if (first == 0) {
            for (; j + kInverseRows <= n; j += kInverseRows)
                Rows<P, kInverseRows, true>(panels, out, j, s0, coefficients);
            for (; j < n; ++j) Rows<P, 1, true>(panels, out, j, s0, coefficients);
        } else {
            for (; j + kInverseRows <= n; j += kInverseRows)
                Rows<P, kInverseRows, false>(panels, out, j, s0, coefficients);
            for (; j < n; ++j) Rows<P, 1, false>(panels, out, j, s0, coefficients);
        }
    }

    // Rows j ... j+R-1: their sums in registers through all the step's
    // coefficients, each coefficient's vectors loaded once for the R rows.
    template <int P, int R, bool kFirst>
    [[gnu::always_inline]] KESTROVA_SIMD_TARGET void Rows(const double* const (&panels)[P],
                                                          double* const (&out)[kInverseSeries], int j, int s0,
                                                          const Coefficients& coefficients) const {
        Vec sum[R][kInverseSeries][kVecs];
#pragma GCC unroll 16
        for (int r = 0; r < R; ++r)
#pragma GCC unroll 8
            for (int s = 0; s < kInverseSeries; ++s)
#pragma GCC unroll 8
                for (int v = 0; v < kVecs; ++v)
                    sum[r][s][v] = kFirst ? Isa::Zero() : Isa::Load(out[s] + (j + r) * W + v * kLanes);
        // An empty barrier on the coefficients' address: without it the
        // compiler hoists all the step's coefficient loads out of the rows'
        // loop and spills them to the stack.
        const double(*c)[kStepCoefficients][W] = coefficients;
        asm("" : "+r"(c));
        const double* rows[P];
        for (int q = 0; q < P; ++q) rows[q] = panels[q] + j * kPanelWidth;
#pragma GCC unroll 64
        for (int k = 0; k < P * kPanelWidth; ++k) {
            Vec coefficient[kInverseSeries][kVecs];
#pragma GCC unroll 8
            for (int s = 0; s < kInverseSeries; ++s)
#pragma GCC unroll 8
                for (int v = 0; v < kVecs; ++v) coefficient[s][v] = Isa::Load(&c[s0 + s][k][v * kLanes]);
#pragma GCC unroll 16
            for (int r = 0; r < R; ++r) {
                const Vec entry = Isa::Broadcast(rows[k / kPanelWidth] + r * kPanelWidth + k % kPanelWidth);
#pragma GCC unroll 8
                for (int s = 0; s < kInverseSeries; ++s)
#pragma GCC unroll 8
                    for (int v = 0; v < kVecs; ++v) {
                        sum[r][s][v] = Isa::Add(Isa::Mul(coefficient[s][v], entry), sum[r][s][v]);
                        // Keeps this order, the sums taking turns at each
                        // coefficient: left alone, the compiler lays out
                        // each sum's terms one after the other, additions
                        // that wait on each other.
                        asm volatile("" : "+v"(sum[r][s][v]));
                    }
            }
        }
#pragma GCC unroll 16
        for (int r = 0; r < R; ++r)
#pragma GCC unroll 8
            for (int s = 0; s < kInverseSeries; ++s)
#pragma GCC unroll 8
                for (int v = 0; v < kVecs; ++v) Isa::Store(out[s] + (j + r) * W + v * kLanes, sum[r][s][v]);
    }

    const WindowBatchJob& job_;
    const CosineTable& t_;
};

// A batch of W windows; nothing in a build that batches none (W == 1).
template <class Isa, int W, class Tiles>
KESTROVA_SIMD_TARGET void FilterWindows(const WindowBatchJob& job) {
    if constexpr (W > 1) WindowBatch<Isa, W, Tiles>(job).Run();
}

}  // namespace
}  // namespace kestrova
