// Working storage: the eighteen named intermediate series the routines pass
// between them, grouped by the stage that owns them. Every routine takes the
// group of its own stage and nothing wider, so the types decide which series
// a routine can overwrite: a differentiation cannot reach the raw indexes, a
// correlation cannot reach a block's operands.
//
// Each export call keeps the group of its stage on its own stack, so calls
// on different threads never share an intermediate series and no call
// allocates. The contents start undefined: no routine reads an element that
// the same call has not written first.
#pragma once

#include <array>

#include "core/limits.h"

namespace kestrova {

// One scratch series, long enough for any bar count or window.
using ScratchSeries = double[kMaxBars];

// Five series, one per currency in the order USD, EUR, GBP, CHF, JPY.
using CurrencySeries = std::array<double*, 5>;

// GetSmoothing's: the transform spectrum, then the five-point smoother's
// output, which it copies back into the caller's series.
struct SmoothingScratch {
    ScratchSeries WorkSpectrum;
};

// GetPairCorrShape's: its two inputs, copied and scaled to largest
// magnitude 1.
struct ShapeScratch {
    ScratchSeries WorkShapeA;
    ScratchSeries WorkShapeB;
};

// GetFirstDeriv's and GetTaylorSum's: the scaled input, the unsmoothed
// derivative and (Taylor sum only) the current term.
struct DerivScratch {
    ScratchSeries WorkScaled;
    ScratchSeries WorkDeriv;
    ScratchSeries WorkProduct;
};

// The four operands of one currency block of the raw layer, held in series
// the raw layer lends them (see RawLayerScratch::Operands).
using BlockOperands = std::array<double*, 4>;

// The raw layer's: it smooths the ten pair series first, then lends each
// block WorkRatio, WorkSpectrum, WorkScaled and WorkDeriv for its four
// operands and WorkProduct for each correlation's product series. The pair
// layers keep their ratio in WorkRatio once the layers below have returned.
struct RawLayerScratch {
    SmoothingScratch smoothing;
    DerivScratch derivative;
    ScratchSeries WorkRatio;

    BlockOperands Operands() {
        return {WorkRatio, smoothing.WorkSpectrum, derivative.WorkScaled, derivative.WorkDeriv};
    }
};

struct RawIndexes {
    ScratchSeries RawIndexUSD;
    ScratchSeries RawIndexEUR;
    ScratchSeries RawIndexGBP;
    ScratchSeries RawIndexCHF;
    ScratchSeries RawIndexJPY;

    CurrencySeries All() { return {RawIndexUSD, RawIndexEUR, RawIndexGBP, RawIndexCHF, RawIndexJPY}; }
};

struct NDIndexes {
    ScratchSeries NDIndexUSD;
    ScratchSeries NDIndexEUR;
    ScratchSeries NDIndexGBP;
    ScratchSeries NDIndexCHF;
    ScratchSeries NDIndexJPY;

    CurrencySeries All() { return {NDIndexUSD, NDIndexEUR, NDIndexGBP, NDIndexCHF, NDIndexJPY}; }
};

// The ND layer's and the per-pair family's: the raw layer's scratch, and the
// raw indexes the raw layer writes as its outputs, which stay there for the
// layers above.
struct NDLayerScratch {
    RawLayerScratch rawLayer;
    RawIndexes raw;
};

// GetNormDiffIndexPair's: the ND layer's scratch, and the ND indexes it
// writes as its outputs.
struct PairLayerScratch {
    NDLayerScratch ndLayer;
    NDIndexes nd;
};

// GetNDIRHTSignals': the pair layer's scratch, and the energy it writes as
// its `energy` output.
struct SignalsScratch {
    PairLayerScratch pairLayer;
    ScratchSeries WorkEnergy;
};

static_assert(sizeof(SignalsScratch) + sizeof(ShapeScratch) == 18 * sizeof(ScratchSeries),
              "the eighteen named series, each distinct");

}  // namespace kestrova
