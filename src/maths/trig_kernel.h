// The fast path of cos and sin for a group of lanes: a template over the
// lane type L (one double, or two vectors of one instruction set side by
// side), so that
// the batch forms perform exactly the scalar operations, lane by lane.
//
// |x| = k pi/2 + r: Cody-Waite reduction with pi/2 in three parts, r as a
// pair rh + rl; |r| = i/256 + t with |t| <= 1/512; the result is
// A cos t + B sin t with (A, B) = (cos(i/256), -sin(i/256)) or
// (sin(i/256), cos(i/256)) from the table and t's series in double-double
// where it matters. Error bounds (docs/numerics.md): r lies within
// 2^-105 + k 2^-120 of |x| - k pi/2, and yh + yl within kEvaluationError
// relatively of A cos t + B sin t; Ziv's test then decides the rounding or
// leaves the lane to the slow path.
//
// L provides: V (with +, -, * and construction from a double), kLanes,
// Load, Store, Gather (lane l from p[l][offset]), Abs, SignBit (the sign
// bit alone) and Xor: ScalarLanes and TwinLanes below.
#pragma once

#include <cstdint>

#include "maths/bits.h"
#include "maths/constants.h"
#include "maths/double_double.h"
#include "maths/slow_path.h"

namespace kestrova::maths::trig {
// Internal linkage: each instruction set's file compiles these for its
// instructions, and no copy of its may stand in for another file's.
namespace {

inline constexpr double kFastLimit = 0x1p20;  // |x| below: fast reduction (k < 2^20)
inline constexpr double kCosTiny = 0x1p-27;   // |x| below: cos x rounds to 1
inline constexpr double kSinTiny = 0x1p-26;   // |x| below: sin x rounds to x
inline constexpr double kEvaluationError = 0x1p-68;
inline constexpr double kShifter = 0x1.8p52;  // v + kShifter - kShifter: v rounded to an integer

// The table with the splits of its high parts: cos high, cos low, sin
// high, sin low, cos high's split, sin high's split.
struct TableRow {
    double v[8];
};
constexpr auto kTable = [] {
    struct {
        TableRow rows[203];
    } t{};
    for (int i = 0; i < 203; ++i) {
        for (int j = 0; j < 4; ++j) t.rows[i].v[j] = kCosSinTable[i][j];
        Split(kCosSinTable[i][0], t.rows[i].v[4], t.rows[i].v[5]);
        Split(kCosSinTable[i][2], t.rows[i].v[6], t.rows[i].v[7]);
    }
    return t;
}();

// yh + yl = A cos t + B sin t, t = th + tl, |th| <= 1/512 + 2^-60,
// |tl| <= 2^-53 |th| or 2^-54; |A| >= 2 |B sin t| unless A == 0. a and b
// hold the high part, the low part and the high part's split.
template <class V>
inline void Evaluate(V th, V tl, const V (&a)[4], const V (&b)[4], V& yh, V& yl) {
    const V ah = a[0], al = a[1], bh = b[0], bl = b[1];
    V tth, ttl, p, pe;
    Split(th, tth, ttl);
    TwoProductOfSplits(th, tth, ttl, th, tth, ttl, p, pe);
    const V pl = pe + V(2.0) * th * tl;  // t^2 = p + pl, but for tl^2
    // sin t = th + sl
    const V sl = tl + (th * p * (V(-0x1.5555555555555p-3) +
                                 p * (V(0x1.1111111111111p-7) + p * V(-0x1.a01a01a01a01ap-13))) -
                       V(0.5) * p * tl);
    // cos t - 1 = m + cc
    const V m = V(-0.5) * p;
    const V cc = V(-0.5) * pl + p * p * (V(0x1.5555555555555p-5) + p * V(-0x1.6c16c16c16c17p-10));
    V mh, ml, am, ae, bt, be, z, ze, e;
    Split(m, mh, ml);
    TwoProductOfSplits(ah, a[2], a[3], m, mh, ml, am, ae);
    TwoProductOfSplits(bh, b[2], b[3], th, tth, ttl, bt, be);
    TwoSum(am, bt, z, ze);
    FastTwoSum(ah, z, yh, e);
    yl = e + (ze + (al + ((ae + be) + (bh * sl + (bl * th + (ah * cc + al * m))))));
}

// cos x[l] (or sin x[l]) as signs[l] * (yh + yl) within error[l], for
// kCosTiny (kSinTiny) <= |x[l]| < kFastLimit; signs holds the sign bits.
template <class L>
inline void Approximate(const double* x, bool isSin, typename L::V& yh, typename L::V& yl, typename L::V& error,
                        typename L::V& signs) {
    using V = typename L::V;
    constexpr int n = L::kLanes;
    const V ax = L::Abs(L::Load(x));
    // r = |x| - k pi/2 = rh + rl; the products with the first two parts are exact.
    const V kShifted = ax * V(kTwoOverPi) + V(kShifter);
    const V k = kShifted - V(kShifter);
    V s1, e1, s2, e2, rh, rl;
    TwoSum(ax, -(k * V(kPiOver2Part1)), s1, e1);
    TwoSum(s1, -(k * V(kPiOver2Part2)), s2, e2);
    TwoSum(s2, (e1 + e2) - k * V(kPiOver2Part3), rh, rl);
    const V reductionError = V(0x1p-105) + k * V(0x1p-120);
    // From here on r >= 0: cos is even, sin odd.
    const V rSign = L::SignBit(rh);
    rh = L::Xor(rh, rSign);
    rl = L::Xor(rl, rSign);
    const V iShifted = rh * V(256.0) + V(kShifter);
    const V th = rh - (iShifted - V(kShifter)) * V(0x1p-8);  // exact
    // Per lane: cos(k pi/2 + r) = cos r, -sin r, -cos r, sin r by the phase
    // k mod 4; sin(a) = cos(a - pi/2). The table entry's A and B (B's sign
    // to be flipped by the xor with *flip) and the result's sign (*sign).
    static constexpr double kSignBits[2] = {0.0, -0.0};
    double ks[n], is[n], rs[n];
    L::Store(ks, kShifted);
    L::Store(is, iShifted);
    L::Store(rs, rSign);
    const double* pa[n];
    const double* pb[n];
    const double* flip[n];
    const double* sign[n];
    for (int l = 0; l < n; ++l) {
        const unsigned phase = static_cast<unsigned>(Bits(ks[l]) + (isSin ? 3 : 0)) & 3;
        const unsigned odd = phase & 1;
        const double* row = kTable.rows[Bits(is[l]) & 0xFF].v;
        pa[l] = row + 2 * odd;
        pb[l] = row + 2 - 2 * odd;
        flip[l] = &kSignBits[1 - odd];
        const unsigned negative = (((phase + 1) >> 1) & 1) ^ (odd & static_cast<unsigned>(Bits(rs[l]) >> 63)) ^
                                  static_cast<unsigned>(isSin && x[l] < 0);
        sign[l] = &kSignBits[negative];
    }
    const V flipB = L::Gather(flip, 0);
    const V av[4] = {L::Gather(pa, 0), L::Gather(pa, 1), L::Gather(pa, 4), L::Gather(pa, 5)};
    const V bv[4] = {L::Xor(L::Gather(pb, 0), flipB), L::Xor(L::Gather(pb, 1), flipB),
                     L::Xor(L::Gather(pb, 4), flipB), L::Xor(L::Gather(pb, 5), flipB)};
    Evaluate(th, rl, av, bv, yh, yl);
    error = reductionError + L::Abs(yh) * V(kEvaluationError * (1.0 + 0x1p-10));
    signs = L::Gather(sign, 0);
}

// y[l] := cos x[l] (or sin x[l]) with decided[l] true, or decided[l] false
// where the rounding test fails; the range as for Approximate.
template <class L>
inline void FastLanes(const double* x, bool isSin, double* y, bool* decided) {
    using V = typename L::V;
    constexpr int n = L::kLanes;
    V yh, yl, error, signs;
    Approximate<L>(x, isSin, yh, yl, error, signs);
    double low[n], high[n];
    L::Store(low, L::Xor(yh + (yl - error), signs));
    L::Store(high, L::Xor(yh + (yl + error), signs));
    for (int l = 0; l < n; ++l) {
        decided[l] = low[l] == high[l];
        y[l] = low[l];
    }
}

// One double as a lane group.
struct ScalarLanes {
    using V = double;
    static constexpr int kLanes = 1;
    static V Load(const double* p) { return *p; }
    static void Store(double* p, V v) { *p = v; }
    static V Gather(const double* const (&p)[1], int offset) { return p[0][offset]; }
    static V Abs(V v) { return FromBits(Bits(v) & ~(std::uint64_t{1} << 63)); }
    static V SignBit(V v) { return FromBits(Bits(v) & (std::uint64_t{1} << 63)); }
    static V Xor(V a, V b) { return FromBits(Bits(a) ^ Bits(b)); }
};

// Two vectors side by side, R one of the instruction sets of
// maths/simd_*.h: lanes whose long chains of dependent operations overlap.
template <class R>
struct TwinLanes {
    using Reg = typename R::Vec;
    static constexpr int kWidth = R::kLanes;
    static constexpr int kLanes = 2 * kWidth;
    struct V {
        Reg a, b;
        V() : a(R::Zero()), b(a) {}
        V(Reg x, Reg y) : a(x), b(y) {}
        explicit V(double d) : a(R::Set(d)), b(a) {}
        friend V operator+(V x, V y) { return {R::Add(x.a, y.a), R::Add(x.b, y.b)}; }
        friend V operator-(V x, V y) { return {R::Sub(x.a, y.a), R::Sub(x.b, y.b)}; }
        friend V operator*(V x, V y) { return {R::Mul(x.a, y.a), R::Mul(x.b, y.b)}; }
        V operator-() const { return Xor(*this, V(-0.0)); }
    };
    static V Load(const double* p) { return {R::Load(p), R::Load(p + kWidth)}; }
    static void Store(double* p, V x) {
        R::Store(p, x.a);
        R::Store(p + kWidth, x.b);
    }
    // Built in registers from the loads: no store to reload.
    static V Gather(const double* const (&p)[kLanes], int offset) {
        return {R::Gather(p, offset), R::Gather(p + kWidth, offset)};
    }
    static V Abs(V x) { return {R::AndNot(R::Set(-0.0), x.a), R::AndNot(R::Set(-0.0), x.b)}; }
    static V SignBit(V x) { return {R::And(R::Set(-0.0), x.a), R::And(R::Set(-0.0), x.b)}; }
    static V Xor(V x, V y) { return {R::Xor(x.a, y.a), R::Xor(x.b, y.b)}; }
};

// values[i] := cos values[i], L::kLanes at a time; cosOne for the lanes
// outside the fast path's range and the rest.
template <class L, class CosOne>
inline void CosBlocks(double* values, int count, CosOne cosOne) {
    constexpr int n = L::kLanes;
    int i = 0;
    for (; i + n <= count; i += n) {
        bool fast = true;
        for (int l = 0; l < n; ++l) {
            const double a = ScalarLanes::Abs(values[i + l]);
            fast = fast & (a >= kCosTiny) & (a < kFastLimit);  // false for NaN
        }
        if (!fast) {
            for (int l = 0; l < n; ++l) values[i + l] = cosOne(values[i + l]);
            continue;
        }
        double y[n];
        bool decided[n];
        FastLanes<L>(values + i, false, y, decided);
        for (int l = 0; l < n; ++l) values[i + l] = decided[l] ? y[l] : static_cast<double>(SlowCos(values[i + l]));
    }
    for (; i < count; ++i) values[i] = cosOne(values[i]);
}

}  // namespace
}  // namespace kestrova::maths::trig
