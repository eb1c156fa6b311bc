// Error-free transformations of IEEE doubles (round to nearest, no FMA):
// each returns a rounded result and its exact error, so that pairs of
// doubles carry about 106 bits. Templates, so that the batch paths run the
// very operations of the scalar ones on vectors of doubles.
#pragma once

namespace kestrova::maths {

// s + e == a + b exactly.
template <class V>
inline void TwoSum(V a, V b, V& s, V& e) {
    s = a + b;
    const V bPart = s - a;
    e = (a - (s - bPart)) + (b - bPart);
}

// s + e == a + b exactly, provided a == 0 or |a| >= |b|.
template <class V>
inline void FastTwoSum(V a, V b, V& s, V& e) {
    s = a + b;
    e = b - (s - a);
}

// a == hi + lo with hi and lo of at most 26 significant bits (|a| < 2^995).
template <class V>
constexpr void Split(V a, V& hi, V& lo) {
    const V c = a * V(134217729.0);  // 2^27 + 1
    hi = c - (c - a);
    lo = a - hi;
}

// p + e == a * b exactly (Dekker), barring underflow, from the splits of a
// and b.
template <class V>
inline void TwoProductOfSplits(V a, V ah, V al, V b, V bh, V bl, V& p, V& e) {
    p = a * b;
    e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}

template <class V>
inline void TwoProduct(V a, V b, V& p, V& e) {
    V ah, al, bh, bl;
    Split(a, ah, al);
    Split(b, bh, bl);
    TwoProductOfSplits(a, ah, al, b, bh, bl, p, e);
}

}  // namespace kestrova::maths
