// Calling the cluster exports from tests: price sets, the arguments they
// share, and one call's guarded arrays, so that a table of cases can run
// every cluster export the same way.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "abi/layer_call.h"
#include "kestrova.h"
#include "layers/cluster_layers.h"
#include "real_closes.h"
#include "test_support.h"

namespace kestrova_test {

enum PairIndex { EURUSD, GBPUSD, USDCHF, USDJPY, EURGBP, EURCHF, EURJPY, GBPCHF, GBPJPY, CHFJPY };
enum CurrencyIndex { USD, EUR, GBP, CHF, JPY };

using kestrova_layers::kPairNames;
using kestrova_layers::Layer;

// The ten pair series in pair order, unsmoothed.
using Prices = std::array<std::vector<double>, 10>;

// Random walks around levels like the pairs' own.
inline Prices RandomPrices(Random& rng, int n) {
    const double levels[10] = {1.1, 1.3, 0.95, 110.0, 0.85, 1.1, 130.0, 1.25, 150.0, 115.0};
    Prices p;
    for (int k = 0; k < 10; ++k) p[static_cast<std::size_t>(k)] = RandomWalk(rng, n, levels[k], 0.01);
    return p;
}

inline Prices ConstantPrices(int n, double value) {
    Prices p;
    for (auto& s : p) s.assign(static_cast<std::size_t>(n), value);
    return p;
}

// Rows from..from+n-1 of the real daily closes.
inline Prices RealPrices(int from, int n) {
    Prices p;
    for (int k = 0; k < 10; ++k)
        for (int i = from; i < from + n; ++i) p[static_cast<std::size_t>(k)].push_back(kRealCloses[i].price[k]);
    return p;
}

// The layer's export (for the per-pair layer: the member of p.channel) on
// the ten pair series `in`, writing its outputs `out` in the export's
// order, called by name through the export table.
inline double CallLayer(Layer layer, const kestrova_layers::Params& p, double* const* in, double* const* out) {
    return kestrova::CallLayerExport(kestrova_layers::ExportName(layer, p.channel), p, in, out);
}

// The layer's rolling export over `bars` bars of the ten price series.
inline double CallRollingLayer(Layer layer, const kestrova_layers::Params& p, std::int32_t bars, std::int32_t first,
                               std::int32_t threads, double* const* in, double* const* out) {
    return kestrova::CallLayerExport(kestrova_layers::Info(layer).rollingExportName, p, in, out,
                                     {bars, first, threads});
}

// The arguments of the tests' cluster calls: the layer parameters with
// values of the tests' own (not the tool's defaults, which may change); the
// per-pair exports take no channel (the export is the pair).
struct ClusterArgs : kestrova_layers::Params {
    ClusterArgs() : kestrova_layers::Params{1, 40, 1, 2.0, 0.05, 0.0, 1.0, 1e-3} {}
};

// One cluster export. Outputs in the export's own order (see the layer
// table): Raw and ND the five currencies; Pair pair, base, quote, energy;
// PerPair base, quote, pair; Signals pair, base, quote.
struct ClusterExport {
    std::string name;
    Layer layer;
    int member;  // the pair of a PerPair export
    int outputs;
};

inline ClusterExport LayerExport(Layer layer, int member = 0) {
    return {kestrova_layers::ExportName(layer, member + 1), layer, member,
            kestrova_layers::Info(layer).outputCount};
}
inline ClusterExport RawExport() { return LayerExport(Layer::Raw); }
inline ClusterExport NDExport() { return LayerExport(Layer::ND); }
inline ClusterExport PairExport() { return LayerExport(Layer::Pair); }
inline ClusterExport PerPairExport(int pair) { return LayerExport(Layer::PerPair, pair); }
inline ClusterExport SignalsExport() { return LayerExport(Layer::Signals); }

// Every cluster export: each layer's, the per-pair layer's ten.
inline std::vector<ClusterExport> AllClusterExports() {
    std::vector<ClusterExport> all;
    for (const auto& info : kestrova_layers::kLayers) {
        const int members = info.layer == Layer::PerPair ? 10 : 1;
        for (int k = 0; k < members; ++k) all.push_back(LayerExport(info.layer, k));
    }
    return all;
}

// The arrays of one call: guarded copies of the ten price series and the
// export's outputs, all as long as the price series. Outputs start with a
// recognisable pattern, so that an output left alone can be told apart
// from one written.
class ClusterCall {
public:
    ClusterCall(const Prices& prices, int outputs) : prices_(prices) {
        size_ = static_cast<int>(prices[0].size());
        for (const auto& s : prices) pairs_.emplace_back(s);
        for (int o = 0; o < outputs; ++o) {
            outputStart_.push_back(OutputStart(o, size_));
            outputs_.emplace_back(outputStart_.back());
        }
    }

    // What output o holds before the call.
    static std::vector<double> OutputStart(int o, int size) {
        std::vector<double> start(static_cast<std::size_t>(size));
        for (int i = 0; i < size; ++i) start[static_cast<std::size_t>(i)] = 1000.0 * (o + 1) + i;
        return start;
    }

    double Run(const ClusterExport& e, const ClusterArgs& a) {
        double* p[10];
        double* o[kestrova_layers::kMaxOutputs];
        for (int k = 0; k < 10; ++k) p[k] = pairs_[static_cast<std::size_t>(k)].data();
        for (std::size_t k = 0; k < outputs_.size(); ++k) o[k] = outputs_[k].data();
        kestrova_layers::Params params = a;
        if (e.layer == Layer::PerPair) params.channel = e.member + 1;
        return CallLayer(e.layer, params, p, o);
    }

    // Output o and pair series k, whole or over 0 ... count-1.
    std::vector<double> Output(int o) { return outputs_[static_cast<std::size_t>(o)].Values(); }
    std::vector<double> Pair(int k) { return pairs_[static_cast<std::size_t>(k)].Values(); }
    std::vector<double> Output(int o, int count) { return Head(outputs_[static_cast<std::size_t>(o)], count); }
    std::vector<double> Pair(int k, int count) { return Head(pairs_[static_cast<std::size_t>(k)], count); }

    bool PairsUntouched() const { return AllUntouched(pairs_, prices_, 0); }
    bool OutputsUntouched() const { return AllUntouched(outputs_, outputStart_, 0); }
    // Nothing of any array written outside 0 ... count-1.
    bool NothingWrittenFrom(int count) const {
        return AllUntouched(pairs_, prices_, count) && AllUntouched(outputs_, outputStart_, count);
    }

private:
    template <typename Originals>
    static bool AllUntouched(const std::vector<Guarded>& arrays, const Originals& originals, int from) {
        for (std::size_t k = 0; k < arrays.size(); ++k)
            if (!arrays[k].UntouchedOutside(0, from, originals[k])) return false;
        return true;
    }
    static std::vector<double> Head(Guarded& g, int count) {
        return std::vector<double>(g.data(), g.data() + count);
    }

    Prices prices_;
    int size_;
    std::vector<Guarded> pairs_;
    std::vector<Guarded> outputs_;
    std::vector<std::vector<double>> outputStart_;
};

// True when both hold the same bits at every element.
inline bool SameSeries(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!SameBits(a[i], b[i])) return false;
    return true;
}

}  // namespace kestrova_test
