// The fast spectral stage, written once for any vector width. Included only
// by the instruction-set files, each of which first defines
// KESTROVA_SIMD_TARGET (the function attribute that enables its
// instructions) and a traits class Isa: one of maths/simd_*.h (Vec, kLanes
// dividing kRowBlock and kPanelWidth, Zero, Load, Store, Broadcast, Mul,
// Add, Transpose) with kGroup and kInverseGroup (series swept together in
// the forward and in the inverse transform, at least 1).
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

#include <xmmintrin.h>

#include <type_traits>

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

// How far ahead of the forward sweep the table's rows are asked for: 8 KiB
// for groups of series, 6 KiB for a lone series. Without it a cold call
// waits on memory for every row: the processor's own prefetchers do not
// reach far enough ahead. A lone series' sweep is the shorter step per row,
// and 128 rows ahead cost it 4 to 6 % warm where 96 rows cost nothing and
// were as fast cold. docs/performance.md gives the measurements behind the
// distances; a build with -DKESTROVA_PREFETCH_ROWS=N or
// -DKESTROVA_LONE_PREFETCH_ROWS=N measures another.
#ifndef KESTROVA_PREFETCH_ROWS
#define KESTROVA_PREFETCH_ROWS 128
#endif
#ifndef KESTROVA_LONE_PREFETCH_ROWS
#define KESTROVA_LONE_PREFETCH_ROWS 96
#endif
constexpr int kPrefetchRows = KESTROVA_PREFETCH_ROWS;
constexpr int kLonePrefetchRows = KESTROVA_LONE_PREFETCH_ROWS;

// What a pass keeps for each of its series: the forward sums of the
// current panel, its coefficients (each broadcast to every lane) and the
// inverse sums of the block of rows that straddles n (the others go to the
// caller's arrays).
template <class Isa>
struct PassState {
    alignas(64) double forwardSums[kSeriesPerPass][kPanelWidth];
    typename Isa::Vec coefficients[kSeriesPerPass][kPanelWidth];
    alignas(64) double tails[kSeriesPerPass][kRowBlock];
};

// G series of a pass, from series `first` on. Lanes are coefficients in the
// forward sums and rows in the inverse sums (a block of rows is turned into
// columns on the way); the series share every table read and every turn.
//
// A sweep runs down the rows of one panel adding its forward terms, or the
// inverse terms of its coefficients, or both for two panels; the pass cuts
// it into chunks of rows, each swept for every group of the pass in turn,
// so that the chunk of the table stays in the core's nearest cache.
template <class Isa, int G>
class Group {
    using Vec = typename Isa::Vec;
    static constexpr int kLanes = Isa::kLanes;
    static constexpr int kRowVecs = kPanelWidth / kLanes;

public:
    // Rows per step of a sweep: two blocks for a lone series, whose few
    // forward sums would otherwise wait on one another. Chunks of a sweep
    // start at multiples of it.
    static constexpr int kStepRows = G == 1 ? 2 * kLanes : kLanes;
    static constexpr int kAheadRows = G == 1 ? kLonePrefetchRows : kPrefetchRows;

    KESTROVA_SIMD_TARGET Group(const SpectralJob& job, double* const* series, double* const* sums,
                               PassState<Isa>& state, int first)
        : job_(job),
          t_(*job.table),
          series_(series + first),
          sums_(sums + first),
          forwardSums_(state.forwardSums + first),
          coefficients_(state.coefficients + first),
          tails_(state.tails + first),
          wholeBlocks_(t_.n / kLanes * kLanes) {}

    // Rows [begin, end) of a sweep; end is a multiple of kStepRows or n.
    // The forward sums carry on from the chunk before (from +0.0 at row 0).
    // `prefetch`: the sweep is the first of its chunk to read the forward
    // panel, so it asks for the rows kAheadRows ahead.
    template <bool kForward, bool kInverse>
    KESTROVA_SIMD_TARGET void Sweep(int forwardPanel, int inversePanel, int begin, int end,
                                    bool prefetch = true) const {
        const double* fp = t_.Panel(forwardPanel);
        const double* ip = t_.Panel(inversePanel);
        // The arrays in locals, so that the rows' loops keep them in
        // registers instead of reloading them from the pass for each row.
        Arrays arrays;
        for (int s = 0; s < G; ++s) arrays.series[s] = series_[s], arrays.sums[s] = sums_[s];
        Vec acc[G][kRowVecs];
        if constexpr (kForward) {
#pragma GCC unroll 8
            for (int s = 0; s < G; ++s)
#pragma GCC unroll 8
                for (int v = 0; v < kRowVecs; ++v)
                    acc[s][v] = begin == 0 ? Isa::Zero() : Isa::Load(&forwardSums_[s][v * kLanes]);
        }
        // The forward sums take rows below n only, and so do the inverse
        // sums: the padded rows' results would never be read.
        const int blocksEnd = end < wholeBlocks_ ? end : wholeBlocks_;
        int j = begin;
        for (; j + kStepRows <= blocksEnd; j += kStepRows) {
            if constexpr (kForward) {
                if (prefetch) Prefetch<kStepRows>(fp, j);
                ForwardRows<kStepRows>(arrays, fp, j, acc);
            }
            if constexpr (kInverse) {
#pragma GCC unroll 8
                for (int b = 0; b < kStepRows; b += kLanes) InverseBlock<false>(arrays, ip, j + b);
            }
        }
        for (; j < blocksEnd; j += kLanes) {
            if constexpr (kForward) ForwardRows<kLanes>(arrays, fp, j, acc);
            if constexpr (kInverse) InverseBlock<false>(arrays, ip, j);
        }
        if constexpr (kForward) {
            for (int r = j; r < end; ++r) ForwardRow(arrays, fp, r, acc);
#pragma GCC unroll 8
            for (int s = 0; s < G; ++s)
#pragma GCC unroll 8
                for (int v = 0; v < kRowVecs; ++v) Isa::Store(&forwardSums_[s][v * kLanes], acc[s][v]);
        }
        if constexpr (kInverse) {
            if (j < end) InverseBlock<true>(arrays, ip, j);
        }
    }

