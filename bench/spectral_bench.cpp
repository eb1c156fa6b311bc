// The spectral fast path against the direct evaluation, every figure a
// ratio of medians taken in the same run:
//   BM_RawLayer750/cold:0|1     GetRawClusterIndexes mode 1 at 750 bars
//                               against ten direct smoothings, and (warm)
//                               against the machine's floor
//   BM_Smoothing750/cold:0|1    GetSmoothing mode 1 at 750 against its
//                               direct evaluation
//   BM_EightCountsInRotation    counts 100, 150 ... 450 called in turn
//                               against each one called back to back
//   BM_FirstCallsAtOnce         one raw-layer call per processor, all the
//                               first at 750 at once, against a lone first
//                               call
//   BM_RollingRaw750            GetRollingRawClusterIndexes mode 1 at 750 on
//                               one thread, per window, against ten direct
//                               smoothings
// The cold variants also give the memory floor: the time to read the
// 4.4 MiB table once after the same flush, and the ratio to direct
// evaluation that a call reading its table once could at best reach.
// "Cold": before each timed call the benchmark writes a buffer larger than
// the last-level cache, as a terminal call meets the caches after the
// chart, other indicators and other programs ran. Every call smooths
// fresh copies of its prices, restored outside the timing.
//
// The floor: the 20 transforms' 750 x 750 multiplications and additions at
// the peak rate of independent multiply and add chains (measured here),
// plus the raw layer's linear part (its mode 0 time, measured here).
#include <benchmark/benchmark.h>

#include <immintrin.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "bench_data.h"
#include "abi/layer_call.h"
#include "kestrova.h"
#include "series/smoothing.h"
#include "series/spectral/filter.h"
#include "series/spectral/table.h"

namespace {

using Clock = std::chrono::steady_clock;
using kestrova_bench::PriceWalk;

constexpr int kCount = 750;
constexpr double kWidth = 1.5, kDamping = 0.2;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}

// Writes a buffer larger than the last-level cache (32 MiB on the machine
// of docs/performance.md), so that the next call finds none of its data
// there.
class CacheFlusher {
public:
    void Flush() {
        for (std::size_t i = 0; i < buffer_.size(); i += 64) buffer_[i] = static_cast<char>(buffer_[i] + 1);
        benchmark::ClobberMemory();
    }

private:
    std::vector<char> buffer_ = std::vector<char>(std::size_t{96} << 20, 1);
};

// Ten price walks at the pairs' levels, the arrays a call smooths, and five
// outputs.
struct RawInputs {
    std::vector<double> prices[10], pairs[10], outputs[5];
    explicit RawInputs(int count, std::uint64_t seed = 100) {
        const double levels[10] = {1.1, 1.3, 0.95, 110.0, 0.85, 1.1, 130.0, 1.25, 150.0, 115.0};
        for (int p = 0; p < 10; ++p) {
            prices[p] = PriceWalk(count, levels[p], seed + static_cast<std::uint64_t>(p));
            pairs[p] = prices[p];
        }
        for (auto& o : outputs) o.assign(static_cast<std::size_t>(count), 0.0);
    }
    void Restore() {
        for (int p = 0; p < 10; ++p) std::copy(prices[p].begin(), prices[p].end(), pairs[p].begin());
    }
    double Raw(int count, int mode) { return Call("GetRawClusterIndexes", count, mode, {}); }
    // The rolling raw layer (mode 1) over every window of `count` of the
    // first `bars` elements, on `threads` threads.
    double RollingRaw(int bars, int count, int threads) {
        return Call("GetRollingRawClusterIndexes", count, 1, {bars, 0, threads});
    }
    // The ten smoothings the raw layer starts with, evaluated directly.
    void TenDirect(int count, kestrova::SmoothingScratch& ws) {
        for (auto& p : pairs) kestrova::GetSmoothingDirectly(count, 1, kWidth, kDamping, p.data(), ws);
    }

private:
    double Call(const char* name, int count, int mode, const kestrova::RollingRange& rolling) {
        const double* in[10];
        double* out[5];
        for (int k = 0; k < 10; ++k) in[k] = pairs[k].data();
        for (int k = 0; k < 5; ++k) out[k] = outputs[k].data();
        kestrova_layers::Params params;
        params.count = count;
        params.mode = mode;
        params.width = kWidth;
        params.damping = kDamping;
        return kestrova::CallLayerExport(name, params, in, out, rolling);
    }
};

