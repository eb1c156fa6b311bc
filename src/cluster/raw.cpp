#include "cluster/raw.h"

#include <iterator>

#include "kestrova.h"
#include "series/correlate.h"
#include "series/normalise.h"
#include "series/smoothing.h"

namespace kestrova {
namespace {

// Builds one currency's index into `index`. Returns 0.0 when the block
// succeeds, else its cluster code; multiplies every coefficient into
// `product` in call order.
//
// Each correlation compares its two operands scaled to largest magnitude 1.
// That scaling depends on the operand alone, so the block scales each of its
// four operands once, not once for every correlation it takes part in, and
// the coefficients and product series come out as GetPairCorrShape gives
// them, bit for bit. A correlation with an operand that cannot be scaled
// (all zero) fails as GetPairCorrShape would, with -8.
double BuildBlock(int blockNumber, const CurrencyBlock& block, int count, const PairSeries& pairs,
                  double* index, double& product, const BlockOperands& scaled, double* correlated) {
    bool scalable[4];

    // The index is cleared before any operand is formed; no element is
    // tested before it is divided by, so a zero price gives an infinity.
    for (int i = 0; i < count; ++i) index[i] = 0.0;
    for (int k = 0; k < 4; ++k) {
        const double* price = pairs[static_cast<std::size_t>(block.operands[k].pair)];
        double* operand = scaled[static_cast<std::size_t>(k)];
        if (block.operands[k].reciprocal)
            for (int i = 0; i < count; ++i) operand[i] = 1.0 / price[i];
        else
            for (int i = 0; i < count; ++i) operand[i] = price[i];
        scalable[k] = NormToTrueMax(count, operand) != KESTROVA_E_NOT_NORMALISABLE;
    }

    for (int k = 0; k < 6; ++k) {
        const Correlation& step = block.correlations[k];
        const double c = scalable[step.first] && scalable[step.second]
                             ? static_cast<double>(ShapeSimilarityOfScaled(
                                   count, scaled[static_cast<std::size_t>(step.first)],
                                   scaled[static_cast<std::size_t>(step.second)], correlated))
                             : KESTROVA_E_CORRELATION;
        product = product * c;
        if (c == KESTROVA_E_CORRELATION) return KESTROVA_E_CLUSTER_CORRELATION(blockNumber, k);
        AccumulateSeries(count, correlated, index);
    }
    if (NormToTrueMax(count, index) == KESTROVA_E_NOT_NORMALISABLE)
        return KESTROVA_E_CLUSTER_SCALING(blockNumber);
    return 0.0;
}

}  // namespace

void AccumulateSeries(int n, const double* source, double* target) {
    for (int i = 0; i < n; ++i) target[i] = target[i] + source[i];
}

DoubleResult GetRawClusterIndexes(int count, int mode, double width, double damping,
                            const PairSeries& pairs, const CurrencySeries& indexes,
                            RawLayerScratch& ws, SpareSeries spare) {
    // The ten smoothings, then the blocks in the series they lend: a block
    // is given its operands and product series and nothing else, so it can
    // neither smooth nor reach the smoothing's scratch.
    // While the pairs are smoothed, the series the blocks use later and the
    // ones the caller lends hold nothing yet: they take the spectral
    // filtering's inverse sums.
    double* sums[4 + kCurrencyCount] = {ws.WorkRatio, ws.derivative.WorkScaled, ws.derivative.WorkDeriv,
                                        ws.derivative.WorkProduct};
    std::size_t sumCount = 4;
    for (double* s : spare)
        if (sumCount < std::size(sums)) sums[sumCount++] = s;
    GetSmoothingMany(count, mode, width, damping, pairs.data(), kPairCount, ws.smoothing,
                     SpareSeries(sums, sumCount));

    const BlockOperands operands = ws.Operands();
    double product = 1.0;
    for (int b = 0; b < kCurrencyCount; ++b) {
        const double status = BuildBlock(b + 1, kCurrencyBlocks[b], count, pairs, indexes[static_cast<std::size_t>(b)],
                                         product, operands, ws.derivative.WorkProduct);
        if (status != 0.0) return status;
    }
    return product;
}

}  // namespace kestrova
