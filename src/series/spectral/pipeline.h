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
// the panel's coefficients in to every row. Every series of a pass (up to
// kSeriesPerPass, in groups that share each table read) takes its turn at a
// panel before the next panel is read, so the table comes from memory once
// per pass and every further read of a panel from the core's cache. A lone
// series runs panel p's forward sums alongside panel p-1's inverse terms in
// one sweep down the rows, so that the two halves fill each other's waits
// for results.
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

// Up to four series of one length. Lanes are coefficients in the forward
// sums and rows in the inverse sums (a block of rows is turned into columns
// on the way); the series share every table read and every turn. The
// inverse sums go to the caller's arrays, those of a block of rows that
// straddles n to a small block of the kernel's own.
//
// Step(p) for p = 0 ... panels-1 in turn, then Finish(): overlapped (a lone
// series), panel p's forward sums run alongside panel p-1's inverse terms;
// otherwise each panel's inverse terms follow its forward sums, while the
// panel is still in cache.
template <class Isa, int G>
class Panels {
    using Vec = typename Isa::Vec;
    static constexpr int kLanes = Isa::kLanes;
    static constexpr int kRowVecs = kPanelWidth / kLanes;
    static constexpr bool kOverlap = G == 1;

public:
    KESTROVA_SIMD_TARGET void Bind(const SpectralJob& job, double* const* series, double* const* sums) {
        job_ = &job;
        t_ = job.table;
        series_ = series;
        sums_ = sums;
        wholeBlocks_ = t_->n / kLanes * kLanes;
        for (int s = 0; s < G; ++s) {
            for (int j = 0; j < wholeBlocks_; ++j) sums_[s][j] = 0.0;
            for (int r = 0; r < kLanes; ++r) tail_[s][r] = 0.0;
            for (int m = 0; m < kPanelWidth; ++m) coefficients_[s][m] = Isa::Zero();
        }
    }

    KESTROVA_SIMD_TARGET void Step(int p) {
        if constexpr (kOverlap) {
            if (p == 0)
                Sweep<true, false>(0, 0);
            else
                Sweep<true, true>(p, p - 1);
            Weigh(p);
        } else {
            Sweep<true, false>(p, 0);
            Weigh(p);
            Sweep<false, true>(0, p);
        }
    }

    // Only now: every forward sweep read the original series.
    KESTROVA_SIMD_TARGET void Finish() {
        if constexpr (kOverlap) Sweep<false, true>(0, t_->panels - 1);
        for (int s = 0; s < G; ++s) {
            for (int j = 0; j < wholeBlocks_; ++j) series_[s][j] = sums_[s][j];
            for (int j = wholeBlocks_; j < t_->n; ++j) series_[s][j] = tail_[s][j - wholeBlocks_];
        }
    }

private:
    template <bool kForward, bool kInverse>
    KESTROVA_SIMD_TARGET void Sweep(int forwardPanel, int inversePanel) {
        const double* fp = t_->Panel(forwardPanel);
        const double* ip = t_->Panel(inversePanel);
        Vec acc[G][kRowVecs];
#pragma GCC unroll 8
        for (int s = 0; s < G; ++s)
#pragma GCC unroll 8
            for (int v = 0; v < kRowVecs; ++v) acc[s][v] = Isa::Zero();
        // The forward sums take rows below n only, and so do the inverse
        // sums: the padded rows' results would never be read.
        int j = 0;
        for (; j + kStepRows <= wholeBlocks_; j += kStepRows) {
            if constexpr (kForward) ForwardRows<kStepRows>(fp, j, acc);
            if constexpr (kInverse) {
#pragma GCC unroll 8
                for (int b = 0; b < kStepRows; b += kLanes) InverseBlock<false>(ip, j + b);
            }
        }
        for (; j < wholeBlocks_; j += kLanes) {
            if constexpr (kForward) ForwardRows<kLanes>(fp, j, acc);
            if constexpr (kInverse) InverseBlock<false>(ip, j);
        }
        if constexpr (kForward) {
            for (int r = j; r < t_->n; ++r) ForwardRow(fp, r, acc);
#pragma GCC unroll 8
            for (int s = 0; s < G; ++s)
#pragma GCC unroll 8
                for (int v = 0; v < kRowVecs; ++v) Isa::Store(&forwardSums_[s][v * kLanes], acc[s][v]);
        }
        if constexpr (kInverse) {
            if (j < t_->n) InverseBlock<true>(ip, j);
        }
    }

