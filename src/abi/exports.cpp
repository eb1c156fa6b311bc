// The C boundary: every plain-named export validates its parameters in the
// documented order (a cluster export with CheckLayer, in the layer table's
// order), rebases its window so that the routines behind it work
// from element 0, and calls the routine, all in the library's own
// floating-point state (InLibraryState). Nothing here allocates or throws.
#include "kestrova.h"

#include "cluster/nd.h"
#include "cluster/pair.h"
#include "cluster/raw.h"
#include "cluster/signals.h"
#include "abi/library_state.h"
#include "abi/validate.h"
#include "core/storage.h"
#include "series/correlate.h"
#include "series/kernels.h"
#include "series/normalise.h"
#include "series/smoothing.h"
#include "series/taylor.h"

using kestrova::PairSeries;
using kestrova_layers::Layer;

namespace {

// The per-pair family: ten entry points over one routine.
double NormDiffIndexForPair(kestrova::Pair which, int32_t count, int32_t mode, double width,
                            double damping, double scale, const PairSeries& pairs, double* base,
                            double* quote, double* pair) {
    // The lambda names its return type because one path returns an int status and the other a
    // double; left to deduction, the two would clash and not compile. A status of -2 therefore
    // reaches the caller as -2.0.
    return kestrova::InLibraryState([&]() -> double {
        // CheckLayer counts channels from 1 while Pair counts from 0, so value 9 is checked as
        // channel 10. The routine below still gets the Pair itself.
        const int channel = which + 1;
        if (int status = kestrova::CheckLayer(Layer::PerPair, {.channel = channel, .count = count, .width = width,
                                                               .damping = damping}))
            return status;
        kestrova::NDLayerScratch ws;
        return kestrova::GetNormDiffIndexForPair(which, count, mode, width, damping, scale, pairs, base,
                                                 quote, pair, ws);
    });
}

}  // namespace

