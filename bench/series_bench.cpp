// Every export of the series primitives through the C API, at 10, 100 and
// 750 elements. Exports that work in place get their input back before
// every call (a copy of count doubles, inside the timing): run on their own
// output, the spectral smoothing would shrink the series towards
// subnormal numbers, which are slow.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench_data.h"
#include "kestrova.h"

namespace {

using kestrova_bench::PriceWalk;

// Passed to Apply, so that each registration runs at the same three lengths; a benchmark reads its
// own from state.range(0).
void Counts(benchmark::internal::Benchmark* b) { b->Arg(10)->Arg(100)->Arg(750); }

// The series an in-place export works on, restored before every call.
struct InPlace {
    // The order matters: members are initialised as declared, and work is copied from input, which
    // gives it its full length before the first Fresh.
    std::vector<double> input, work;
    InPlace(int n, double level, std::uint64_t seed) : input(PriceWalk(n, level, seed)), work(input) {}
    // Copies into storage that already has the right size, so a call allocates nothing and returns
    // the same pointer each time.
    double* Fresh() {
        std::copy(input.begin(), input.end(), work.begin());
        return work.data();
    }
};

void BM_NormRange(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    InPlace s(n, 1.2, 1);
    // Fresh is evaluated as an argument, so the copy is complete before NormRange starts.
    for (auto _ : state) benchmark::DoNotOptimize(NormRange(0, n, 1.0, -1.0, s.Fresh()));
}
BENCHMARK(BM_NormRange)->Apply(Counts);

void BM_NormToTrueMax(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    InPlace s(n, 1.2, 2);
    for (auto _ : state) benchmark::DoNotOptimize(NormToTrueMax(0, n, s.Fresh()));
}
BENCHMARK(BM_NormToTrueMax)->Apply(Counts);

void BM_NormToHypTan(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    InPlace s(n, 1.2, 3);
    for (auto _ : state) benchmark::DoNotOptimize(NormToHypTan(0, n, s.Fresh()));
}
BENCHMARK(BM_NormToHypTan)->Apply(Counts);

void BM_GetPairCorrLinear(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // The seeds must differ: two walks from one seed take the same relative steps, so apart from
    // rounding one would be a multiple of the other.
    auto a = PriceWalk(n, 1.2, 4), b = PriceWalk(n, 0.8, 5);
    std::vector<double> product(static_cast<std::size_t>(n));
    for (auto _ : state) benchmark::DoNotOptimize(GetPairCorrLinear(0, n, a.data(), b.data(), product.data()));
}
BENCHMARK(BM_GetPairCorrLinear)->Apply(Counts);

void BM_GetPairCorrShape(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto a = PriceWalk(n, 1.2, 6), b = PriceWalk(n, 0.8, 7);
    std::vector<double> product(static_cast<std::size_t>(n));
    for (auto _ : state) benchmark::DoNotOptimize(GetPairCorrShape(0, n, a.data(), b.data(), product.data()));
}
BENCHMARK(BM_GetPairCorrShape)->Apply(Counts);

void BM_GetFirstDeriv(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto input = PriceWalk(n, 1.2, 8);
    std::vector<double> output(static_cast<std::size_t>(n));
    // The result goes to an array of its own, so no copy of the input is timed here, unlike in the
    // InPlace benchmarks.
    for (auto _ : state) benchmark::DoNotOptimize(GetFirstDeriv(0, n, 100.0, input.data(), output.data()));
}
BENCHMARK(BM_GetFirstDeriv)->Apply(Counts);

void BM_GetSmoothing(benchmark::State& state, int mode) {
    const int n = static_cast<int>(state.range(0));
    InPlace s(n, 1.2, 9);
    for (auto _ : state) benchmark::DoNotOptimize(GetSmoothing(n, mode, 1.5, 0.2, s.Fresh()));
}
// The second argument becomes part of the reported name, as in BM_GetSmoothing/mode0/750, and the
// third is passed on as mode.
BENCHMARK_CAPTURE(BM_GetSmoothing, mode0, 0)->Apply(Counts);
// Reported in microseconds, while mode 0 keeps the library's default of nanoseconds: convert
// before comparing the two.
BENCHMARK_CAPTURE(BM_GetSmoothing, mode1, 1)->Apply(Counts)->Unit(benchmark::kMicrosecond);

void BM_GetTaylorSum(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto input = PriceWalk(n, 1.2, 10);
    std::vector<double> output(static_cast<std::size_t>(n));
    for (auto _ : state) benchmark::DoNotOptimize(GetTaylorSum(0, n, 5.0, 100.0, input.data(), output.data()));
}
BENCHMARK(BM_GetTaylorSum)->Apply(Counts);

}  // namespace
