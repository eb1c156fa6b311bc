#include "cluster/signals.h"

#include <initializer_list>

#include "cluster/pair.h"
#include "cluster/raw.h"
#include "series/normalise.h"

namespace kestrova {

double GetNDIRHTSignals(int channel, int count, int mode, double width, double damping,
                        double shift, double scale, double softening, const PairSeries& pairs,
                        double* pair, double* base, double* quote, WorkingStorage& ws) {
    const double* energy = ws.WorkEnergy;
    const double product = GetNormDiffIndexPair(channel, count, mode, width, damping, shift, scale,
                                                pairs, pair, base, quote, ws.WorkEnergy, ws);
    if (IsLowerLayerFailure(product)) return product;

    // Each output is finished before the next is begun; the rational map
    // works on the weighted values of the first pass.
    double reported = 0.0;
    for (double* v : {pair, base, quote}) {
        for (int i = 0; i < count; ++i) v[i] = v[i] * energy[i];
        for (int i = 0; i < count; ++i) v[i] = v[i] / (v[i] * v[i] + softening);
        reported = NormToHypTan(count, v);
    }
    return reported > 0.0 ? product : reported;
}

}  // namespace kestrova
