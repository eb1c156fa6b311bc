#include "maths/slow_path.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "maths/bits.h"
#include "maths/constants.h"
#include "maths/multiprecision.h"

namespace kestrova::maths {
namespace {

constexpr int kFirstLimbs = 4;

// One unit in the last limb, relative: 2^(1 - 32 * limbs).
double Unit(int limbs) { return Pow2(1 - 32 * limbs); }

struct Reduced {
    BigFloat r;      // |x| - q * pi/2, |r| <= pi/4 (a little more)
    int quadrant;    // q mod 4
    double error;    // relative error bound of r
    bool ok;         // false when the window of 2/pi was too short
};

// |x| = m * 2^e with the bits of 2/pi from word w0 on: the words before
// contribute multiples of 4 to |x| * 2/pi, the words after less than
// 2^(53 - s) to its fraction, s being the number of fraction bits kept.
Reduced Reduce(double x, int limbs) {
    const std::uint64_t bits = Bits(x);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (biased ? std::uint64_t{1} << 52 : 0);
    const int e = (biased ? biased : 1) - 1075;
    const int w0 = e - 2 > 0 ? (e - 2) / 32 : 0;
    const int wanted = 32 * (limbs + 5);  // fraction bits
    int words = (wanted + e + 31) / 32 - w0;
    if (words < 1) words = 1;
    const int s = 32 * (w0 + words) - e;
    // product = m * (the words w0 ... w0 + words - 1 as one integer),
    // least significant limb first.
    std::uint32_t product[kMaxLimbs + 16] = {};
    const std::uint32_t mParts[2] = {static_cast<std::uint32_t>(m), static_cast<std::uint32_t>(m >> 32)};
    for (int p = 0; p < 2; ++p) {
        std::uint64_t carry = 0;
        for (int i = 0; i < words; ++i) {
            const std::uint32_t word = kTwoOverPiWords[w0 + words - 1 - i];
            const std::uint64_t t = static_cast<std::uint64_t>(word) * mParts[p] + product[i + p] + carry;
            product[i + p] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        for (int i = words + p; carry != 0; ++i) {
            const std::uint64_t t = static_cast<std::uint64_t>(product[i]) + carry;
            product[i] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
    }
    auto bit = [&](int i) { return (product[i / 32] >> (i % 32)) & 1u; };
    int quadrant = static_cast<int>(bit(s) | (bit(s + 1) << 1));
    // The fraction: the s bits below the point; from one half on, its
    // distance to 1 with the next quadrant.
    const int fractionLimbs = (s + 31) / 32;
    std::uint32_t fraction[kMaxLimbs + 16] = {};
    for (int i = 0; i < fractionLimbs; ++i) fraction[i] = product[i];
    if (s % 32) fraction[fractionLimbs - 1] &= (std::uint32_t{1} << (s % 32)) - 1;
    int sign = 1;
    if (bit(s - 1)) {
        sign = -1;
        quadrant = (quadrant + 1) & 3;
        // 2^s - F: the two's complement within s bits.
        std::uint64_t borrow = 0;
        for (int i = 0; i < fractionLimbs; ++i) {
            const std::uint64_t t = std::uint64_t{0} - fraction[i] - borrow;
            fraction[i] = static_cast<std::uint32_t>(t);
            borrow = (t >> 32) & 1;
        }
        if (s % 32) fraction[fractionLimbs - 1] &= (std::uint32_t{1} << (s % 32)) - 1;
    }
    Reduced out{};
    BigFloat f = BigFromInteger(fraction, fractionLimbs, -s, limbs);
    if (f.sign == 0) return out;  // |x| * 2/pi lies too close to an integer for this window
    // f >= 2^(f.exponent - 1), its absolute error below 2^(53 - s).
    const int lead = f.exponent - 1;  // f >= 2^lead
    const double fractionError = (53 - s - lead > 0 ? 2.0 : Pow2(53 - s - lead)) + Unit(limbs);
    const BigFloat piOver2 = BigFromWords(kPiOverEightWords, 36, 2, limbs);
    out.r = Mul(f, piOver2);
    out.r.sign = sign;
    out.quadrant = quadrant;
    out.error = fractionError + 2 * Unit(limbs);
    out.ok = true;
    return out;
}

// sin r (odd = true) or cos r for |r| <= pi/4 by their Taylor series; the
// error bound relative to the result, given r's relative error.
BigFloat Taylor(const BigFloat& r, bool odd, double rError, double& error) {
    const int limbs = r.limbs;
    const BigFloat r2 = Mul(r, r);
    BigFloat term = odd ? r : BigFromDouble(1.0, limbs);
    BigFloat sum = term;
    const int last = term.exponent - 32 * limbs - 4;
    int terms = 0;
    for (std::uint32_t n = odd ? 1 : 0; term.exponent > last; n += 2) {
        term = DivSmall(Negate(Mul(term, r2)), (n + 1) * (n + 2));
        sum = Add(sum, term);
        ++terms;
    }
    // Each term carries 4 units per step and 2 * rError; the sums one unit
    // each of at most 1.4 * |result|.
    error = 2 * rError + (terms + 8) * 8 * Unit(limbs);
    return sum;
}

DoubleResult SlowTrig(double x, bool isSin) {
    const double ax = Abs(x);
    for (int limbs = kFirstLimbs; limbs <= kMaxLimbs; limbs *= 2) {
        const Reduced red = Reduce(ax, limbs);
        if (!red.ok) continue;
        // cos(q pi/2 + r) = cos r, -sin r, -cos r, sin r; sin(a) = cos(a - pi/2).
        const int phase = (red.quadrant + (isSin ? 3 : 0)) & 3;
        double error;
        BigFloat y = Taylor(red.r, (phase & 1) != 0, red.error, error);
        if (phase == 1 || phase == 2) y = Negate(y);
        if (isSin && x < 0) y = Negate(y);
        const double result = RoundIfDecided(y, error);
        if (!std::isnan(result) || limbs == kMaxLimbs) return result;
    }
    return std::numeric_limits<double>::quiet_NaN();  // not reached
}

}  // namespace

DoubleResult SlowCos(double x) { return SlowTrig(x, false); }
DoubleResult SlowSin(double x) { return SlowTrig(x, true); }

DoubleResult SlowExp(double x) {
    // exp(x) = 2^k exp(r), r = x - k ln 2, |r| <= 0.35.
    const double kd = (x * 0x1.71547652b82fep0 + 0x1.8p52) - 0x1.8p52;  // to the nearest integer
    const int k = static_cast<int>(kd);
    const std::uint32_t magnitude = static_cast<std::uint32_t>(k < 0 ? -k : k);
    for (int limbs = kFirstLimbs; limbs <= kMaxLimbs; limbs *= 2) {
        BigFloat kLn2 = MulSmall(BigFromWords(kLn2Words, 36, 0, limbs), magnitude);
        if (k < 0) kLn2 = Negate(kLn2);
        const BigFloat r = Add(BigFromDouble(x, limbs), Negate(kLn2));
        // r's absolute error: ln 2's truncation and the product's (|k ln 2|
        // < 2^10 units each) and the difference's (2 units of 2^10).
        const double rError = Pow2(12) * Unit(limbs);
        BigFloat term = BigFromDouble(1.0, limbs);
        BigFloat sum = term;
        int terms = 0;
        for (std::uint32_t n = 1; term.sign != 0 && term.exponent > -32 * limbs - 4; ++n) {
            term = DivSmall(Mul(term, r), n);
            sum = Add(sum, term);
            ++terms;
        }
        sum.exponent += k;
        // exp(r) >= 0.7: an absolute error of r is a relative one of exp;
        // the terms add up to at most 1.42.
        const double error = 1.5 * rError + (terms + 8) * 8 * Unit(limbs);
        const double result = RoundIfDecided(sum, error);
        if (!std::isnan(result) || limbs == kMaxLimbs) return result;
    }
    return std::numeric_limits<double>::quiet_NaN();  // not reached
}

}  // namespace kestrova::maths
