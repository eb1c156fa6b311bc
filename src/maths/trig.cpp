// cos and sin: special values, the fast path (trig_kernel.h) with Ziv's
// rounding test, the slow path for what the test leaves open.
#include <cmath>
#include <cstdint>
#include <cstring>

#include <emmintrin.h>

#include "maths/maths.h"
#include "maths/slow_path.h"
#include "maths/trig_kernel.h"

namespace kestrova::maths {
namespace {

using namespace trig;

std::uint64_t Bits(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// What the fast path needs of the table for one lane: the entry's A and B,
// t's high part, the sign the result takes.
struct Lane {
    double ah, al, bh, bl, th, tl, sign;
};

// k's quadrant (from the shifted k's low bits) and r = rh + rl give the
// entry; phase picks cos(q pi/2 + r) = cos r, -sin r, -cos r, sin r.
Lane Select(double kShifted, double rh, double rl, bool isSin, bool negativeX) {
    const int quadrant = static_cast<int>(Bits(kShifted) & 3);
    const int phase = (quadrant + (isSin ? 3 : 0)) & 3;
    const bool odd = (phase & 1) != 0;
    double sign = (phase == 1 || phase == 2) != (isSin && negativeX) ? -1.0 : 1.0;
    if (rh < 0) {
        rh = -rh;
        rl = -rl;
        if (odd) sign = -sign;
    }
    const double iShifted = rh * 256.0 + kShifter;
    const double id = iShifted - kShifter;
    const CosSinEntry& c = kCosSinTable[Bits(iShifted) & 0xFF];
    const double th = rh - id * 0x1p-8;  // exact
    if (odd) return {c.sinHi, c.sinLo, c.cosHi, c.cosLo, th, rl, sign};  // sin(i/256 + t)
    return {c.cosHi, c.cosLo, -c.sinHi, -c.sinLo, th, rl, sign};          // cos(i/256 + t)
}

// The fast path's result, or NaN when its rounding test fails.
double Fast(double x, bool isSin) {
    const double ax = std::fabs(x);
    double kShifted, k, rh, rl;
    Reduce(ax, kShifted, k, rh, rl);
    const Lane lane = Select(kShifted, rh, rl, isSin, x < 0);
    double yh, yl;
    Evaluate(lane.th, lane.tl, lane.ah, lane.al, lane.bh, lane.bl, yh, yl);
    const double error = TotalError(std::fabs(yh), ReductionError(k));
    const double low = yh + (yl - error), high = yh + (yl + error);
    if (low != high) return std::numeric_limits<double>::quiet_NaN();
    return lane.sign * low;
}

double Trig(double x, bool isSin) {
    const double ax = std::fabs(x);
    if (!(ax < kFastLimit)) {
        if (std::isnan(x) || std::isinf(x)) return x - x;  // NaN
        return isSin ? SlowSin(x) : SlowCos(x);
    }
    if (ax < (isSin ? kSinTiny : kCosTiny)) return isSin ? x : 1.0;
    const double y = Fast(x, isSin);
    if (!std::isnan(y)) return y;
    return isSin ? SlowSin(x) : SlowCos(x);
}

// Two lanes of SSE2 doubles with the scalar operators.
struct Pair {
    __m128d v;
    Pair() : v(_mm_setzero_pd()) {}
    Pair(__m128d value) : v(value) {}
    explicit Pair(double d) : v(_mm_set1_pd(d)) {}
    friend Pair operator+(Pair a, Pair b) { return _mm_add_pd(a.v, b.v); }
    friend Pair operator-(Pair a, Pair b) { return _mm_sub_pd(a.v, b.v); }
    friend Pair operator*(Pair a, Pair b) { return _mm_mul_pd(a.v, b.v); }
    Pair operator-() const { return _mm_xor_pd(v, _mm_set1_pd(-0.0)); }
};

// Two cosines at once where both lie in the fast path's range and pass the
// rounding test; each other lane goes the scalar way.
void CosTwo(double* values) {
    const double x0 = values[0], x1 = values[1];
    const double a0 = std::fabs(x0), a1 = std::fabs(x1);
    if (!(a0 < kFastLimit && a0 >= kCosTiny && a1 < kFastLimit && a1 >= kCosTiny)) {
        values[0] = Trig(x0, false);
        values[1] = Trig(x1, false);
        return;
    }
    Pair kShifted, k, rh, rl;
    Reduce(Pair(_mm_set_pd(a1, a0)), kShifted, k, rh, rl);
    alignas(16) double ks[2], rhs[2], rls[2];
    _mm_store_pd(ks, kShifted.v);
    _mm_store_pd(rhs, rh.v);
    _mm_store_pd(rls, rl.v);
    const Lane l0 = Select(ks[0], rhs[0], rls[0], false, false);
    const Lane l1 = Select(ks[1], rhs[1], rls[1], false, false);
    Pair yh, yl;
    Evaluate(Pair(_mm_set_pd(l1.th, l0.th)), Pair(_mm_set_pd(l1.tl, l0.tl)), Pair(_mm_set_pd(l1.ah, l0.ah)),
             Pair(_mm_set_pd(l1.al, l0.al)), Pair(_mm_set_pd(l1.bh, l0.bh)), Pair(_mm_set_pd(l1.bl, l0.bl)), yh,
             yl);
    const Pair magnitude = _mm_andnot_pd(_mm_set1_pd(-0.0), yh.v);
    const Pair error = TotalError(magnitude, ReductionError(k));
    alignas(16) double low[2], high[2];
    _mm_store_pd(low, (yh + (yl - error)).v);
    _mm_store_pd(high, (yh + (yl + error)).v);
    values[0] = low[0] == high[0] ? l0.sign * low[0] : SlowCos(x0);
    values[1] = low[1] == high[1] ? l1.sign * low[1] : SlowCos(x1);
}

}  // namespace

double Cos(double x) { return Trig(x, false); }
double Sin(double x) { return Trig(x, true); }

void CosInPlace(double* values, int count) {
    int i = 0;
    for (; i + 2 <= count; i += 2) CosTwo(values + i);
    if (i < count) values[i] = Cos(values[i]);
}

}  // namespace kestrova::maths
