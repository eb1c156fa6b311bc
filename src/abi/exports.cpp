// The C boundary: every plain-named export validates its parameters in the
// documented order (a cluster export with CheckLayer, the parameter table's
// rules), rebases its window so that the routines behind it work from
// element 0, and calls the routine, all in the library's own floating-point
// state (InLibraryState). The cluster exports' definitions are generated
// from the export list: each gathers its parameters and calls LayerExport.
// Nothing here allocates or throws.
#include "kestrova.h"

#include <array>

#include "abi/library_state.h"
#include "abi/validate.h"
#include "core/storage.h"
#include "layers/run_layer.h"
#include "series/correlate.h"
#include "series/kernels.h"
#include "series/normalise.h"
#include "series/smoothing.h"
#include "series/taylor.h"

using kestrova::PairSeries;
using kestrova_layers::Layer;

namespace {

// A cluster export: the layer's checks, then the layer on the caller's
// arrays, with the widest layer's scratch on this call's stack.
KESTROVA_DOUBLE_RESULT LayerExport(Layer layer, const kestrova_layers::Params& p, const PairSeries& pairs,
                   const std::array<double*, kestrova_layers::kMaxOutputs>& outputs) {
    return kestrova::InLibraryState([&]() -> double {
        if (int status = kestrova::CheckLayer(layer, p)) return status;
        kestrova::SignalsScratch ws;
        return kestrova::RunLayer(layer, p, pairs, outputs.data(), ws);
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

KESTROVA_API KESTROVA_DOUBLE_RESULT KESTROVA_CALL NormToTrueMax(int32_t start, int32_t end, double* series) {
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

KESTROVA_API KESTROVA_DOUBLE_RESULT KESTROVA_CALL GetPairCorrLinear(int32_t start, int32_t end, double* first,
                                                    double* second, double* product) {
    return kestrova::InLibraryState([&]() -> double {
        if (int status = kestrova::CheckWindow(start, end)) return status;
        return kestrova::GetPairCorrLinear(end - start, first + start, second + start, product + start);
    });
}

KESTROVA_API KESTROVA_DOUBLE_RESULT KESTROVA_CALL GetPairCorrShape(int32_t start, int32_t end, double* first,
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
        if (int status = kestrova::CheckShift(shift)) return status;
        kestrova::DerivScratch ws;
        return kestrova::GetTaylorSum(end - start, shift, scale, input + start, output + start, ws);
    });
}

#include "kestrova_layer_exports.inc"

}  // extern "C"
