// What the correctly rounded functions must give, from MPFR (Debian's
// libmpfr-dev): the exact value rounded to the nearest double, subnormals
// included; and the exact value itself, for error bounds.
#pragma once

#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace kestrova_test {

enum class Fn { Cos, Sin, Exp };

inline int Apply(Fn f, mpfr_t y, const mpfr_t x) {
    switch (f) {
        case Fn::Cos: return mpfr_cos(y, x, MPFR_RNDN);
        case Fn::Sin: return mpfr_sin(y, x, MPFR_RNDN);
        default: return mpfr_exp(y, x, MPFR_RNDN);
    }
}

// f(x) rounded to the nearest double.
inline double CorrectlyRounded(Fn f, double x) {
    // The exponent range of doubles, so that subnormal results round once.
    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);
    mpfr_t a, y;
    mpfr_init2(a, 53);
    mpfr_init2(y, 53);
    mpfr_set_d(a, x, MPFR_RNDN);
    const int ternary = Apply(f, y, a);
    mpfr_subnormalize(y, ternary, MPFR_RNDN);
    const double r = mpfr_get_d(y, MPFR_RNDN);
    mpfr_clear(a);
    mpfr_clear(y);
    mpfr_set_emin(mpfr_get_emin_min());
    mpfr_set_emax(mpfr_get_emax_max());
    return r;
}

// |approximation - f(x)| / |f(x)|, f(x) at 300 bits.
inline double RelativeError(Fn f, double x, double hi, double lo) {
    mpfr_t a, y, z;
    mpfr_inits2(300, a, y, z, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_d(a, x, MPFR_RNDN);
    Apply(f, y, a);
    mpfr_set_d(z, hi, MPFR_RNDN);
    mpfr_add_d(z, z, lo, MPFR_RNDN);
    mpfr_sub(z, z, y, MPFR_RNDN);
    mpfr_div(z, z, y, MPFR_RNDN);
    const double r = std::fabs(mpfr_get_d(z, MPFR_RNDU));
    mpfr_clears(a, y, z, static_cast<mpfr_ptr>(nullptr));
    return r;
}

inline bool SameDouble(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

// Runs body(i) for i < count on all cores; each thread frees MPFR's caches
// of its own before it ends.
inline void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& body) {
    const std::size_t threads = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> pool;
    for (std::size_t t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            for (std::size_t i = t; i < count; i += threads) body(i);
            mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE);
        });
    for (auto& th : pool) th.join();
}

}  // namespace kestrova_test
