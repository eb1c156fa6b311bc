// The floating-point state the library computes in, whatever its caller's:
// round to nearest, no flush-to-zero, no denormals-are-zero, every exception
// masked (the arithmetic relies on x / 0 giving an infinity), no flag
// raised. Only the SSE unit's MXCSR matters: the library computes nothing
// on the x87 unit, whose control and status words stay as the caller set
// them (the 32-bit DLL's one x87 instruction, the load of an export's
// result, raises no exception: abi/x87_result.h).
#pragma once

#include <xmmintrin.h>

namespace kestrova::maths {

inline constexpr unsigned kLibraryMxcsr = 0x1F80;  // masks set, RC = nearest, FTZ = DAZ = 0

// Sets the library's state for its lifetime and then restores the caller's
// MXCSR exactly, its sticky flags included: the flags the library's own
// work raises never reach the caller. Every export holds one (see
// abi/library_state.h), and so must every thread the library starts, for
// the whole of its work.
class FloatingPointScope {
public:
    FloatingPointScope() : callers_(_mm_getcsr()) { _mm_setcsr(kLibraryMxcsr); }
    ~FloatingPointScope() { _mm_setcsr(callers_); }
    FloatingPointScope(const FloatingPointScope&) = delete;
    FloatingPointScope& operator=(const FloatingPointScope&) = delete;

private:
    unsigned callers_;
};

}  // namespace kestrova::maths
