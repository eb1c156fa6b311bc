// The C boundary: every plain-named export validates its parameters in the
// documented order, rebases its window so that the routines behind it work
// from element 0, and calls the routine. Nothing here allocates or throws.
#include "kestrova.h"

#include "frame/validate.h"
#include "series/normalise.h"

extern "C" {

KESTROVA_API int32_t KESTROVA_CALL NormRange(int32_t start, int32_t end, double top,
                                             double bottom, double* series) {
    if (int status = kestrova::CheckWindow(start, end)) return status;
    return kestrova::NormRange(end - start, top, bottom, series + start);
}

KESTROVA_API double KESTROVA_CALL NormToTrueMax(int32_t start, int32_t end, double* series) {
    if (int status = kestrova::CheckWindow(start, end)) return status;
    return kestrova::NormToTrueMax(end - start, series + start);
}

KESTROVA_API int32_t KESTROVA_CALL NormToHypTan(int32_t start, int32_t end, double* series) {
    if (int status = kestrova::CheckWindow(start, end)) return status;
    return kestrova::NormToHypTan(end - start, series + start);
}

}  // extern "C"
