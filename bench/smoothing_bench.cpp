// Spectral smoothing (mode 1) at 750 elements: the direct evaluation beside
// the cosine tables, warm and with a table to build on every call, and the
// ten smoothings of the raw cluster layer as ten direct calls beside one
// GetSmoothingMany call; and both comparisons once more within one
// benchmark each, the direct evaluation timed just before, with the counter
// times_faster. Every call smooths a fresh copy of its input (the copy is
// timed too): smoothed again and again, a series would shrink towards
// subnormal numbers, which are slow.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench_data.h"
#include "kestrova.h"
#include "series/spectral/table.h"
#include "series/smoothing.h"

namespace {

using kestrova::GetSmoothingDirectly;
using kestrova_bench::PriceWalk;

constexpr int kCount = 750;
constexpr double kWidth = 1.5, kDamping = 0.2;

// Series restored before every call.
struct Fresh {
    std::vector<std::vector<double>> input, work;
    std::vector<double*> pointers;
    explicit Fresh(int count) {
        for (int p = 0; p < count; ++p) input.push_back(PriceWalk(kCount, 0.5 + 0.2 * p, 100 + p));
        work = input;
        for (auto& w : work) pointers.push_back(w.data());
    }
    double* const* Get() {
        for (std::size_t p = 0; p < input.size(); ++p) std::copy(input[p].begin(), input[p].end(), work[p].begin());
        return pointers.data();
    }
};

void BM_Spectral750_Direct(benchmark::State& state) {
    auto ws = std::make_unique<kestrova::SmoothingScratch>();
    Fresh s(1);
    for (auto _ : state) benchmark::DoNotOptimize(GetSmoothingDirectly(kCount, 1, kWidth, kDamping, s.Get()[0], *ws));
}
BENCHMARK(BM_Spectral750_Direct)->Unit(benchmark::kMicrosecond);

// The export, its table built by the first call.
void BM_Spectral750_Warm(benchmark::State& state) {
    Fresh s(1);
    for (auto _ : state) benchmark::DoNotOptimize(GetSmoothing(kCount, 1, kWidth, kDamping, s.Get()[0]));
}
BENCHMARK(BM_Spectral750_Warm)->Unit(benchmark::kMicrosecond);

// The export at 750, 749, ... 746 in turn: five tables of the largest size
// where the arena holds three, so the length each call asks for was the one
// given up longest ago, and every call builds its table.
void BM_Spectral750_NewLengthEachCall(benchmark::State& state) {
    constexpr int kLengthsInTurn = 5;
    Fresh s(1);
    int next = 0;
    for (auto _ : state) {
        const int n = kCount - next;
        next = (next + 1) % kLengthsInTurn;
        benchmark::DoNotOptimize(GetSmoothing(n, 1, kWidth, kDamping, s.Get()[0]));
    }
}
BENCHMARK(BM_Spectral750_NewLengthEachCall)->Unit(benchmark::kMicrosecond);

void BM_TenSpectral750_Direct(benchmark::State& state) {
    auto ws = std::make_unique<kestrova::SmoothingScratch>();
    Fresh ten(10);
    for (auto _ : state) {
        double* const* series = ten.Get();
        for (int p = 0; p < 10; ++p)
            benchmark::DoNotOptimize(GetSmoothingDirectly(kCount, 1, kWidth, kDamping, series[p], *ws));
    }
}
BENCHMARK(BM_TenSpectral750_Direct)->Unit(benchmark::kMillisecond);

void BM_TenSpectral750_Separate(benchmark::State& state) {
    auto ws = std::make_unique<kestrova::SmoothingScratch>();
    Fresh ten(10);
    for (auto _ : state) {
        double* const* series = ten.Get();
        for (int p = 0; p < 10; ++p)
            benchmark::DoNotOptimize(kestrova::GetSmoothing(kCount, 1, kWidth, kDamping, series[p], *ws));
    }
}
BENCHMARK(BM_TenSpectral750_Separate)->Unit(benchmark::kMicrosecond);

void BM_TenSpectral750_Many(benchmark::State& state) {
    auto ws = std::make_unique<kestrova::SmoothingScratch>();
    Fresh ten(10);
    for (auto _ : state) {
        kestrova::GetSmoothingMany(kCount, 1, kWidth, kDamping, ten.Get(), 10, *ws);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TenSpectral750_Many)->Unit(benchmark::kMicrosecond);

// Times `direct` (the best of three calls), then runs `fast` in the
// benchmark loop: times_faster is the direct time over the fast one.
template <class Direct, class Fast>
void AgainstDirect(benchmark::State& state, Direct direct, Fast fast) {
    using Clock = std::chrono::steady_clock;
    std::chrono::duration<double> best{1e9};
    for (int r = 0; r < 3; ++r) {
        const auto start = Clock::now();
        direct();
        best = std::min<std::chrono::duration<double>>(best, Clock::now() - start);
    }
    fast();  // builds the table
    const auto start = Clock::now();
    for (auto _ : state) {
        fast();
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double> each = (Clock::now() - start) / static_cast<double>(state.iterations());
    state.counters["direct_ms"] = best.count() * 1e3;
    state.counters["times_faster"] = best.count() / each.count();
}

void BM_Spectral750_WarmAgainstDirect(benchmark::State& state) {
    auto ws = std::make_unique<kestrova::SmoothingScratch>();
    Fresh s(1);
    AgainstDirect(
        state, [&] { benchmark::DoNotOptimize(GetSmoothingDirectly(kCount, 1, kWidth, kDamping, s.Get()[0], *ws)); },
        [&] { benchmark::DoNotOptimize(GetSmoothing(kCount, 1, kWidth, kDamping, s.Get()[0])); });
}
BENCHMARK(BM_Spectral750_WarmAgainstDirect)->Unit(benchmark::kMicrosecond);

void BM_TenSpectral750_ManyAgainstDirect(benchmark::State& state) {
    auto ws = std::make_unique<kestrova::SmoothingScratch>();
    Fresh ten(10);
    AgainstDirect(
        state,
        [&] {
            double* const* series = ten.Get();
            for (int p = 0; p < 10; ++p)
                benchmark::DoNotOptimize(GetSmoothingDirectly(kCount, 1, kWidth, kDamping, series[p], *ws));
        },
        [&] { kestrova::GetSmoothingMany(kCount, 1, kWidth, kDamping, ten.Get(), 10, *ws); });
}
BENCHMARK(BM_TenSpectral750_ManyAgainstDirect)->Unit(benchmark::kMicrosecond);

}  // namespace
