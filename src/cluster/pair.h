// Differential index of one pair: the change of the ratio of its base
// currency's raw index to its quote currency's, with the two currencies'
// differentials beside it.
#pragma once

#include "cluster/tables.h"
#include "core/storage.h"
#include "maths/double_result.h"

namespace kestrova {

// By channel (1 ... 10, pair order) over the ND layer, whose indexes it
// keeps in ws.nd: `pair` gets the scaled change of
// the ratio, `base` and `quote` copies of the two ND indexes, `energy` the
// per-bar mean square of all five. A failure of the ND layer is returned
// with the four outputs untouched; otherwise the pair's scaling decides.
DoubleResult GetNormDiffIndexPair(int channel, int count, int mode, double width, double damping,
                            double shift, double scale, const PairSeries& pairs, double* pair,
                            double* base, double* quote, double* energy, PairLayerScratch& ws);

// For one pair straight over the raw layer: `base`, `quote` and `pair` get
// the scaled first derivatives of the base currency's raw index, the quote
// currency's and their ratio. A failure of the raw layer is returned with
// the three outputs untouched; otherwise the pair's scaling decides.
DoubleResult GetNormDiffIndexForPair(Pair which, int count, int mode, double width, double damping,
                               double scale, const PairSeries& pairs, double* base, double* quote,
                               double* pair, NDLayerScratch& ws);

}  // namespace kestrova