extern "C" {

// The window is half-open: start is its first element and end lies one past its last. From 100 to
// 350 it holds 250 elements, and the routine sees series[100] as its element 0 and series[349] as
// its element 249.
KESTROVA_API int32_t KESTROVA_CALL NormRange(int32_t start, int32_t end, double top,
                                             double bottom, double* series) {
    return kestrova::InLibraryState([&]() -> int32_t {
        // The check has to come before the subtraction and the offset below: with start 350 and
        // end 100 the length would be -250, and the call returns -6 instead.
        if (int status = kestrova::CheckWindow(start, end)) return status;
        return kestrova::NormRange(end - start, top, bottom, series + start);
    });
}

// One double carries both the routine's result and a status code, so a window of 5 elements comes
// back as -2.0. The caller has to tell the two apart by value.
KESTROVA_API double KESTROVA_CALL NormToTrueMax(int32_t start, int32_t end, double* series) {
    return kestrova::InLibraryState([&]() -> double {
        if (int status = kestrova::CheckWindow(start, end)) return status;
        return kestrova::NormToTrueMax(end - start, series + start);
    });
}

KESTROVA_API int32_t KESTROVA_CALL NormToHypTan(int32_t start, int32_t end, double* series) {
    return kestrova::InLibraryState([&]() -> int32_t {
        if (int status = kestrova::CheckWindow(start, end)) return status;
        return kestrova::NormToHypTan(end - start, series + start);
    });
}

// One window applies to all three arrays, product included. With start 50 and end 300 the routine
// is handed product + 50 and a length of 250, so product needs room for 300 elements, not just
// 250.
KESTROVA_API double KESTROVA_CALL GetPairCorrLinear(int32_t start, int32_t end, double* first,
                                                    double* second, double* product) {
    return kestrova::InLibraryState([&]() -> double {
        if (int status = kestrova::CheckWindow(start, end)) return status;
        return kestrova::GetPairCorrLinear(end - start, first + start, second + start, product + start);
    });
}

KESTROVA_API double KESTROVA_CALL GetPairCorrShape(int32_t start, int32_t end, double* first,
                                                   double* second, double* product) {
    return kestrova::InLibraryState([&]() -> double {
        if (int status = kestrova::CheckWindow(start, end)) return status;
        kestrova::ShapeScratch ws;
        return kestrova::GetPairCorrShape(end - start, first + start, second + start, product + start, ws);
    });
}

KESTROVA_API int32_t KESTROVA_CALL GetFirstDeriv(int32_t start, int32_t end, double scale,
                                                 double* input, double* output) {
    return kestrova::InLibraryState([&]() -> int32_t {
        if (int status = kestrova::CheckWindow(start, end)) return status;
        kestrova::DerivScratch ws;
        // Both arrays move by the same start, so element i of the routine's input and of its
        // output share one index, start + i, in the caller's arrays.
        return kestrova::GetFirstDeriv(end - start, scale, input + start, output + start, ws);
    });
}

KESTROVA_API int32_t KESTROVA_CALL GetSmoothing(int32_t count, int32_t mode, double width,
                                                double damping, double* series) {
    return kestrova::InLibraryState([&]() -> int32_t {
        if (int status = kestrova::CheckCount(count)) return status;
        // The count is judged first: count 5 with width -1 returns -2, not the -4 that the width
        // alone would give. Damping is checked together with width because a damping of 0 is
        // refused, with -3, only while width is not 0.
        if (int status = kestrova::CheckSmoothing(width, damping)) return status;
        kestrova::SmoothingScratch ws;
        return kestrova::GetSmoothing(count, mode, width, damping, series, ws);
    });
}

KESTROVA_API int32_t KESTROVA_CALL GetTaylorSum(int32_t start, int32_t end, double shift,
                                                double scale, double* input, double* output) {
    return kestrova::InLibraryState([&]() -> int32_t {
        if (int status = kestrova::CheckWindow(start, end)) return status;
        // Both ends of the range are allowed, so a shift of 20 passes and 20.5 returns -10; a NaN
        // returns -11. A bad window is reported ahead of a bad shift.
        if (int status = kestrova::CheckShift(shift)) return status;
        kestrova::DerivScratch ws;
        // The checks above return before output is touched. A -9 is different: it comes from the
        // routine after its 50 terms, when output already holds the unsettled sum.
        return kestrova::GetTaylorSum(end - start, shift, scale, input + start, output + start, ws);
    });
}

KESTROVA_API double KESTROVA_CALL GetRawClusterIndexes(
    int32_t count, int32_t mode, double width, double damping, double* eurusd, double* gbpusd,
    double* usdchf, double* usdjpy, double* eurgbp, double* eurchf, double* eurjpy, double* gbpchf,
    double* gbpjpy, double* chfjpy, double* usdIndex, double* eurIndex, double* gbpIndex,
    double* chfIndex, double* jpyIndex) {
    return kestrova::InLibraryState([&]() -> double {
        // This layer takes neither channel nor shift, so those fields keep their defaults in what
        // the check is given.
        if (int status = kestrova::CheckLayer(Layer::Raw, {.count = count, .width = width, .damping = damping}))
            return status;
        // All ten arguments have the same type and are placed by position, so the compiler cannot
        // notice two swapped pairs. Keep the channel order, from 1 EURUSD to 10 CHFJPY.
        const PairSeries pairs{eurusd, gbpusd, usdchf, usdjpy, eurgbp, eurchf, eurjpy, gbpchf, gbpjpy, chfjpy};
        kestrova::RawLayerScratch ws;
        // The outputs run from USD to JPY, the first and last of the currency blocks that number
        // the error codes. A zero series in correlation 3 of block 5, JPY, gives -(500 + 10 + 3) =
        // -513, and a JPY index that cannot be scaled gives -516.
        return kestrova::GetRawClusterIndexes(count, mode, width, damping, pairs,
                                              {usdIndex, eurIndex, gbpIndex, chfIndex, jpyIndex}, ws);
    });
}

KESTROVA_API double KESTROVA_CALL GetNDClusterIndexes(
    int32_t count, int32_t mode, double width, double damping, double shift, double scale,
    double* eurusd, double* gbpusd, double* usdchf, double* usdjpy, double* eurgbp,
    double* eurchf, double* eurjpy, double* gbpchf, double* gbpjpy, double* chfjpy,
    double* usdIndex, double* eurIndex, double* gbpIndex, double* chfIndex, double* jpyIndex) {
    return kestrova::InLibraryState([&]() -> double {
        // Shift joins the check because this layer takes one; scale is not among the checked
        // fields and reaches the routine as given.
        if (int status = kestrova::CheckLayer(Layer::ND, {.count = count, .width = width, .damping = damping,
                                                          .shift = shift}))
            return status;
        const PairSeries pairs{eurusd, gbpusd, usdchf, usdjpy, eurgbp, eurchf, eurjpy, gbpchf, gbpjpy, chfjpy};
        kestrova::NDLayerScratch ws;
        return kestrova::GetNDClusterIndexes(count, mode, width, damping, shift, scale, pairs,
                                             {usdIndex, eurIndex, gbpIndex, chfIndex, jpyIndex}, ws);
    });
}

KESTROVA_API double KESTROVA_CALL GetNormDiffIndexPair(
    int32_t channel, int32_t count, int32_t mode, double width, double damping, double shift,
    double scale, double* eurusd, double* gbpusd, double* usdchf, double* usdjpy, double* eurgbp,
    double* eurchf, double* eurjpy, double* gbpchf, double* gbpjpy, double* chfjpy, double* pair,
    double* base, double* quote, double* energy) {
    return kestrova::InLibraryState([&]() -> double {
        if (int status = kestrova::CheckLayer(Layer::Pair, {.channel = channel, .count = count, .width = width,
                                                            .damping = damping, .shift = shift}))
            return status;
        const PairSeries pairs{eurusd, gbpusd, usdchf, usdjpy, eurgbp, eurchf, eurjpy, gbpchf, gbpjpy, chfjpy};
        kestrova::PairLayerScratch ws;
        // The outputs go in the order pair, base, quote, energy. The per-pair family uses base,
        // quote, pair, and as all are double pointers a mix-up would still compile.
        return kestrova::GetNormDiffIndexPair(channel, count, mode, width, damping, shift, scale, pairs,
                                              pair, base, quote, energy, ws);
    });
}

// The ten members of the per-pair family differ only in their name and pair.
#define KESTROVA_PER_PAIR_EXPORT(PAIR)                                                              \
    KESTROVA_API double KESTROVA_CALL GetNormDiffIndex##PAIR(                                       \
        int32_t count, int32_t mode, double width, double damping, double scale, double* eurusd,    \
        double* gbpusd, double* usdchf, double* usdjpy, double* eurgbp, double* eurchf,             \
        double* eurjpy, double* gbpchf, double* gbpjpy, double* chfjpy, double* base, double* quote, \
        double* pair) {                                                                             \
        return NormDiffIndexForPair(                                                                \
            kestrova::k##PAIR, count, mode, width, damping, scale,                                  \
            {eurusd, gbpusd, usdchf, usdjpy, eurgbp, eurchf, eurjpy, gbpchf, gbpjpy, chfjpy}, base, \
            quote, pair);                                                                           \
    }

