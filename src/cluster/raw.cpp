#include "cluster/raw.h"

#include "kestrova.h"
#include "series/correlate.h"
#include "series/normalise.h"
#include "series/smoothing.h"

namespace kestrova {
namespace {

// Builds one currency's index into `index`. Returns 0.0 when the block
// succeeds, else its cluster code; multiplies every coefficient into
// `product` in call order.
double BuildBlock(int blockNumber, const CurrencyBlock& block, int count, const PairSeries& pairs,
                  double* index, double& product, WorkingStorage& ws) {
    const double* operands[4];
    double* reciprocals[4];
    const double* reciprocalOf[4];
    int reciprocalCount = 0;
    for (int k = 0; k < 4; ++k) {
        const Operand& operand = block.operands[k];
        const double* price = pairs[static_cast<std::size_t>(operand.pair)];
        if (operand.reciprocal == kNoReciprocal) {
            operands[k] = price;
        } else {
            double* scratch = ws.*operand.reciprocal;
            reciprocals[reciprocalCount] = scratch;
            reciprocalOf[reciprocalCount] = price;
            ++reciprocalCount;
            operands[k] = scratch;
        }
    }

    // One pass clears the index and forms the reciprocals; no element is
    // tested before it is divided by, so a zero price gives an infinity.
    for (int i = 0; i < count; ++i) {
        index[i] = 0.0;
        for (int r = 0; r < reciprocalCount; ++r) reciprocals[r][i] = 1.0 / reciprocalOf[r][i];
    }

    for (int k = 0; k < 6; ++k) {
        const Correlation& step = block.correlations[k];
        const double c =
            GetPairCorrShape(count, operands[step.first], operands[step.second], ws.WorkProduct, ws);
        product = product * c;
        if (c == KESTROVA_E_CORRELATION) return KESTROVA_E_CLUSTER_CORRELATION(blockNumber, k);
        AccumulateSeries(0, count, ws.WorkProduct, index);
    }
    if (NormToTrueMax(count, index) == KESTROVA_E_NOT_NORMALISABLE)
        return KESTROVA_E_CLUSTER_SCALING(blockNumber);
    return 0.0;
}

}  // namespace

void AccumulateSeries(int start, int end, const double* source, double* target) {
    for (int i = start; i < end; ++i) target[i] = target[i] + source[i];
}

double GetRawClusterIndexes(int count, int mode, double width, double damping,
                            const PairSeries& pairs, const CurrencySeries& indexes,
                            WorkingStorage& ws) {
    // All ten smoothings come first: they use WorkSpectrum, which the
    // blocks then hold reciprocals in.
    GetSmoothingMany(count, mode, width, damping, pairs.data(), kPairCount, ws);

    double product = 1.0;
    for (int b = 0; b < kCurrencyCount; ++b) {
        const double status = BuildBlock(b + 1, kCurrencyBlocks[b], count, pairs,
                                         indexes[static_cast<std::size_t>(b)], product, ws);
        if (status != 0.0) return status;
    }
    return product;
}

}  // namespace kestrova
