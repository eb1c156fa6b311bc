// How an export hands back a double result. The 32-bit Windows convention
// returns it in the x87 register ST(0). Loading the double there with a
// plain fld would raise the x87 denormal exception for a subnormal and the
// invalid one for a signalling NaN (which it also quiets), in the caller's
// x87 state: a flag the caller finds set, or a trap where it unmasked them.
// The 80-bit extended format holds every double exactly, and fld of an
// 80-bit operand raises neither exception. So on that platform an export
// returns long double (the same register for the caller, who stores it as
// the double it was) built from the double's bits in integer arithmetic,
// and the only x87 instruction of the return is that one load.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(_WIN32) && defined(__i386__) && defined(__GNUC__)
#define KESTROVA_X87_RESULT 1
#else
#define KESTROVA_X87_RESULT 0
#endif

namespace kestrova {

#if KESTROVA_X87_RESULT

// The 80-bit form of x: significand with its explicit leading bit in bits
// 0-63, then sign and exponent (bias 16383). Subnormal doubles become normal
// extended numbers; a NaN keeps its payload and its quiet bit.
inline long double X87Form(double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const unsigned sign = static_cast<unsigned>(bits >> 63);
    const unsigned exponent = static_cast<unsigned>(bits >> 52) & 0x7FF;
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    std::uint64_t significand = 0;
    unsigned extended = 0;
    if (exponent == 0x7FF) {  // infinity or NaN
        extended = 0x7FFF;
        significand = std::uint64_t{1} << 63 | fraction << 11;
    } else if (exponent != 0) {
        extended = exponent - 1023 + 16383;
        significand = std::uint64_t{1} << 63 | fraction << 11;
    } else if (fraction != 0) {  // subnormal: fraction * 2^-1074, normalised
        const int shift = __builtin_clzll(fraction);
        significand = fraction << shift;
        extended = static_cast<unsigned>(16383 + 63 - 1074 - shift);
    }
    unsigned char image[sizeof(long double)] = {};
    const std::uint16_t top = static_cast<std::uint16_t>(sign << 15 | extended);
    std::memcpy(image, &significand, sizeof significand);
    std::memcpy(image + 8, &top, sizeof top);
    long double result;
    std::memcpy(&result, image, sizeof result);
    return result;
}

template <class T>
inline auto ExportResult(T value) {
    if constexpr (std::is_same_v<T, double>)
        return X87Form(value);
    else
        return value;
}

#else

template <class T>
inline T ExportResult(T value) {
    return value;
}

#endif

}  // namespace kestrova