    // Coefficients beyond n are 0: their terms add +-0.0 onto sums that
    // started at +0.0, which changes no bit.
    KESTROVA_SIMD_TARGET void Weigh(int panel) {
        for (int s = 0; s < G; ++s)
            for (int m = 0; m < kPanelWidth; ++m) {
                const int k = panel * kPanelWidth + m;
                const double c = k < t_->n ? InverseCoefficient(*job_, k, forwardSums_[s][m]) : 0.0;
                coefficients_[s][m] = Isa::Broadcast(&c);
            }
    }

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
    // the panel's coefficients one after the other; kTail: the block that
    // straddles n.
    template <bool kTail>
    KESTROVA_SIMD_TARGET void InverseBlock(const double* panel, int j) {
        Vec sum[G];
#pragma GCC unroll 8
        for (int s = 0; s < G; ++s) sum[s] = Isa::Load(kTail ? tail_[s] : sums_[s] + j);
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
        for (int s = 0; s < G; ++s) Isa::Store(kTail ? tail_[s] : sums_[s] + j, sum[s]);
    }

    const SpectralJob* job_ = nullptr;
    const CosineTable* t_ = nullptr;
    double* const* series_ = nullptr;
    double* const* sums_ = nullptr;
    int wholeBlocks_ = 0;  // rows in whole blocks of kLanes
    alignas(32) double forwardSums_[G][kPanelWidth] = {};
    alignas(32) double tail_[G][kLanes] = {};
    Vec coefficients_[G][kPanelWidth];  // each broadcast to every lane
};

// One pass over the table for `count` <= kSeriesPerPass series: the full
// groups of Isa::kGroup and a last group of R (0: none).
template <class Isa, int R>
KESTROVA_SIMD_TARGET void FilterPass(const SpectralJob& job, double* const* series, double* const* sums, int count) {
    constexpr int G = Isa::kGroup;
    Panels<Isa, G> full[kSeriesPerPass / G];
    Panels<Isa, (R > 0 ? R : 1)> last;
    const int fullGroups = count / G;
    for (int g = 0; g < fullGroups; ++g) full[g].Bind(job, series + g * G, sums + g * G);
    if constexpr (R > 0) last.Bind(job, series + fullGroups * G, sums + fullGroups * G);
    for (int p = 0; p < job.table->panels; ++p) {
        for (int g = 0; g < fullGroups; ++g) full[g].Step(p);
        if constexpr (R > 0) last.Step(p);
    }
    for (int g = 0; g < fullGroups; ++g) full[g].Finish();
    if constexpr (R > 0) last.Finish();
}

template <class Isa>
KESTROVA_SIMD_TARGET void FilterAll(const SpectralJob& job) {
    static_assert(kRowBlock % Isa::kLanes == 0 && kPanelWidth % Isa::kLanes == 0);
    static_assert(Isa::kGroup >= 1 && Isa::kGroup <= 4);
    for (int first = 0; first < job.seriesCount; first += kSeriesPerPass) {
        const int left = job.seriesCount - first;
        const int count = left < kSeriesPerPass ? left : kSeriesPerPass;
        double* const* series = job.series + first;
        const int rest = count % Isa::kGroup;
        if (rest == 0) FilterPass<Isa, 0>(job, series, job.sums, count);
        if constexpr (Isa::kGroup > 1) if (rest == 1) FilterPass<Isa, 1>(job, series, job.sums, count);
        if constexpr (Isa::kGroup > 2) if (rest == 2) FilterPass<Isa, 2>(job, series, job.sums, count);
        if constexpr (Isa::kGroup > 3) if (rest == 3) FilterPass<Isa, 3>(job, series, job.sums, count);
    }
}

}  // namespace
}  // namespace kestrova
