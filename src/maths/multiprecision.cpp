#include "maths/multiprecision.h"

#include <bit>
#include <cstring>
#include <limits>

#include "maths/bits.h"

namespace kestrova::maths {
namespace {

// A working integer of up to this many limbs, most significant first.
constexpr int kWideLimbs = 2 * kMaxLimbs + 2;

// Sets r to the value 0.wide * 2^exponent (count limbs, most significant
// first), normalised and truncated to r.limbs.
void Normalise(const std::uint32_t* wide, int count, int exponent, int sign, BigFloat& r) {
    int first = 0;
    while (first < count && wide[first] == 0) ++first;
    // Zero has no leading bit to shift up, so it gets one fixed form, which the operations
    // recognise by sign 0.
    if (first == count) {
        r.sign = 0;
        r.exponent = 0;
        std::memset(r.mant, 0, sizeof r.mant);
        return;
    }
    const int shift = std::countl_zero(wide[first]);
    r.sign = sign;
    // Each skipped limb is worth 32 bits. For 1.0 the limbs are 0x00100000, 0 with exponent 12:
    // first is 0 and shift 11, giving mantissa 0x80000000 and exponent 1, that is 0.5 * 2^1.
    r.exponent = exponent - 32 * first - shift;
    for (int i = 0; i < r.limbs; ++i) {
        const int at = first + i;
        const std::uint32_t hi = at < count ? wide[at] : 0;
        const std::uint32_t lo = at + 1 < count ? wide[at + 1] : 0;
        // The case shift == 0 stands apart because shifting a 32-bit value by 32 is undefined.
        r.mant[i] = shift == 0 ? hi : (hi << shift) | (lo >> (32 - shift));
    }
    // NotSmaller compares all kMaxLimbs limbs, so the unused ones must be zero.
    for (int i = r.limbs; i < kMaxLimbs; ++i) r.mant[i] = 0;
}

BigFloat Empty(int limbs) {
    BigFloat r;
    r.limbs = limbs;
    return r;
}

// |a| >= |b| by magnitude.
bool NotSmaller(const BigFloat& a, const BigFloat& b) {
    if (b.sign == 0) return true;
    if (a.sign == 0) return false;
    // With the top mantissa bit set on both sides, the larger exponent alone decides.
    if (a.exponent != b.exponent) return a.exponent > b.exponent;
    for (int i = 0; i < kMaxLimbs; ++i)
        if (a.mant[i] != b.mant[i]) return a.mant[i] > b.mant[i];
    return true;
}

}  // namespace

BigFloat BigFromDouble(double x, int limbs) {
    BigFloat r = Empty(limbs);
    if (x == 0.0) return r;
    const std::uint64_t bits = Bits(x);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
    int e = biased - 1075;
    // A subnormal has no implicit leading bit and shares the exponent of the least normals; the
    // others get bit 52 put back.
    if (biased == 0) e = -1074; else m |= std::uint64_t{1} << 52;
    const std::uint32_t digits[2] = {static_cast<std::uint32_t>(m), static_cast<std::uint32_t>(m >> 32)};
    r = BigFromInteger(digits, 2, e, limbs);
    r.sign = x < 0 ? -1 : 1;
    return r;
}

BigFloat BigFromWords(const std::uint32_t* words, int count, int exponent, int limbs) {
    BigFloat r = Empty(limbs);
    Normalise(words, count, exponent, 1, r);
    return r;
}

// The digits come least significant first, unlike the words of BigFromWords, and stand for an
// integer times 2^scale. Reading them as a fraction moves the point by 32 * count bits, which the
// exponent makes up for.
BigFloat BigFromInteger(const std::uint32_t* digits, int count, int scale, int limbs) {
    std::uint32_t wide[kWideLimbs + 8];
    for (int i = 0; i < count; ++i) wide[i] = digits[count - 1 - i];
    BigFloat r = Empty(limbs);
    Normalise(wide, count, scale + 32 * count, 1, r);
    return r;
}

// Schoolbook multiplication at the precision of a; limbs of b beyond a.limbs are ignored.
BigFloat Mul(const BigFloat& a, const BigFloat& b) {
    const int n = a.limbs;
    BigFloat r = Empty(n);
    if (a.sign == 0 || b.sign == 0) return r;
    std::uint32_t wide[2 * kMaxLimbs] = {};
    for (int i = n - 1; i >= 0; --i) {
        std::uint64_t carry = 0;
        for (int j = n - 1; j >= 0; --j) {
            // Cannot overflow: (2^32 - 1)^2 + 2 (2^32 - 1) is exactly 2^64 - 1.
            const std::uint64_t t = static_cast<std::uint64_t>(a.mant[i]) * b.mant[j] + wide[i + j + 1] + carry;
            wide[i + j + 1] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        // Plain assignment is enough, since the earlier rows reached down only to wide[i + 1].
        wide[i] = static_cast<std::uint32_t>(carry);
    }
    Normalise(wide, 2 * n, a.exponent + b.exponent, a.sign * b.sign, r);
    return r;
}

BigFloat MulSmall(const BigFloat& a, std::uint32_t factor) {
    const int n = a.limbs;
    BigFloat r = Empty(n);
    if (a.sign == 0 || factor == 0) return r;
    std::uint32_t wide[kMaxLimbs + 1];
    std::uint64_t carry = 0;
    for (int i = n - 1; i >= 0; --i) {
        const std::uint64_t t = static_cast<std::uint64_t>(a.mant[i]) * factor + carry;
        wide[i + 1] = static_cast<std::uint32_t>(t);
        carry = t >> 32;
    }
    wide[0] = static_cast<std::uint32_t>(carry);
    // The carry limb in front moves the point by 32 bits. For 1.0 times 3 the limbs are 1,
    // 0x80000000 with exponent 33, normalised to 0xC0000000 and exponent 2: 0.75 * 4.
    Normalise(wide, n + 1, a.exponent + 32, a.sign, r);
    return r;
}

BigFloat DivSmall(const BigFloat& a, std::uint32_t divisor) {
    const int n = a.limbs;
    BigFloat r = Empty(n);
    if (a.sign == 0) return r;
    std::uint32_t wide[kMaxLimbs + 2];
    std::uint64_t rest = 0;
    // Long division from the top; rest stays below the divisor, so each quotient digit fits 32
    // bits. The quotient starts with at most 32 zero bits, so two extra limbs still leave n full
    // ones. The divisor must not be 0.
    for (int i = 0; i < n + 2; ++i) {
        const std::uint64_t cur = (rest << 32) | (i < n ? a.mant[i] : 0u);
        wide[i] = static_cast<std::uint32_t>(cur / divisor);
        rest = cur % divisor;
    }
    Normalise(wide, n + 2, a.exponent, a.sign, r);
    return r;
}

BigFloat Negate(BigFloat a) {
    a.sign = -a.sign;
    return a;
}

BigFloat Add(const BigFloat& a, const BigFloat& b) {
    const int n = a.limbs;
    if (b.sign == 0) return a;
    if (a.sign == 0) {
        BigFloat r = b;
        r.limbs = n;
        for (int i = n; i < kMaxLimbs; ++i) r.mant[i] = 0;
        return r;
    }
    // Taking the smaller from the larger keeps the subtraction below from ending in a borrow, and
    // lets the result take the sign of big. Equal magnitudes of opposite sign cancel to zero
    // limbs, which Normalise makes the zero.
    const bool aLarger = NotSmaller(a, b);
    const BigFloat& big = aLarger ? a : b;
    const BigFloat& small = aLarger ? b : a;
    // wide[0] takes a carry, wide[1 .. n] the larger operand, two guard limbs.
    const int count = n + 3;
    std::uint32_t wide[kMaxLimbs + 3] = {}, other[kMaxLimbs + 3] = {};
    for (int i = 0; i < n; ++i) wide[i + 1] = i < big.limbs ? big.mant[i] : 0;
    const int shift = big.exponent - small.exponent;
    // An exponent gap of 40 gives limbShift 1 and bitShift 8: the first limb of small lands in
    // other[2], its low 8 bits in other[3]. Bits beyond the guard limbs are dropped.
    const int limbShift = shift / 32, bitShift = shift % 32;
    for (int i = 1; i < count; ++i) {
        const int at = i - 1 - limbShift;  // the limb of small that lands at i unshifted by bits
        const std::uint32_t hi = at >= 0 && at < small.limbs ? small.mant[at] : 0;
        const std::uint32_t lo = at - 1 >= 0 && at - 1 < small.limbs ? small.mant[at - 1] : 0;
        other[i] = bitShift == 0 ? hi : (hi >> bitShift) | (lo << (32 - bitShift));
    }
    if (a.sign == b.sign) {
        std::uint64_t carry = 0;
        for (int i = count - 1; i >= 0; --i) {
            const std::uint64_t t = static_cast<std::uint64_t>(wide[i]) + other[i] + carry;
            wide[i] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
    } else {
        std::int64_t borrow = 0;
        for (int i = count - 1; i >= 0; --i) {
            std::int64_t t = static_cast<std::int64_t>(wide[i]) - other[i] - borrow;
            borrow = t < 0 ? 1 : 0;
            if (t < 0) t += std::int64_t{1} << 32;
            wide[i] = static_cast<std::uint32_t>(t);
        }
    }
    BigFloat r = Empty(n);
    Normalise(wide, count, big.exponent + 32, big.sign, r);
    return r;
}

DoubleResult RoundToDouble(const BigFloat& a) {
    if (a.sign == 0) return 0.0;
    const double sign = a.sign < 0 ? -1.0 : 1.0;
    // The value is 1.f * 2^(exponent - 1); doubles keep 53 bits down to
    // 2^-1022 and fewer below.
    const int top = a.exponent - 1;
    if (top > 1023) return sign * std::numeric_limits<double>::infinity();
    const int precision = top >= -1022 ? 53 : 53 - (-1022 - top);
    if (precision < 0) return sign * 0.0;
    // The first `precision` bits, the next one and whether any later is set.
    const std::uint64_t head = (static_cast<std::uint64_t>(a.mant[0]) << 32) | a.mant[1];
    std::uint64_t kept = precision == 0 ? 0 : head >> (64 - precision);
    const std::uint64_t roundBit = (head >> (63 - precision)) & 1;
    bool sticky = precision < 63 && (head & ((std::uint64_t{1} << (63 - precision)) - 1)) != 0;
    for (int i = 2; i < a.limbs && !sticky; ++i) sticky = a.mant[i] != 0;
    if (roundBit && (sticky || (kept & 1))) ++kept;
    std::uint64_t bits;
    if (precision < 53) {
        bits = kept;  // subnormal (or the least normal after rounding up)
    } else {
        int biased = top + 1023;
        if (kept >> 53) {
            kept >>= 1;
            ++biased;
        }
        if (biased >= 2047) return sign * std::numeric_limits<double>::infinity();
        bits = (static_cast<std::uint64_t>(biased) << 52) | (kept & ((std::uint64_t{1} << 52) - 1));
    }
    return sign * FromBits(bits);
}

DoubleResult RoundIfDecided(const BigFloat& y, double error) {
    if (y.sign == 0) return 0.0;
    // A margin of 2^-e >= 4 * error: the truncation of the two sums below
    // (one unit in the last limb) stays inside it.
    const int e = BinaryExponent(error);  // error < 2^e
    BigFloat margin = y;
    margin.exponent += e + 2 < 0 ? e + 2 : 0;
    const double low = RoundToDouble(Add(y, Negate(margin)));
    const double high = RoundToDouble(Add(y, margin));
    if (Bits(low) != Bits(high)) return std::numeric_limits<double>::quiet_NaN();
    return low;
}

}  // namespace kestrova::maths
