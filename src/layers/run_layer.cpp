#include "layers/run_layer.h"

#include "cluster/nd.h"
#include "cluster/pair.h"
#include "cluster/raw.h"
#include "cluster/signals.h"

namespace kestrova {

DoubleResult RunLayer(kestrova_layers::Layer layer, const kestrova_layers::Params& p, const PairSeries& pairs,
                      double* const* o, SignalsScratch& ws) {
    using kestrova_layers::Layer;
    switch (layer) {
    case Layer::Raw:
        return GetRawClusterIndexes(p.count, p.mode, p.width, p.damping, pairs, {o[0], o[1], o[2], o[3], o[4]},
                                    ws.pairLayer.ndLayer.rawLayer);
    case Layer::ND:
        return GetNDClusterIndexes(p.count, p.mode, p.width, p.damping, p.shift, p.scale, pairs,
                                   {o[0], o[1], o[2], o[3], o[4]}, ws.pairLayer.ndLayer);
    case Layer::Pair:
        return GetNormDiffIndexPair(p.channel, p.count, p.mode, p.width, p.damping, p.shift, p.scale, pairs, o[0],
                                    o[1], o[2], o[3], ws.pairLayer);
    case Layer::PerPair:
        return GetNormDiffIndexForPair(static_cast<Pair>(p.channel - 1), p.count, p.mode, p.width, p.damping,
                                       p.scale, pairs, o[0], o[1], o[2], ws.pairLayer.ndLayer);
    case Layer::Signals: break;
    }
    return GetNDIRHTSignals(p.channel, p.count, p.mode, p.width, p.damping, p.shift, p.scale, p.softening, pairs,
                            o[0], o[1], o[2], ws);
}

}  // namespace kestrova
