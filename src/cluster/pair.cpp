#include "cluster/pair.h"

#include "cluster/nd.h"
#include "cluster/raw.h"
#include "series/kernels.h"
#include "series/normalise.h"

namespace kestrova {
namespace {

// WorkRatio := base raw index / quote raw index (no guard against a zero
// denominator), differentiated into `pair` and scaled. Runs after the layers
// below have returned, so WorkRatio no longer holds a block operand. Returns
// the scaling's report: the divisor, or -7.
double DifferentiateRatio(PairCurrencies currencies, int count, double shift, double scale,
                          double* pair, NDLayerScratch& ws) {
    const CurrencySeries raw = ws.raw.All();
    const double* numerator = raw[static_cast<std::size_t>(currencies.base)];
    const double* denominator = raw[static_cast<std::size_t>(currencies.quote)];
    double* ratio = ws.rawLayer.WorkRatio;
    for (int i = 0; i < count; ++i) ratio[i] = numerator[i] / denominator[i];
    Differentiate(count, shift, scale, ratio, pair, ws.rawLayer.derivative);
    return NormToTrueMax(count, pair);
}

}  // namespace

DoubleResult GetNormDiffIndexPair(int channel, int count, int mode, double width, double damping,
                            double shift, double scale, const PairSeries& pairs, double* pair,
                            double* base, double* quote, double* energy, PairLayerScratch& ws) {
    const CurrencySeries nd = ws.nd.All();
    const double product = GetNDClusterIndexes(count, mode, width, damping, shift, scale, pairs, nd, ws.ndLayer);
    if (IsLowerLayerFailure(product)) return product;

    const PairCurrencies currencies = kPairCurrencies[channel - 1];
    const double scaling = DifferentiateRatio(currencies, count, shift, scale, pair, ws.ndLayer);

    const double* ndBase = nd[static_cast<std::size_t>(currencies.base)];
    const double* ndQuote = nd[static_cast<std::size_t>(currencies.quote)];
    const double* usd = nd[kUSD];
    const double* eur = nd[kEUR];
    const double* gbp = nd[kGBP];
    const double* chf = nd[kCHF];
    const double* jpy = nd[kJPY];
    for (int i = 0; i < count; ++i) {
        // Summed left to right in currency order, whatever the channel.
        energy[i] = ((((usd[i] * usd[i] + eur[i] * eur[i]) + gbp[i] * gbp[i]) + chf[i] * chf[i]) +
                     jpy[i] * jpy[i]) /
                    5.0;
        base[i] = ndBase[i];
        quote[i] = ndQuote[i];
    }
    return scaling > 0.0 ? product : scaling;
}

DoubleResult GetNormDiffIndexForPair(Pair which, int count, int mode, double width, double damping,
                               double scale, const PairSeries& pairs, double* base, double* quote,
                               double* pair, NDLayerScratch& ws) {
    const CurrencySeries raw = ws.raw.All();
    const double product = GetRawClusterIndexes(count, mode, width, damping, pairs, raw, ws.rawLayer, raw);
    if (IsLowerLayerFailure(product)) return product;

    // The two currencies' scalings are not examined; only the pair's decides.
    const PairCurrencies currencies = kPairCurrencies[which];
    GetFirstDeriv(count, scale, raw[static_cast<std::size_t>(currencies.base)], base, ws.rawLayer.derivative);
    NormToTrueMax(count, base);
    GetFirstDeriv(count, scale, raw[static_cast<std::size_t>(currencies.quote)], quote, ws.rawLayer.derivative);
    NormToTrueMax(count, quote);
    const double scaling = DifferentiateRatio(currencies, count, 0.0, scale, pair, ws);
    return scaling > 0.0 ? product : scaling;
}

}  // namespace kestrova
