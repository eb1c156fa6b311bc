// A double's bits and back, its absolute value, and exact powers of two,
// without the runtime's ldexp and frexp (which may use the x87 unit on 32-bit
// Windows). Internal
// linkage: the AVX2 file compiles these too, and no copy of its may stand in
// for another file's.
#pragma once

#include <cstdint>
#include <cstring>

#include <emmintrin.h>

namespace kestrova::maths {
namespace {

inline std::uint64_t Bits(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

inline double FromBits(std::uint64_t b) {
    double x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

// |x|, by clearing the sign bit in an SSE register: std::fabs may become the
// x87 unit's fabs on 32-bit x86 (GCC picks it for a value held in memory),
// which loads x through the x87 stack and so quiets a signalling NaN, sets
// the x87 denormal flag and traps where the host unmasked it.
inline double Abs(double x) { return _mm_cvtsd_f64(_mm_andnot_pd(_mm_set_sd(-0.0), _mm_set_sd(x))); }

// 2^e, exactly, for -1074 <= e <= 1023 (0 below, as the nearest power).
inline double Pow2(int e) {
    if (e >= -1022) return FromBits(static_cast<std::uint64_t>(e + 1023) << 52);
    if (e >= -1074) return FromBits(std::uint64_t{1} << (e + 1074));
    return 0.0;
}

// The e with 2^(e-1) <= x < 2^e for a positive normal x.
inline int BinaryExponent(double x) { return static_cast<int>((Bits(x) >> 52) & 0x7FF) - 1022; }

}  // namespace
}  // namespace kestrova::maths
