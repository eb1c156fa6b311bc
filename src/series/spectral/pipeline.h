// The fast spectral stage, written once for any vector width. Included only
// by the instruction-set files, each of which first defines
// KESTROVA_SIMD_TARGET (the function attribute that enables its
// instructions) and a traits class Isa with
//   Vec, kLanes (doubles per Vec, dividing kRowBlock and kPanelWidth),
//   kGroup (series per pass over the table, 1 to 4), Zero, Load, Store,
//   Broadcast, Mul, Add (IEEE double lanes, unaligned memory) and
//   Transpose (a kLanes x kLanes block of Vecs, rows to columns).
// Everything here is in an unnamed namespace: each instruction set gets its
// own copy.
//
// Bit-identity with the direct transforms: every vector lane holds one
// direct sum and receives exactly its terms, each the product of the same
// two doubles, added in the same order onto an accumulator that starts at
// +0.0. Only independent sums share a vector: coefficients in the forward
// transform, rows in the inverse transform.
//
// The pass over the table: the forward transform needs all rows of a panel
// before that panel's coefficients exist, and the inverse transform adds
// the panel's coefficients in to every row. So panel p's forward sums run
// alongside panel p-1's inverse terms in one sweep down the rows: the table
// comes from memory once, the second read of each panel comes from cache,
// and the two halves fill each other's waits for results.
#pragma once

#ifndef KESTROVA_SIMD_TARGET
#error "define KESTROVA_SIMD_TARGET and the Isa traits before including this file"
#endif

#include "series/spectral/kernel.h"
#include "series/spectral/table.h"

namespace kestrova {
namespace {

// Coefficient k from its forward sum: the forward weight, DctWeight's
// factor and the inverse weight, in the direct order.
KESTROVA_SIMD_TARGET inline double InverseCoefficient(const SpectralJob& job, int k, double forwardSum) {
    const double spectrum = job.factors.Weight(k) * forwardSum;
    const double weighted = (job.sinc[k] * spectrum) / job.denominator[k];
    return job.factors.Weight(k) * weighted;
}

// Drives a kernel through the panels. A kernel has
//   Sweep<kForward, kInverse>(forwardPanel, inversePanel): one sweep down
//     the rows adding the forward terms of one panel, the inverse terms of
//     another, or both;
//   Weigh(panel): the panel's forward sums become its inverse coefficients.
// Overlapped, panel p's forward sums run alongside panel p-1's inverse
// terms; otherwise each panel's inverse terms follow its forward sums, while
// the panel is still in cache.
template <bool kOverlap, class Kernel>
KESTROVA_SIMD_TARGET void RunPanels(Kernel& kernel, int panels) {
    if constexpr (kOverlap) {
        kernel.template Sweep<true, false>(0, 0);
        kernel.Weigh(0);
        for (int p = 1; p < panels; ++p) {
            kernel.template Sweep<true, true>(p, p - 1);
            kernel.Weigh(p);
        }
        kernel.template Sweep<false, true>(0, panels - 1);
    } else {
        for (int p = 0; p < panels; ++p) {
            kernel.template Sweep<true, false>(p, 0);
            kernel.Weigh(p);
            kernel.template Sweep<false, true>(0, p);
        }
    }
}

// Up to four series of one length. Lanes are coefficients in the forward
// sums and rows in the inverse sums (a block of rows is turned into columns
// on the way); the series share every table read and every turn.
template <class Isa, int G>
class Panels {
    using Vec = typename Isa::Vec;
    static constexpr int kLanes = Isa::kLanes;
    static constexpr int kRowVecs = kPanelWidth / kLanes;

public:
    KESTROVA_SIMD_TARGET Panels(const SpectralJob& job, double* const* series, double* const (&inverseSums)[G])
        : job_(job), t_(*job.table), series_(series), sums_(inverseSums) {}

    template <bool kForward, bool kInverse>
    KESTROVA_SIMD_TARGET void Sweep(int forwardPanel, int inversePanel) {
        const double* fp = t_.Panel(forwardPanel);
        const double* ip = t_.Panel(inversePanel);
        Vec acc[G][kRowVecs];
#pragma GCC unroll 8
        for (int s = 0; s < G; ++s)
#pragma GCC unroll 8
            for (int v = 0; v < kRowVecs; ++v) acc[s][v] = Isa::Zero();
        // The forward sums take rows below n only; the inverse sums run over
        // the padded rows too, whose results are never read.
        const int wholeBlocks = t_.n / kLanes * kLanes;
        int j = 0;
        for (; j + kStepRows <= wholeBlocks; j += kStepRows) {
            if constexpr (kForward) ForwardRows<kStepRows>(fp, j, acc);
            if constexpr (kInverse) {
#pragma GCC unroll 8
                for (int b = 0; b < kStepRows; b += kLanes) InverseBlock(ip, j + b);
            }
        }
        for (; j < wholeBlocks; j += kLanes) {
            if constexpr (kForward) ForwardRows<kLanes>(fp, j, acc);
            if constexpr (kInverse) InverseBlock(ip, j);
        }
        if constexpr (kForward) {
            for (int r = j; r < t_.n; ++r) ForwardRow(fp, r, acc);
#pragma GCC unroll 8
            for (int s = 0; s < G; ++s)
#pragma GCC unroll 8
                for (int v = 0; v < kRowVecs; ++v) Isa::Store(&forwardSums_[s][v * kLanes], acc[s][v]);
        }
        if constexpr (kInverse) {
            for (; j < t_.rows; j += kLanes) InverseBlock(ip, j);
        }
    }