    // Coefficients beyond n are 0: their terms add +-0.0 onto sums that
    // started at +0.0, which changes no bit.
    KESTROVA_SIMD_TARGET void Weigh(int panel) const {
        for (int s = 0; s < G; ++s)
            for (int m = 0; m < kPanelWidth; ++m) {
                const int k = panel * kPanelWidth + m;
                const double c = k < t_.n ? InverseCoefficient(job_, k, forwardSums_[s][m]) : 0.0;
                coefficients_[s][m] = Isa::Broadcast(&c);
            }
    }

private:
    struct Arrays {
        const double* series[G];
        double* sums[G];
    };

    // One row is one cache line, and every line needs its own prefetch
    // (one for every second line left the cold calls as slow as none). The
    // address may lie past the table's end: a prefetch never faults.
    template <int kRows>
    [[gnu::always_inline]] KESTROVA_SIMD_TARGET static void Prefetch(const double* panel, int j) {
#pragma GCC unroll 16
        for (int r = 0; r < kRows; ++r)
            _mm_prefetch(reinterpret_cast<const char*>(panel + (j + r + kAheadRows) * kPanelWidth), _MM_HINT_T0);
    }

    template <int kRows>
    [[gnu::always_inline]] KESTROVA_SIMD_TARGET void ForwardRows(const Arrays& arrays, const double* panel, int j,
                                                                 Vec (&acc)[G][kRowVecs]) const {
        if constexpr (G == 1) {
#pragma GCC unroll 8
            for (int r = 0; r < kRows; ++r) ForwardRow(arrays, panel, j + r, acc);
        } else {
            // Unrolled, the compiler would load every row's values up front
            // and run out of registers for the sums.
#pragma GCC unroll 1
            for (int r = 0; r < kRows; ++r) ForwardRow(arrays, panel, j + r, acc);
        }
    }

    // sum = cos(...) * series[j] + sum for the panel's coefficients.
    [[gnu::always_inline]] KESTROVA_SIMD_TARGET void ForwardRow(const Arrays& arrays, const double* panel, int j,
                                                                Vec (&acc)[G][kRowVecs]) const {
        const double* row = panel + j * kPanelWidth;
        Vec entries[kRowVecs];
#pragma GCC unroll 8
        for (int v = 0; v < kRowVecs; ++v) entries[v] = Isa::Load(row + v * kLanes);
#pragma GCC unroll 16
        for (int s = 0; s < G; ++s) {
            const Vec x = Isa::Broadcast(arrays.series[s] + j);
#pragma GCC unroll 8
            for (int v = 0; v < kRowVecs; ++v) acc[s][v] = Isa::Add(Isa::Mul(entries[v], x), acc[s][v]);
        }
    }

    // sum = (weight * spectrum) * cos(...) + sum for rows j ... j+kLanes-1,
    // the panel's coefficients one after the other; kTail: the block that
    // straddles n.
    template <bool kTail>
    [[gnu::always_inline]] KESTROVA_SIMD_TARGET void InverseBlock(const Arrays& arrays, const double* panel,
                                                                  int j) const {
        Vec sum[G];
#pragma GCC unroll 16
        for (int s = 0; s < G; ++s) sum[s] = Isa::Load(kTail ? tails_[s] : arrays.sums[s] + j);
#pragma GCC unroll 8
        for (int v = 0; v < kRowVecs; ++v) {
            Vec columns[kLanes];
#pragma GCC unroll 8
            for (int r = 0; r < kLanes; ++r) columns[r] = Isa::Load(panel + (j + r) * kPanelWidth + v * kLanes);
            Isa::Transpose(columns);
#pragma GCC unroll 8
            for (int c = 0; c < kLanes; ++c)
#pragma GCC unroll 16
                for (int s = 0; s < G; ++s) {
                    sum[s] = Isa::Add(Isa::Mul(coefficients_[s][v * kLanes + c], columns[c]), sum[s]);
                    // An empty barrier that keeps this order, the series
                    // taking turns at each column: left alone, the compiler
                    // lays out each series' terms of the block one after the
                    // other, additions that wait on each other.
                    if constexpr (G > 1) asm volatile("" : "+v"(sum[s]));
                }
        }
#pragma GCC unroll 16
        for (int s = 0; s < G; ++s) Isa::Store(kTail ? tails_[s] : arrays.sums[s] + j, sum[s]);
    }

