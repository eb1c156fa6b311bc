// Cluster calls on many threads at once give the serial results: every call
// keeps its working storage to itself.
#include "concurrency.h"

#include "cluster_calls.h"

namespace {

using namespace kestrova_test;

// One job per layer; each draws its data, count and arguments from the seed
// and observes the result, the outputs and the smoothed pair series.
Job ClusterJob(Layer layer) {
    return [layer](std::uint64_t seed) {
        Random rng(seed);
        ClusterArgs a;
        a.count = CountFor(rng);
        a.mode = static_cast<int>(rng.Next() % 2);
        a.channel = 1 + static_cast<int>(rng.Next() % 10);
        a.shift = layer == Layer::PerPair ? 0.0 : static_cast<double>(rng.Next() % 7) - 3.0;
        a.softening = rng.Uniform(1e-6, 1.0);
        const ClusterExport e = layer == Layer::Raw       ? RawExport()
                                : layer == Layer::ND      ? NDExport()
                                : layer == Layer::Pair    ? PairExport()
                                : layer == Layer::PerPair ? PerPairExport(a.channel - 1)
                                                          : SignalsExport();
        ClusterCall call(RandomPrices(rng, a.count), e.outputs);
        Observed seen{call.Run(e, a)};
        for (int o = 0; o < e.outputs; ++o)
            for (double v : call.Output(o)) seen.push_back(v);
        for (int k = 0; k < 10; ++k)
            for (double v : call.Pair(k)) seen.push_back(v);
        return seen;
    };
}

TEST(Concurrency, ClusterCallsOnManyThreadsMatchSerial) {
    ExpectThreadsMatchSerial({ClusterJob(Layer::Raw), ClusterJob(Layer::ND), ClusterJob(Layer::Pair),
                              ClusterJob(Layer::PerPair), ClusterJob(Layer::Signals)},
                             8, 3);
}

}  // namespace