    // Coefficients beyond n are 0: their terms add +-0.0 onto sums that
    // started at +0.0, which changes no bit.
    KESTROVA_SIMD_TARGET void Weigh(int panel) {
        for (int s = 0; s < G; ++s)
            for (int m = 0; m < kPanelWidth; ++m) {
                const int k = panel * kPanelWidth + m;
                const double c = k < t_.n ? InverseCoefficient(job_, k, forwardSums_[s][m]) : 0.0;
                coefficients_[s][m] = Isa::Broadcast(&c);
            }
    }

private:
    // Rows per step of a sweep: two blocks for a lone series, whose few
    // forward sums would otherwise wait on one another.
    static constexpr int kStepRows = G == 1 ? 2 * kLanes : kLanes;

    template <int kRows>
    KESTROVA_SIMD_TARGET void ForwardRows(const double* panel, int j, Vec (&acc)[G][kRowVecs]) const {
        if constexpr (G == 1) {
#pragma GCC unroll 8
            for (int r = 0; r < kRows; ++r) ForwardRow(panel, j + r, acc);
        } else {
            // Unrolled, the compiler would load every row's values up front
            // and run out of registers for the sums.
#pragma GCC unroll 1
            for (int r = 0; r < kRows; ++r) ForwardRow(panel, j + r, acc);
        }
    }

    // sum = cos(...) * series[j] + sum for the panel's coefficients.
    KESTROVA_SIMD_TARGET void ForwardRow(const double* panel, int j, Vec (&acc)[G][kRowVecs]) const {
        const double* row = panel + j * kPanelWidth;
        Vec entries[kRowVecs];
#pragma GCC unroll 8
        for (int v = 0; v < kRowVecs; ++v) entries[v] = Isa::Load(row + v * kLanes);
#pragma GCC unroll 8
        for (int s = 0; s < G; ++s) {
            const Vec x = Isa::Broadcast(series_[s] + j);
#pragma GCC unroll 8
            for (int v = 0; v < kRowVecs; ++v) acc[s][v] = Isa::Add(Isa::Mul(entries[v], x), acc[s][v]);
        }
    }

    // sum = (weight * spectrum) * cos(...) + sum for rows j ... j+kLanes-1,
    // the panel's coefficients one after the other.
    KESTROVA_SIMD_TARGET void InverseBlock(const double* panel, int j) const {
        Vec sum[G];
#pragma GCC unroll 8
        for (int s = 0; s < G; ++s) sum[s] = Isa::Load(sums_[s] + j);
#pragma GCC unroll 8
        for (int v = 0; v < kRowVecs; ++v) {
            Vec columns[kLanes];
#pragma GCC unroll 8
            for (int r = 0; r < kLanes; ++r) columns[r] = Isa::Load(panel + (j + r) * kPanelWidth + v * kLanes);
            Isa::Transpose(columns);
#pragma GCC unroll 8
            for (int s = 0; s < G; ++s)
#pragma GCC unroll 8
                for (int c = 0; c < kLanes; ++c)
                    sum[s] = Isa::Add(Isa::Mul(coefficients_[s][v * kLanes + c], columns[c]), sum[s]);
        }
#pragma GCC unroll 8
        for (int s = 0; s < G; ++s) Isa::Store(sums_[s] + j, sum[s]);
    }

    const SpectralJob& job_;
    const CosineTable& t_;
    double* const* series_;
    double* const (&sums_)[G];
    alignas(32) double forwardSums_[G][kPanelWidth] = {};
    Vec coefficients_[G][kPanelWidth];  // each broadcast to every lane
};

template <class Isa, int G>
KESTROVA_SIMD_TARGET void FilterGroup(const SpectralJob& job, double* const* series) {
    const CosineTable& t = *job.table;
    alignas(64) double sumStore[G][kMaxTableRows];
    double* sums[G];
    for (int s = 0; s < G; ++s) {
        sums[s] = sumStore[s];
        for (int j = 0; j < t.rows; ++j) sumStore[s][j] = 0.0;
    }
    Panels<Isa, G> kernel(job, series, sums);
    // A lone series waits on its sums and on memory, which overlapping
    // hides; several series keep the processor busy either way, and the
    // sums of both halves at once would not fit its registers.
    RunPanels<G == 1>(kernel, t.panels);
    // Only now: every forward sweep read the original series.
    for (int s = 0; s < G; ++s)
        for (int j = 0; j < t.n; ++j) series[s][j] = sumStore[s][j];
}

template <class Isa>
KESTROVA_SIMD_TARGET void FilterAll(const SpectralJob& job) {
    static_assert(kRowBlock % Isa::kLanes == 0 && kPanelWidth % Isa::kLanes == 0);
    static_assert(Isa::kGroup >= 1 && Isa::kGroup <= 4);
    for (int first = 0; first < job.seriesCount; first += Isa::kGroup) {
        double* const* group = job.series + first;
        const int left = job.seriesCount - first;
        const int size = left < Isa::kGroup ? left : Isa::kGroup;
        if (size == 1) FilterGroup<Isa, 1>(job, group);
        if constexpr (Isa::kGroup >= 2) if (size == 2) FilterGroup<Isa, 2>(job, group);
        if constexpr (Isa::kGroup >= 3) if (size == 3) FilterGroup<Isa, 3>(job, group);
        if constexpr (Isa::kGroup >= 4) if (size == 4) FilterGroup<Isa, 4>(job, group);
    }
}

}  // namespace
}  // namespace kestrova
