// The correctly rounded cosines where speed matters, as a ratio taken in
// one run:
//   BM_TableCosines750/form:0|1|2   the runtime's std::cos, our SSE2 form,
//       our CosInPlace over the 562,500 cosines of the
//       table of 750 (arguments ((2j + 1) a) k; CosInPlace uses AVX2 where
//       the processor has it), each against the runtime's
//       std::cos over the same arguments: times_glibc is our time over
//       the runtime's (below 1: faster)
// The first call at a new count against the direct evaluation is
// BM_RawFirstCallAtNewCountAgainstDirect (cluster_bench.cpp).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "maths/maths.h"
#include "maths/trig_batch.h"
#include "series/spectral/direct.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCount = 750;

std::vector<double> TableArguments(int n) {
    const kestrova::DctFactors f(n);
    std::vector<double> args;
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j) args.push_back(f.Argument(j, k));
    return args;
}

// The best of three runs of f, in seconds.
template <class F>
double BestOfThree(F f) {
    double best = 1e9;
    for (int r = 0; r < 3; ++r) {
        const auto start = Clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

void BM_TableCosines750(benchmark::State& state) {
    const std::vector<double> args = TableArguments(kCount);
    std::vector<double> out(args.size());
    const int count = static_cast<int>(args.size());
    const double glibc = BestOfThree([&] {
        for (std::size_t i = 0; i < args.size(); ++i) out[i] = std::cos(args[i]);
        benchmark::ClobberMemory();
    });
    void (*form)(double*, int) = state.range(0) == 1 ? kestrova::maths::CosInPlaceSse2 : kestrova::maths::CosInPlace;
    const auto start = Clock::now();
    for (auto _ : state) {
        if (state.range(0) == 0) {
            for (std::size_t i = 0; i < args.size(); ++i) out[i] = std::cos(args[i]);
        } else {
            std::copy(args.begin(), args.end(), out.begin());
            form(out.data(), count);
        }
        benchmark::ClobberMemory();
    }
    const double each = std::chrono::duration<double>(Clock::now() - start).count() / static_cast<double>(state.iterations());
    state.counters["glibc_ms"] = glibc * 1e3;
    state.counters["times_glibc"] = each / glibc;
}
BENCHMARK(BM_TableCosines750)->ArgName("form")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