// Median seconds of `calls` runs of `call`, each after `prepare` (not timed).
template <class Prepare, class Call>
double MedianTime(int calls, Prepare prepare, Call call) {
    std::vector<double> times;
    for (int i = 0; i < calls; ++i) {
        prepare();
        const auto start = Clock::now();
        call();
        times.push_back(Seconds(Clock::now() - start));
    }
    return Median(times);
}

// ---- The machine's floor --------------------------------------------------

// Keeps the compiler from knowing v, so that multiplying by 1.0 stays a
// multiplication. A macro, so that it takes the calling function's
// instruction set: Clang refuses a 512-bit operand outside AVX-512 code.
#define KESTROVA_BENCH_OPAQUE(v) asm volatile("" : "+v"(v))

constexpr int kChains = 14;

// Fourteen chains of a multiplication and an addition, the kernels' own
// mix: enough independent work to keep the core's two multipliers and two
// adders busy through their latencies, and with the two operands no more
// than the 16 vector registers of AVX2 and SSE2 hold (more chains spill,
// and a spilled chain waits on memory). Each chain starts from a value the
// compiler does not know: chains that start equal would be merged into one
// latency-bound chain. GCC's vector operators, so that one body serves
// every instruction set.
#define KESTROVA_BENCH_CHAINS(V, lanes)                                     \
    V one, step;                                                            \
    for (int l = 0; l < lanes; ++l) one[l] = 1.0, step[l] = 1e-300;         \
    KESTROVA_BENCH_OPAQUE(one);                                             \
    KESTROVA_BENCH_OPAQUE(step);                                            \
    V chain[kChains];                                                       \
    _Pragma("GCC unroll 16") for (int c = 0; c < kChains; ++c) {            \
        chain[c] = step;                                                    \
        KESTROVA_BENCH_OPAQUE(chain[c]);                                    \
    }                                                                       \
    for (long r = 0; r < rounds; ++r) {                                     \
        _Pragma("GCC unroll 16") for (int c = 0; c < kChains; ++c)          \
            chain[c] = chain[c] * one + step;                               \
    }                                                                       \
    V all = chain[0];                                                       \
    for (int c = 1; c < kChains; ++c) all = all + chain[c];                 \
    KESTROVA_BENCH_OPAQUE(all);                                             \
    return all[0];

[[gnu::target("avx512f")]] double ChainsAvx512(long rounds) { KESTROVA_BENCH_CHAINS(__m512d, 8) }
[[gnu::target("avx2")]] double ChainsAvx2(long rounds) { KESTROVA_BENCH_CHAINS(__m256d, 4) }
double ChainsSse2(long rounds) { KESTROVA_BENCH_CHAINS(__m128d, 2) }

// Floating-point operations per second of the chains on the instruction
// set the fast path uses: the best of five runs.
double PeakFlopsPerSecond() {
    const kestrova::SimdLevel level = kestrova::ActiveSimdLevel();
    const int lanes = level == kestrova::SimdLevel::kAvx512 ? 8 : level == kestrova::SimdLevel::kAvx2 ? 4 : 2;
    constexpr long kRounds = 20'000'000;
    double best = 0.0;
    for (int run = 0; run < 5; ++run) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(level == kestrova::SimdLevel::kAvx512 ? ChainsAvx512(kRounds)
                                 : level == kestrova::SimdLevel::kAvx2 ? ChainsAvx2(kRounds)
                                                                       : ChainsSse2(kRounds));
        best = std::max(best, 2.0 * kChains * lanes * static_cast<double>(kRounds) / Seconds(Clock::now() - start));
    }
    return best;
}

// ---- The memory floor of a cold call ---------------------------------------

// Sums the table's doubles in four independent vector chains: nothing but
// the reads.
double SumTable(const kestrova::CosineTable& table) {
    const double* d = table.data;
    const std::size_t count = kestrova::CosineTableBytes(table.n) / sizeof(double);
    __m128d s0 = _mm_setzero_pd(), s1 = s0, s2 = s0, s3 = s0;
    for (std::size_t i = 0; i < count; i += 8) {
        s0 = _mm_add_pd(s0, _mm_loadu_pd(d + i));
        s1 = _mm_add_pd(s1, _mm_loadu_pd(d + i + 2));
        s2 = _mm_add_pd(s2, _mm_loadu_pd(d + i + 4));
        s3 = _mm_add_pd(s3, _mm_loadu_pd(d + i + 6));
    }
    const __m128d all = _mm_add_pd(_mm_add_pd(s0, s1), _mm_add_pd(s2, s3));
    return _mm_cvtsd_f64(all);
}

