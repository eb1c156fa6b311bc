// DoubleResult is the return type of the library's own functions that
// return a double across files. On 32-bit x86 a double result travels in
// the x87 register ST(0): the callee loads it with fld and the caller stores
// it with fstp. Those instructions set the caller's x87 status flags, trap
// where the host unmasked the denormal or invalid exception, and turn a
// signalling NaN into a quiet one. (GCC's sseregparm attribute moves double
// arguments to SSE registers but, on this target, not the result.) There,
// DoubleResult carries the double's bits as an integer, which travels in
// edx:eax, so the library's doubles never enter the x87 unit. It converts
// to and from double implicitly: definitions return a double expression,
// callers use the result as a double. Elsewhere it is double itself.
#pragma once

#include <cstdint>
#include <cstring>

namespace kestrova {

#if defined(__i386__)

class DoubleResult {
public:
    DoubleResult(double value) { std::memcpy(&bits_, &value, sizeof bits_); }  // NOLINT: implicit by design
    operator double() const {                                                  // NOLINT: implicit by design
        double value;
        std::memcpy(&value, &bits_, sizeof value);
        return value;
    }

private:
    std::uint64_t bits_;
};

#else

using DoubleResult = double;

#endif

}  // namespace kestrova
