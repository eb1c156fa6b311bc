// The rolling exports on one thread and on more, in one run: the speed-up
// of a long history, what the shared spectral table costs it, and the cost
// of threads for small runs.
//
//   build/bench/kestrova_bench --benchmark_filter=Rolling
//   build/bench/kestrova_bench --benchmark_filter=BM_RollingScaling --benchmark_repetitions=5
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
//   (one command line)
//
// threads 0 is one per processor, as the library chooses; compare the rows
// of a case. BM_RollingScaling runs three long histories on 1, 2, 4, 8 and
// all processors: ND mode 1 at 750 bars, whose 4.4 MiB cosine table every
// thread reads from the shared last-level cache; mode 1 at 200 bars, whose
// 312 KiB table stays in each core's L2; and mode 0 at 750, which reads no
// table. Each takes about 2.5 s on one thread. BM_PrivateHistories is what
// the machine itself gives: on 1, 2, 4, 8 and all processors at once, each
// thread computes a short history of its own on that thread alone (mode 0
// at 10 bars, 200 windows; mode 1 at 100 bars, 40 windows, whose table
// stays in L2), writing nothing another thread reads; items_per_second on
// N threads against N times that on one is the most any split of the work
// can reach.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <thread>
#include <vector>

#include "bench_data.h"
#include "abi/layer_call.h"
#include "kestrova.h"

namespace {

// The ND layer's rolling history of `windows` windows of `count` bars.
void RollingND(benchmark::State& state, int count, int mode, int windows, int threads) {
    const int bars = count - 1 + windows;
    std::array<std::vector<double>, 10> prices;
    std::array<std::vector<double>, 5> outputs;
    const double levels[10] = {1.1, 1.3, 0.95, 110.0, 0.85, 1.1, 130.0, 1.25, 150.0, 115.0};
    for (int k = 0; k < 10; ++k) prices[k] = kestrova_bench::PriceWalk(bars, levels[k], 7u + k);
    for (auto& o : outputs) o.assign(static_cast<std::size_t>(bars), 0.0);
    const double* in[10];
    double* out[5];
    for (int k = 0; k < 10; ++k) in[k] = prices[static_cast<std::size_t>(k)].data();
    for (int k = 0; k < 5; ++k) out[k] = outputs[static_cast<std::size_t>(k)].data();
    kestrova_layers::Params params;
    params.count = count;
    params.mode = mode;
    params.width = 0.0;
    params.damping = 1.0;
    params.shift = 0.0;
    params.scale = 1.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            kestrova::CallLayerExport("GetRollingNDClusterIndexes", params, in, out, {bars, 0, threads}));
    }
    state.SetItemsProcessed(state.iterations() * windows);
}

void BM_RollingND(benchmark::State& state) {
    RollingND(state, static_cast<int>(state.range(0)), 1, static_cast<int>(state.range(1)),
              static_cast<int>(state.range(2)));
}

void BM_RollingScaling(benchmark::State& state) {
    RollingND(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
              static_cast<int>(state.range(2)), static_cast<int>(state.range(3)));
}

// A long history (a few thousand windows of 750 bars), a few hundred short
// windows, the 15 windows of a small job, and 3 windows of 750 (the
// policy's smallest split: two threads).
BENCHMARK(BM_RollingND)
    ->ArgNames({"count", "windows", "threads"})
    ->Args({750, 3000, 1})
    ->Args({750, 3000, 0})
    ->Args({100, 300, 1})
    ->Args({100, 300, 0})
    ->Args({100, 15, 1})
    ->Args({100, 15, 0})
    ->Args({750, 3, 1})
    ->Args({750, 3, 0})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// 1, 2, 4, 8 and every processor, each once.
std::vector<int> ThreadCounts() {
    const int all = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<int> counts;
    for (int threads : {1, 2, 4, 8})
        if (threads < all) counts.push_back(threads);
    counts.push_back(all);
    return counts;
}

void ScalingCases(benchmark::internal::Benchmark* b) {
    const std::array<std::array<int, 3>, 3> cases = {{{750, 1, 3000}, {200, 1, 28000}, {750, 0, 28000}}};
    for (const auto& [count, mode, windows] : cases)
        for (int threads : ThreadCounts()) b->Args({count, mode, windows, threads});
}

BENCHMARK(BM_RollingScaling)
    ->ArgNames({"count", "mode", "windows", "threads"})
    ->Apply(ScalingCases)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_PrivateHistories(benchmark::State& state) {
    RollingND(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
              static_cast<int>(state.range(2)), 1);
}

BENCHMARK(BM_PrivateHistories)
    ->Apply([](benchmark::internal::Benchmark* b) {
        b->ArgNames({"count", "mode", "windows"})->Args({10, 0, 200})->Args({100, 1, 40});
        for (int threads : ThreadCounts()) b->Threads(threads);
    })
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