// Median seconds to read the table of kCount from memory once, after the
// same flush as a cold call: a cold call that reads its table once cannot
// be faster.
double MemoryFloor(CacheFlusher& flusher) {
    const kestrova::PinnedCosineTable pinned(kCount);
    if (!pinned) return 0.0;
    return MedianTime(21, [&] { flusher.Flush(); }, [&] { benchmark::DoNotOptimize(SumTable(pinned.table())); });
}

// ---- The benchmarks -------------------------------------------------------

void BM_RawLayer750(benchmark::State& state) {
    const bool cold = state.range(0) != 0;
    RawInputs in(kCount);
    auto ws = std::make_unique<kestrova::SmoothingScratch>();
    CacheFlusher flusher;
    const auto prepare = [&] {
        in.Restore();
        if (cold) flusher.Flush();
    };
    const double direct = MedianTime(3, [&] { in.Restore(); }, [&] { in.TenDirect(kCount, *ws); });
    in.Raw(kCount, 1);  // builds the table
    std::vector<double> times;
    for (auto _ : state) {
        prepare();
        const auto start = Clock::now();
        benchmark::DoNotOptimize(in.Raw(kCount, 1));
        const double t = Seconds(Clock::now() - start);
        state.SetIterationTime(t);
        times.push_back(t);
    }
    const double fast = Median(times);
    state.counters["direct_ms"] = direct * 1e3;
    state.counters["median_ms"] = fast * 1e3;
    state.counters["times_faster"] = direct / fast;
    if (cold) {
        const double memory = MemoryFloor(flusher);
        state.counters["memory_floor_ms"] = memory * 1e3;
        state.counters["times_faster_bound"] = direct / memory;
    } else {
        const double linear = MedianTime(200, prepare, [&] { benchmark::DoNotOptimize(in.Raw(kCount, 0)); });
        const double peak = PeakFlopsPerSecond();
        const double floor = 20.0 * kCount * kCount * 2.0 / peak + linear;
        state.counters["peak_gflops"] = peak * 1e-9;
        state.counters["floor_ms"] = floor * 1e3;
        state.counters["percent_of_floor"] = 100.0 * floor / fast;
    }
}
BENCHMARK(BM_RawLayer750)->ArgName("cold")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Smoothing750(benchmark::State& state) {
    const bool cold = state.range(0) != 0;
    const std::vector<double> prices = PriceWalk(kCount, 1.1, 7);
    std::vector<double> series = prices;
    auto ws = std::make_unique<kestrova::SmoothingScratch>();
    CacheFlusher flusher;
    const auto restore = [&] { std::copy(prices.begin(), prices.end(), series.begin()); };
    const double direct = MedianTime(5, restore, [&] {
        kestrova::GetSmoothingDirectly(kCount, 1, kWidth, kDamping, series.data(), *ws);
    });
    GetSmoothing(kCount, 1, kWidth, kDamping, series.data());  // builds the table
    std::vector<double> times;
    for (auto _ : state) {
        restore();
        if (cold) flusher.Flush();
        const auto start = Clock::now();
        benchmark::DoNotOptimize(GetSmoothing(kCount, 1, kWidth, kDamping, series.data()));
        const double t = Seconds(Clock::now() - start);
        state.SetIterationTime(t);
        times.push_back(t);
    }
    state.counters["direct_ms"] = direct * 1e3;
    state.counters["median_us"] = Median(times) * 1e6;
    state.counters["times_faster"] = direct / Median(times);
    if (cold) {
        const double memory = MemoryFloor(flusher);
        state.counters["memory_floor_us"] = memory * 1e6;
        state.counters["times_faster_bound"] = direct / memory;
    }
}
BENCHMARK(BM_Smoothing750)->ArgName("cold")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The rolling raw layer over 200 windows of 750 bars on one thread: the
// time per window against the ten direct smoothings of one window.
void BM_RollingRaw750(benchmark::State& state) {
    constexpr int kWindows = 200;
    const int bars = kCount - 1 + kWindows;
    RawInputs in(bars);
    auto ws = std::make_unique<kestrova::SmoothingScratch>();
    const double direct = MedianTime(3, [&] { in.Restore(); }, [&] { in.TenDirect(kCount, *ws); });
    const auto call = [&] { return in.RollingRaw(bars, kCount, 1); };
    in.Restore();
    call();  // builds the table
    std::vector<double> times;
    for (auto _ : state) {
        in.Restore();
        const auto start = Clock::now();
        benchmark::DoNotOptimize(call());
        const double t = Seconds(Clock::now() - start);
        state.SetIterationTime(t);
        times.push_back(t / kWindows);
    }
    state.counters["direct_ms"] = direct * 1e3;
    state.counters["per_window_ms"] = Median(times) * 1e3;
    state.counters["times_faster"] = direct / Median(times);
}
BENCHMARK(BM_RollingRaw750)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Each count's median in rotation over its median back to back: the worst
// of the eight is `worst_ratio` (1.0: the rotation costs nothing).
void BM_EightCountsInRotation(benchmark::State& state) {
    constexpr int kCounts[] = {100, 150, 200, 250, 300, 350, 400, 450};
    const std::vector<double> prices = PriceWalk(kCount, 1.1, 8);
    std::vector<double> series = prices;
    auto ws = std::make_unique<kestrova::SmoothingScratch>();
    const auto restore = [&] { std::copy(prices.begin(), prices.end(), series.begin()); };
    const auto call = [&](int n) { benchmark::DoNotOptimize(GetSmoothing(n, 1, kWidth, kDamping, series.data())); };
    double warm[8];
    for (int c = 0; c < 8; ++c) {
        call(kCounts[c]);
        warm[c] = MedianTime(51, restore, [&] { call(kCounts[c]); });
    }
    const double direct450 = MedianTime(3, restore, [&] {
        kestrova::GetSmoothingDirectly(450, 1, kWidth, kDamping, series.data(), *ws);
    });
    std::vector<double> times[8];
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int c = 0; c < 8; ++c) {
            restore();
            const auto t0 = Clock::now();
            call(kCounts[c]);
            times[c].push_back(Seconds(Clock::now() - t0));
        }
        state.SetIterationTime(Seconds(Clock::now() - start));
    }
    double worst = 0.0;
    for (int c = 0; c < 8; ++c) worst = std::max(worst, Median(times[c]) / warm[c]);
    state.counters["worst_ratio"] = worst;
    state.counters["times_faster_450"] = direct450 / Median(times[7]);
}
BENCHMARK(BM_EightCountsInRotation)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Each round: the tables forgotten, one raw-layer call on each of as many
// threads as the machine has processors, started at once. `worst_ratio`:
// the slowest thread's median over the median lone first call.
void BM_FirstCallsAtOnce(benchmark::State& state) {
    const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::unique_ptr<RawInputs>> inputs;
    for (int t = 0; t < threads; ++t) inputs.push_back(std::make_unique<RawInputs>(kCount, 100 + 10 * t));
    auto ws = std::make_unique<kestrova::SmoothingScratch>();
    const double direct = MedianTime(3, [&] { inputs[0]->Restore(); }, [&] { inputs[0]->TenDirect(kCount, *ws); });
    const double lone = MedianTime(
        5,
        [&] {
            inputs[0]->Restore();
            kestrova::ForgetCosineTables();
        },
        [&] { benchmark::DoNotOptimize(inputs[0]->Raw(kCount, 1)); });
    std::vector<std::vector<double>> times(static_cast<std::size_t>(threads));
    for (auto _ : state) {
        kestrova::ForgetCosineTables();
        for (auto& in : inputs) in->Restore();
        std::atomic<int> ready{0};
        std::vector<std::thread> pool;
        const auto start = Clock::now();
        for (int t = 0; t < threads; ++t)
            pool.emplace_back([&, t] {
                ready.fetch_add(1);
                while (ready.load() < threads) std::this_thread::yield();
                const auto t0 = Clock::now();
                benchmark::DoNotOptimize(inputs[static_cast<std::size_t>(t)]->Raw(kCount, 1));
                times[static_cast<std::size_t>(t)].push_back(Seconds(Clock::now() - t0));
            });
        for (auto& p : pool) p.join();
        state.SetIterationTime(Seconds(Clock::now() - start));
    }
    double worst = 0.0;
    for (const auto& t : times) worst = std::max(worst, Median(t));
    state.counters["threads"] = threads;
    state.counters["lone_first_ms"] = lone * 1e3;
    state.counters["worst_thread_ms"] = worst * 1e3;
    state.counters["worst_ratio"] = worst / lone;
    state.counters["lone_times_faster"] = direct / lone;
}
BENCHMARK(BM_FirstCallsAtOnce)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