// The pair name is pasted into both the export's name and the constant, so this line defines
// GetNormDiffIndexEURUSD and passes kestrova::kEURUSD.
KESTROVA_PER_PAIR_EXPORT(EURUSD)
KESTROVA_PER_PAIR_EXPORT(GBPUSD)
KESTROVA_PER_PAIR_EXPORT(USDCHF)
KESTROVA_PER_PAIR_EXPORT(USDJPY)
KESTROVA_PER_PAIR_EXPORT(EURGBP)
KESTROVA_PER_PAIR_EXPORT(EURCHF)
KESTROVA_PER_PAIR_EXPORT(EURJPY)
KESTROVA_PER_PAIR_EXPORT(GBPCHF)
KESTROVA_PER_PAIR_EXPORT(GBPJPY)
KESTROVA_PER_PAIR_EXPORT(CHFJPY)

#undef KESTROVA_PER_PAIR_EXPORT

KESTROVA_API double KESTROVA_CALL GetNDIRHTSignals(
    int32_t channel, int32_t count, int32_t mode, double width, double damping, double shift,
    double scale, double softening, double* eurusd, double* gbpusd, double* usdchf,
    double* usdjpy, double* eurgbp, double* eurchf, double* eurjpy, double* gbpchf,
    double* gbpjpy, double* chfjpy, double* pair, double* base, double* quote) {
    return kestrova::InLibraryState([&]() -> double {
        // Designated initialisers have to keep the order in which the struct declares its fields,
        // so softening stays after shift. A softening below 1e-9, or a NaN, returns -13.
        if (int status = kestrova::CheckLayer(Layer::Signals, {.channel = channel, .count = count, .width = width,
                                                               .damping = damping, .shift = shift,
                                                               .softening = softening}))
            return status;
        const PairSeries pairs{eurusd, gbpusd, usdchf, usdjpy, eurgbp, eurchf, eurjpy, gbpchf, gbpjpy, chfjpy};
        kestrova::SignalsScratch ws;
        return kestrova::GetNDIRHTSignals(channel, count, mode, width, damping, shift, scale, softening,
                                          pairs, pair, base, quote, ws);
    });
}

}  // extern "C"
