// cos, sin and exp against MPFR: edge arguments, random doubles, and every
// cosine argument of the tables for a sample of lengths. The long run takes
// every length 2 ... 750 (about 140 million cosines; docs/numerics.md):
//   KESTROVA_ALL_LENGTHS=1 build/tests/maths/kestrova_maths_rounding_tests --gtest_filter='*Table*'
#include <gtest/gtest.h>

#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "maths/maths.h"
#include "mpfr_reference.h"
#include "series/spectral/direct.h"

namespace {

using namespace kestrova_test;
using kestrova::maths::Cos;
using kestrova::maths::Exp;
using kestrova::maths::Sin;

double Ours(Fn f, double x) { return f == Fn::Cos ? Cos(x) : f == Fn::Sin ? Sin(x) : Exp(x); }

const char* Name(Fn f) { return f == Fn::Cos ? "cos" : f == Fn::Sin ? "sin" : "exp"; }

// The arguments whose result is not MPFR's, the first few reported.
long Misses(Fn f, const std::vector<double>& xs) {
    std::atomic<long> misses{0};
    ParallelFor(xs.size(), [&](std::size_t i) {
        const double x = xs[i], want = CorrectlyRounded(f, x), got = Ours(f, x);
        if (!SameDouble(got, want) && misses++ < 5)
            ADD_FAILURE() << Name(f) << std::hexfloat << "(" << x << ") = " << got << ", not " << want;
    });
    return misses;
}

double Next(double x, int steps) {
    for (; steps > 0; --steps) x = std::nextafter(x, INFINITY);
    for (; steps < 0; ++steps) x = std::nextafter(x, -INFINITY);
    return x;
}

TEST(CorrectRounding, EdgeArguments) {
    std::vector<double> xs = {DBL_TRUE_MIN, 2 * DBL_TRUE_MIN, 0x1p-1060, DBL_MIN - DBL_TRUE_MIN, DBL_MIN,
                              0x1p-30, DBL_MAX, 0x1p1023, 1e22, 1e300, 0x1.6ac5b262ca1ffp+849};
    // The thresholds of the small-argument shortcuts and of the fast
    // ranges, a few doubles either side.
    for (double t : {0x1p-54, 0x1p-53, 0x1p-27, 0x1p-26, 0x1p20, 707.0, 709.0, 710.0, 746.0})
        for (int s = -3; s <= 3; ++s) xs.push_back(Next(t, s));
    // Near multiples of pi/2: the nearest doubles to k pi/2 and their
    // neighbours, where the reduction cancels most.
    for (double k : {1.0, 2.0, 3.0, 4.0, 7.0, 10.0, 100.0, 1000.0, 1024.0, 65536.0, 666666.0, 1e6, 1e9, 1e15})
        for (int s = -4; s <= 4; ++s) xs.push_back(Next(k * 1.5707963267948966, s));
    // exp near overflow and underflow: the largest finite result, the least
    // normal, the least subnormal, the last not rounding to zero.
    for (double t : {0x1.62e42fefa39efp+9, -0x1.6232bdd7abcd2p+9, -0x1.74385446d71c3p+9, -0x1.74910d52d3051p+9})
        for (int s = -3; s <= 3; ++s) xs.push_back(Next(t, s));
    const std::size_t positive = xs.size();
    for (std::size_t i = 0; i < positive; ++i) xs.push_back(-xs[i]);
    for (Fn f : {Fn::Cos, Fn::Sin, Fn::Exp}) EXPECT_EQ(Misses(f, xs), 0) << Name(f);
}

TEST(CorrectRounding, RandomDoubles) {
    std::mt19937_64 rng(17);
    std::vector<double> anyBits, trig, expRange, nearHalfPi;
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t bits = rng();
        double x;
        std::memcpy(&x, &bits, sizeof x);
        if (!std::isnan(x)) anyBits.push_back(x);
        trig.push_back(std::uniform_real_distribution<double>(-2400.0, 2400.0)(rng));
        trig.push_back(std::ldexp(std::uniform_real_distribution<double>(-1.0, 1.0)(rng), static_cast<int>(rng() % 60) - 30));
        expRange.push_back(std::uniform_real_distribution<double>(-746.0, 710.0)(rng));
        expRange.push_back(std::uniform_real_distribution<double>(-40.0, 40.0)(rng));
        const double k = static_cast<double>(rng() % (1u << 21));
        nearHalfPi.push_back(Next(k * 1.5707963267948966, static_cast<int>(rng() % 2001) - 1000));
    }
    for (Fn f : {Fn::Cos, Fn::Sin, Fn::Exp}) EXPECT_EQ(Misses(f, anyBits), 0) << Name(f) << " of any bits";
    for (Fn f : {Fn::Cos, Fn::Sin}) {
        EXPECT_EQ(Misses(f, trig), 0) << Name(f);
        EXPECT_EQ(Misses(f, nearHalfPi), 0) << Name(f) << " near multiples of pi/2";
    }
    EXPECT_EQ(Misses(Fn::Exp, expRange), 0);
}

// Every argument ((2j + 1) a) k of the table of n, j, k < n, both as Cos and
// as the batch the tables are built with.
long TableMisses(int n) {
    const kestrova::DctFactors f(n);
    std::vector<double> args;
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j) args.push_back(f.Argument(j, k));
    std::vector<double> batch = args;
    kestrova::maths::CosInPlace(batch.data(), static_cast<int>(batch.size()));
    std::atomic<long> misses{0};
    ParallelFor(args.size(), [&](std::size_t i) {
        const double want = CorrectlyRounded(Fn::Cos, args[i]);
        if ((!SameDouble(Cos(args[i]), want) || !SameDouble(batch[i], want)) && misses++ < 5)
            ADD_FAILURE() << "n " << n << ": cos" << std::hexfloat << "(" << args[i] << ") should be " << want;
    });
    return misses;
}

TEST(CorrectRounding, EveryTableArgumentOfSampledLengths) {
    std::vector<int> lengths = {2, 3, 10, 11, 37, 64, 100, 127, 333, 512, 749, 750};
    if (std::getenv("KESTROVA_ALL_LENGTHS")) {
        lengths.clear();
        for (int n = 2; n <= 750; ++n) lengths.push_back(n);
    }
    for (int n : lengths) ASSERT_EQ(TableMisses(n), 0) << n;
}

}  // namespace
