#include "cluster/signals.h"

#include <initializer_list>

#include "cluster/pair.h"
#include "cluster/raw.h"
#include "series/normalise.h"

namespace kestrova {

DoubleResult GetNDIRHTSignals(int channel, int count, int mode, double width, double damping,
                        double shift, double scale, double softening, const PairSeries& pairs,
                        double* pair, double* base, double* quote, SignalsScratch& ws) {
    const double* energy = ws.WorkEnergy;
    const double product = GetNormDiffIndexPair(channel, count, mode, width, damping, shift, scale,
                                                pairs, pair, base, quote, ws.WorkEnergy, ws.pairLayer);
    if (IsLowerLayerFailure(product)) return product;

    // Each output is finished before the next is begun; the rational map
    // works on the weighted values of the first pass. NormToHypTan cannot
    // fail, so the pair layer's product is the result.
    for (double* v : {pair, base, quote}) {
        for (int i = 0; i < count; ++i) v[i] = v[i] * energy[i];
        for (int i = 0; i < count; ++i) v[i] = v[i] / (v[i] * v[i] + softening);
        NormToHypTan(count, v);
    }
    return product;
}

}  // namespace kestrova
