#include "cluster/nd.h"

#include "cluster/raw.h"
#include "series/kernels.h"
#include "series/normalise.h"
#include "series/taylor.h"

namespace kestrova {

void Differentiate(int count, double shift, double scale, const double* input, double* output,
                   DerivScratch& ws) {
    if (shift == 0.0)
        GetFirstDeriv(count, scale, input, output, ws);
    else
        GetTaylorSum(count, shift, scale, input, output, ws);
}

DoubleResult GetNDClusterIndexes(int count, int mode, double width, double damping, double shift,
                           double scale, const PairSeries& pairs, const CurrencySeries& indexes,
                           NDLayerScratch& ws) {
    const CurrencySeries raw = ws.raw.All();
    const double product = GetRawClusterIndexes(count, mode, width, damping, pairs, raw, ws.rawLayer, raw);
    if (IsLowerLayerFailure(product)) return product;

    // EUR first, then the others in currency order; only the last scaling,
    // JPY's, decides the result.
    constexpr Currency kOrder[kCurrencyCount] = {kEUR, kUSD, kGBP, kCHF, kJPY};
    double scaling = 0.0;
    for (Currency c : kOrder) {
        double* output = indexes[static_cast<std::size_t>(c)];
        Differentiate(count, shift, scale, raw[static_cast<std::size_t>(c)], output, ws.rawLayer.derivative);
        scaling = NormToTrueMax(count, output);
    }
    return scaling > 0.0 ? product : scaling;
}

}  // namespace kestrova