    const SpectralJob& job_;
    const CosineTable& t_;
    double* const* series_;
    double* const* sums_;
    double (*forwardSums_)[kPanelWidth];
    Vec (*coefficients_)[kPanelWidth];
    double (*tails_)[kRowBlock];
    int wholeBlocks_;  // rows in whole blocks of kLanes
};

// Runs f(std::integral_constant<int, size>{}) for 1 <= size <= kMax: the
// group size as a constant, for Group<Isa, size>.
template <class Isa, int kMax, class F>
KESTROVA_SIMD_TARGET void WithGroupOf(int size, F&& f) {
    if constexpr (kMax >= 1) {
        if (size == kMax) return f(std::integral_constant<int, kMax>{});
        WithGroupOf<Isa, kMax - 1>(size, f);
    }
}

// Rows of the table swept for every group of a pass before the next rows:
// 96 rows of two panels are 12 KiB, which stay in the core's first-level
// cache while each group reads them.
constexpr int kChunkRows = 96;

// One pass over the table for `count` <= kSeriesPerPass series. Overlapped
// (a lone series), panel p's forward sums run alongside panel p-1's
// inverse terms in one sweep, so that the two halves fill each other's
// waits for results. Otherwise each panel's inverse terms follow its
// forward sums, while the panel is still in cache, and the series go into
// groups of their own sizes for the two halves: as many as keep their
// forward sums, or their inverse sums, in the vector registers.
template <class Isa>
KESTROVA_SIMD_TARGET void FilterPass(const SpectralJob& job, double* const* series, int count) {
    static_assert(kChunkRows % (2 * Isa::kLanes) == 0);
    PassState<Isa> state;
    const int n = job.table->n;
    const int wholeBlocks = n / Isa::kLanes * Isa::kLanes;
    for (int s = 0; s < count; ++s) {
        for (int j = 0; j < wholeBlocks; ++j) job.sums[s][j] = 0.0;
        for (int r = 0; r < kRowBlock; ++r) state.tails[s][r] = 0.0;
    }
    // Near equal groups of at most kMax series each.
    const auto groups = [count](int kMax, auto&& f) {
        const int number = (count + kMax - 1) / kMax;
        for (int g = 0, first = 0; g < number; ++g) {
            const int size = (count - first) / (number - g);
            f(first, size);
            first += size;
        }
    };
    const auto sweep = [&]<bool kForward, bool kInverse>(int forwardPanel, int inversePanel) {
        constexpr int kMax = kForward ? Isa::kGroup : Isa::kInverseGroup;
        for (int begin = 0; begin < n; begin += kChunkRows) {
            const int end = begin + kChunkRows < n ? begin + kChunkRows : n;
            groups(kMax, [&](int first, int size) {
                WithGroupOf<Isa, kMax>(size, [&](auto g) {
                    Group<Isa, decltype(g)::value>(job, series, job.sums, state, first)
                        .template Sweep<kForward, kInverse>(forwardPanel, inversePanel, begin, end, first == 0);
                });
            });
        }
    };
    const auto weigh = [&](int panel) {
        for (int s = 0; s < count; ++s) Group<Isa, 1>(job, series, job.sums, state, s).Weigh(panel);
    };
    const int panels = job.table->panels;
    if (count == 1) {
        const Group<Isa, 1> lone(job, series, job.sums, state, 0);
        for (int p = 0; p <= panels; ++p) {
            if (p == 0)
                lone.template Sweep<true, false>(0, 0, 0, n);
            else if (p < panels)
                lone.template Sweep<true, true>(p, p - 1, 0, n);
            else
                lone.template Sweep<false, true>(0, p - 1, 0, n);
            if (p < panels) lone.Weigh(p);
        }
    } else {
        for (int p = 0; p < panels; ++p) {
            sweep.template operator()<true, false>(p, 0);
            weigh(p);
            sweep.template operator()<false, true>(0, p);
        }
    }
    // Only now: every forward sweep read the original series.
    for (int s = 0; s < count; ++s) {
        for (int j = 0; j < wholeBlocks; ++j) series[s][j] = job.sums[s][j];
        for (int j = wholeBlocks; j < n; ++j) series[s][j] = state.tails[s][j - wholeBlocks];
    }
}

template <class Isa>
KESTROVA_SIMD_TARGET void FilterAll(const SpectralJob& job) {
    static_assert(kRowBlock % Isa::kLanes == 0 && kPanelWidth % Isa::kLanes == 0);
    static_assert(Isa::kGroup >= 1 && Isa::kInverseGroup >= 1);
    for (int first = 0; first < job.seriesCount; first += kSeriesPerPass) {
        const int left = job.seriesCount - first;
        FilterPass<Isa>(job, job.series + first, left < kSeriesPerPass ? left : kSeriesPerPass);
    }
}

}  // namespace
}  // namespace kestrova
