// The C boundary: every plain-named export validates its parameters in the
// documented order, rebases its window so that the routines behind it work
// from element 0, and calls the routine. Nothing here allocates or throws.
#include "kestrova.h"

#include "frame/validate.h"
#include "frame/storage.h"
#include "series/correlate.h"
#include "series/kernels.h"
#include "series/normalise.h"
#include "series/smoothing.h"
#include "series/taylor.h"

using kestrova::WorkingStorage;

extern "C" {

// Forwards C calls to the routines of the same names in namespace kestrova once the checks have
// passed. A check returns 0 to go on; any other value goes straight back to the caller, before an
// array is handed on. A window becomes a count and shifted pointers: start 10 and end 110 reach
// the routine as 100 and series + 10. No state is shared between the calls here, as those that
// need working storage make a local one.
KESTROVA_API int32_t KESTROVA_CALL NormRange(int32_t start, int32_t end, double top,
                                             double bottom, double* series) {
    if (int status = kestrova::CheckWindow(start, end)) return status;
    return kestrova::NormRange(end - start, top, bottom, series + start);
}

KESTROVA_API double KESTROVA_CALL NormToTrueMax(int32_t start, int32_t end, double* series) {
    // The int status leaves through the double return value, so a caller finds failure codes and
    // results in the same place.
    if (int status = kestrova::CheckWindow(start, end)) return status;
    return kestrova::NormToTrueMax(end - start, series + start);
}

KESTROVA_API int32_t KESTROVA_CALL NormToHypTan(int32_t start, int32_t end, double* series) {
    if (int status = kestrova::CheckWindow(start, end)) return status;
    return kestrova::NormToHypTan(end - start, series + start);
}

KESTROVA_API double KESTROVA_CALL GetPairCorrLinear(int32_t start, int32_t end, double* first,
                                                    double* second, double* product) {
    if (int status = kestrova::CheckWindow(start, end)) return status;
    // One offset serves all three arrays, so each must reach to the end of the window, not merely
    // hold end - start elements.
    return kestrova::GetPairCorrLinear(end - start, first + start, second + start, product + start);
}

KESTROVA_API double KESTROVA_CALL GetPairCorrShape(int32_t start, int32_t end, double* first,
                                                   double* second, double* product) {
    if (int status = kestrova::CheckWindow(start, end)) return status;
    // Made after the check, so a rejected window does not construct it, and alive until the
    // routine has returned its result.
    WorkingStorage ws;
    return kestrova::GetPairCorrShape(end - start, first + start, second + start, product + start, ws);
}

KESTROVA_API int32_t KESTROVA_CALL GetFirstDeriv(int32_t start, int32_t end, double scale,
                                                 double* input, double* output) {
    if (int status = kestrova::CheckWindow(start, end)) return status;
    WorkingStorage ws;
    return kestrova::GetFirstDeriv(end - start, scale, input + start, output + start, ws);
}

KESTROVA_API int32_t KESTROVA_CALL GetSmoothing(int32_t count, int32_t mode, double width,
                                                double damping, double* series) {
    // There is no window here: the series is taken from element 0. A call wrong in both count and
    // width gets the count's code.
    if (int status = kestrova::CheckCount(count)) return status;
    if (int status = kestrova::CheckSmoothing(width, damping)) return status;
    WorkingStorage ws;
    return kestrova::GetSmoothing(count, mode, width, damping, series, ws);
}

KESTROVA_API int32_t KESTROVA_CALL GetTaylorSum(int32_t start, int32_t end, double shift,
                                                double scale, double* input, double* output) {
    if (int status = kestrova::CheckWindow(start, end)) return status;
    if (int status = kestrova::CheckShift(shift)) return status;
    WorkingStorage ws;
    return kestrova::GetTaylorSum(end - start, shift, scale, input + start, output + start, ws);
}

}  // extern "C"
