// The fast path of cos and sin, as templates over the arithmetic type V
// (double, or a vector of doubles with the same operators): the batch form
// performs exactly the scalar operations, lane by lane.
//
// |x| = k pi/2 + r: Cody-Waite reduction with pi/2 in three parts, r as a
// pair rh + rl; |r| = i/256 + t with |t| <= 1/512; the result is
// A cos t + B sin t with A, B = cos(i/256), -sin(i/256) or sin(i/256),
// cos(i/256) from the table, t's series in double-double where it matters.
// Error bounds (docs/numerics.md): r within kReductionError(k) absolutely,
// the pair yh + yl within kEvaluationError relatively of A cos t + B sin t.
#pragma once

#include "maths/constants.h"
#include "maths/double_double.h"

namespace kestrova::maths::trig {

inline constexpr double kFastLimit = 0x1p20;      // |x| below: fast reduction
inline constexpr double kCosTiny = 0x1p-27;       // |x| below: cos x rounds to 1
inline constexpr double kSinTiny = 0x1p-26;       // |x| below: sin x rounds to x
inline constexpr double kEvaluationError = 0x1p-68;
inline constexpr double kShifter = 0x1.8p52;      // x + kShifter - kShifter: x rounded to an integer

// Absolute error bound of r for the multiple k of pi/2 (k < 2^20).
template <class V>
inline V ReductionError(V k) {
    return V(0x1p-105) + k * V(0x1p-120);
}

// r = ax - k pi/2 as rh + rl, with k = kShifted - kShifter.
template <class V>
inline void Reduce(V ax, V& kShifted, V& k, V& rh, V& rl) {
    kShifted = ax * V(kTwoOverPi) + V(kShifter);
    k = kShifted - V(kShifter);
    V s1, e1, s2, e2;
    TwoSum(ax, -(k * V(kPiOver2Part1)), s1, e1);  // the products are exact
    TwoSum(s1, -(k * V(kPiOver2Part2)), s2, e2);
    const V tail = (e1 + e2) - k * V(kPiOver2Part3);
    TwoSum(s2, tail, rh, rl);
}

// A cos t + B sin t as yh + yl, t = th + tl, |th| <= 1/512 + 2^-60,
// |tl| <= 2^-53 |th| or 2^-54, |A| >= |B| / 2 unless A == 0.
template <class V>
inline void Evaluate(V th, V tl, V ah, V al, V bh, V bl, V& yh, V& yl) {
    V p, pe;
    TwoProduct(th, th, p, pe);
    const V pl = pe + V(2.0) * th * tl;  // t^2 = p + pl, but for tl^2
    // sin t = th + sl
    const V sl = tl + (th * p * (V(-0x1.5555555555555p-3) + p * (V(0x1.1111111111111p-7) +
                                                                  p * V(-0x1.a01a01a01a01ap-13))) -
                       V(0.5) * p * tl);
    // cos t - 1 = m + cc
    const V m = V(-0.5) * p;
    const V cc = V(-0.5) * pl + p * p * (V(0x1.5555555555555p-5) + p * V(-0x1.6c16c16c16c17p-10));
    V a, ae, b, be, z, ze, e;
    TwoProduct(ah, m, a, ae);
    TwoProduct(bh, th, b, be);
    TwoSum(a, b, z, ze);
    FastTwoSum(ah, z, yh, e);
    yl = e + (ze + (al + ((ae + be) + (bh * sl + (bl * th + (ah * cc + al * m))))));
}

// The error bound of yh + yl given r's.
template <class V>
inline V TotalError(V yhMagnitude, V reductionError) {
    return reductionError + yhMagnitude * V(kEvaluationError * (1.0 + 0x1p-10));
}

}  // namespace kestrova::maths::trig
