// The rolling exports on one thread and on every processor, in one run: the
// speed-up of a long history and the cost of threads for small runs.
//
//   build/bench/kestrova_bench --benchmark_filter=Rolling
//
// Each benchmark is registered once with threads 1 and once with 0 (one per
// processor, as the library chooses); compare the two rows of a case.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "bench_data.h"
#include "kestrova.h"

namespace {

// The ND layer's rolling history of `windows` windows of `count` bars.
void BM_RollingND(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int windows = static_cast<int>(state.range(1));
    const int threads = static_cast<int>(state.range(2));
    const int bars = count - 1 + windows;
    std::array<std::vector<double>, 10> prices;
    std::array<std::vector<double>, 5> outputs;
    const double levels[10] = {1.1, 1.3, 0.95, 110.0, 0.85, 1.1, 130.0, 1.25, 150.0, 115.0};
    for (int k = 0; k < 10; ++k) prices[k] = kestrova_bench::PriceWalk(bars, levels[k], 7u + k);
    for (auto& o : outputs) o.assign(static_cast<std::size_t>(bars), 0.0);
    auto p = [&](int k) { return prices[static_cast<std::size_t>(k)].data(); };
    auto o = [&](int k) { return outputs[static_cast<std::size_t>(k)].data(); };
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetRollingNDClusterIndexes(bars, 0, threads, count, 1, 0.0, 1.0, 0.0, 1.0, p(0), p(1),
                                                            p(2), p(3), p(4), p(5), p(6), p(7), p(8), p(9), o(0), o(1),
                                                            o(2), o(3), o(4)));
    }
    state.SetItemsProcessed(state.iterations() * windows);
}

// A long history (a few thousand windows of 750 bars), a few hundred short
// windows, and the 15 windows of a small job.
BENCHMARK(BM_RollingND)
    ->ArgNames({"count", "windows", "threads"})
    ->Args({750, 3000, 1})
    ->Args({750, 3000, 0})
    ->Args({100, 300, 1})
    ->Args({100, 300, 0})
    ->Args({100, 15, 1})
    ->Args({100, 15, 0})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
