// The cluster functions at 10, 100 and 750 bars with the five-point smoother
// alone (mode 0) and with the spectral smoothing (mode 1), and the raw layer
// against the ten direct smoothings it replaces.
//
// Every cluster function smooths its ten pair series in place, so each
// iteration first restores them from the unsmoothed prices; the copy (at
// most 60 KB) is part of every figure, the direct reference's included.
// Each benchmark makes one call before timing, so the cosine table of its
// length is built (warm).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench_data.h"
#include "kestrova.h"
#include "abi/layer_call.h"
#include "layers/cluster_layers.h"
#include "series/smoothing.h"

namespace {

using kestrova_bench::PriceWalk;

constexpr double kWidth = 1.5, kDamping = 0.2, kScale = 1.0, kSoftening = 1e-3;

using kestrova_layers::Layer;

// Ten price walks at the pairs' levels, the arrays a call smooths, and five
// outputs.
struct ClusterInputs {
    std::vector<double> prices[10], pairs[10], outputs[5];
    explicit ClusterInputs(int count) {
        const double levels[10] = {1.1, 1.3, 0.95, 110.0, 0.85, 1.1, 130.0, 1.25, 150.0, 115.0};
        for (int p = 0; p < 10; ++p) {
            prices[p] = PriceWalk(count, levels[p], 100 + static_cast<std::uint64_t>(p));
            pairs[p] = prices[p];
        }
        for (auto& o : outputs) o.assign(static_cast<std::size_t>(count), 0.0);
    }
    void Restore() {
        for (int p = 0; p < 10; ++p) pairs[p] = prices[p];  // same length: no allocation
    }
};

double CallCluster(Layer layer, int member, int count, int mode, ClusterInputs& in) {
    double* p[10];
    double* o[5];
    for (int k = 0; k < 10; ++k) p[k] = in.pairs[k].data();
    for (int k = 0; k < 5; ++k) o[k] = in.outputs[k].data();
    const kestrova_layers::Params params{member + 1, count, mode, kWidth, kDamping, 0.0, kScale, kSoftening};
    return kestrova::CallLayerExport(kestrova_layers::ExportName(layer, params.channel), params, p, o);
}

void BM_Cluster(benchmark::State& state, Layer layer, int member) {
    const int count = static_cast<int>(state.range(0));
    const int mode = static_cast<int>(state.range(1));
    ClusterInputs in(count);
    CallCluster(layer, member, count, mode, in);  // builds the table
    for (auto _ : state) {
        in.Restore();
        benchmark::DoNotOptimize(CallCluster(layer, member, count, mode, in));
        benchmark::ClobberMemory();
    }
}

// One benchmark per export, named BM_Cluster/<export>, from the layer table.
const bool kClusterBenchmarks = [] {
    for (const auto& info : kestrova_layers::kLayers) {
        const int members = info.layer == Layer::PerPair ? kestrova_layers::kPairCount : 1;
        for (int member = 0; member < members; ++member) {
            const std::string name = "BM_Cluster/" + kestrova_layers::ExportName(info.layer, member + 1);
            benchmark::RegisterBenchmark(name.c_str(), BM_Cluster, info.layer, member)
                ->ArgsProduct({{10, 100, 750}, {0, 1}})
                ->ArgNames({"count", "mode"})
                ->Unit(benchmark::kMicrosecond);
        }
    }
    return true;
}();

// ---- The raw layer against ten direct smoothings ------------------------

constexpr int kCompareCount = 750;

// Ten GetSmoothing calls (mode 1) on the same ten series as the raw layer,
// with the direct transforms.
double TenDirectSmoothings(ClusterInputs& in, kestrova::SmoothingScratch& ws) {
    in.Restore();
    double sum = 0.0;
    for (auto& p : in.pairs)
        sum += kestrova::GetSmoothingDirectly(kCompareCount, 1, kWidth, kDamping, p.data(), ws);
    return sum;
}

void BM_TenDirectSmoothings(benchmark::State& state) {
    auto ws = std::make_unique<kestrova::SmoothingScratch>();
    ClusterInputs in(kCompareCount);
    for (auto _ : state) {
        benchmark::DoNotOptimize(TenDirectSmoothings(in, *ws));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TenDirectSmoothings)->Unit(benchmark::kMillisecond);

// The raw layer, warm, with the direct reference timed in the same run just
// before it: the counter `times_faster` is the reference's time per call
// over the raw layer's.
void BM_RawClusterIndexesAgainstDirect(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    auto ws = std::make_unique<kestrova::SmoothingScratch>();
    ClusterInputs in(kCompareCount);
    constexpr int kDirectRuns = 3;
    TenDirectSmoothings(in, *ws);
    const auto directStart = Clock::now();
    for (int r = 0; r < kDirectRuns; ++r) benchmark::DoNotOptimize(TenDirectSmoothings(in, *ws));
    const std::chrono::duration<double> direct = (Clock::now() - directStart) / kDirectRuns;

    CallCluster(Layer::Raw, 0, kCompareCount, 1, in);  // builds the table
    const auto start = Clock::now();
    for (auto _ : state) {
        in.Restore();
        benchmark::DoNotOptimize(CallCluster(Layer::Raw, 0, kCompareCount, 1, in));
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double> raw = (Clock::now() - start) / static_cast<double>(state.iterations());
    state.counters["direct_ms"] = direct.count() * 1e3;
    state.counters["times_faster"] = direct.count() / raw.count();
}
BENCHMARK(BM_RawClusterIndexesAgainstDirect)->Unit(benchmark::kMicrosecond);

// The raw layer at 750, 749 ... 745 in turn: more lengths than the cosine
// tables hold, so that every call builds its table; against ten direct
// smoothings at 750 timed in the same run just before (times_faster).
void BM_RawFirstCallAtNewCountAgainstDirect(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    auto ws = std::make_unique<kestrova::SmoothingScratch>();
    ClusterInputs in(kCompareCount);
    constexpr int kDirectRuns = 3;
    const auto directStart = Clock::now();
    for (int r = 0; r < kDirectRuns; ++r) benchmark::DoNotOptimize(TenDirectSmoothings(in, *ws));
    const std::chrono::duration<double> direct = (Clock::now() - directStart) / kDirectRuns;
    int next = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        in.Restore();
        benchmark::DoNotOptimize(CallCluster(Layer::Raw, 0, kCompareCount - next, 1, in));
        benchmark::ClobberMemory();
        next = (next + 1) % 6;
    }
    const std::chrono::duration<double> first = (Clock::now() - start) / static_cast<double>(state.iterations());
    state.counters["direct_ms"] = direct.count() * 1e3;
    state.counters["times_faster"] = direct.count() / first.count();
}
BENCHMARK(BM_RawFirstCallAtNewCountAgainstDirect)->Unit(benchmark::kMicrosecond);

}  // namespace
