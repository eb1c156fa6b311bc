// The correctly rounded functions on every platform (natively and in the
// Windows builds under wine): special values, results MPFR gives for
// arguments that exercise every path, and the batch forms against the
// scalar one.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "maths/maths.h"
#include "maths/simd_level.h"
#include "maths/trig_batch.h"
#include "series/spectral/direct.h"
#include "test_support.h"

namespace {

using kestrova::maths::Cos;
using kestrova::maths::Exp;
using kestrova::maths::Sin;
using kestrova_test::SameBits;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

enum Function { kCos, kSin, kExp };

double Evaluate(Function f, double x) { return f == kCos ? Cos(x) : f == kSin ? Sin(x) : Exp(x); }

TEST(Maths, SpecialValuesAreExact) {
    struct Case {
        Function f;
        double x, expected;  // NaN: any NaN
    } const cases[] = {
        {kCos, 0.0, 1.0},   {kCos, -0.0, 1.0},   {kCos, kInf, kNaN},  {kCos, -kInf, kNaN}, {kCos, kNaN, kNaN},
        {kSin, 0.0, 0.0},   {kSin, -0.0, -0.0},  {kSin, kInf, kNaN},  {kSin, -kInf, kNaN}, {kSin, kNaN, kNaN},
        {kExp, 0.0, 1.0},   {kExp, -0.0, 1.0},   {kExp, kInf, kInf},  {kExp, -kInf, 0.0},  {kExp, kNaN, kNaN},
        {kExp, 710.0, kInf}, {kExp, 1e308, kInf}, {kExp, -746.0, 0.0}, {kExp, -1e308, 0.0},
    };
    for (const auto& c : cases) {
        const double got = Evaluate(c.f, c.x);
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(got)) << c.f << " " << c.x;
        else
            EXPECT_TRUE(SameBits(got, c.expected)) << c.f << " " << c.x << ": " << got;
    }
}

// The nearest doubles as MPFR gives them (tests/maths/rounding_test.cpp
// checks every path against it natively): the slow paths, the ends of every
// range, where the runtimes' functions miss.
TEST(Maths, ResultsAreTheCorrectlyRoundedOnes) {
    struct Case {
        Function f;
        double x, expected;
    } const cases[] = {
        {kCos, 0x1.4a21913cd5772p+7, -0x1.0d719cbc4479bp-3},    // slow path, table of 750
        {kCos, 0x1.f193f88493eefp+6, 0x1.302baadf60757p-2},     // slow path, table of 750
        {kSin, 0x1.030f3f39c567ep+4, -0x1.dbd1cfe1628c3p-2},    // slow path
        {kSin, 0x1.95b976e36cb67p+5, 0x1.bd799f951557p-2},      // slow path
        {kExp, 0x1.a079c9a784cc8p+3, 0x1.b683ef2c62ccp+18},     // slow path
        {kExp, -0x1.1b912334d055p+5, 0x1.d16e38d82d4e5p-52},    // slow path
        {kCos, 0x1.cb7e58004bec4p+0, -0x1.c7201dd6009e7p-3},    // glibc misses it, table of 750
        {kCos, 0x1.41f79878e3a65p+1, -0x1.9ed8997dc2313p-1},    // glibc misses it, table of 750
        {kExp, -0x1.3f0a7e3679943p+5, 0x1.61657a75f249bp-58},   // glibc misses it
        {kCos, 0x1.6ac5b262ca1ffp+849, -0x1.14ae72e6ba22fp-61}, // the double nearest a multiple of pi/2
        {kSin, 0x1.6ac5b262ca1ffp+849, 0x1p+0},
        {kCos, 0x1.0f0cf064dd592p+73, 0x1.0be2cef01c8f4p-1},    // 1e22
        {kSin, 0x1.0f0cf064dd592p+73, -0x1.b453ab76bf397p-1},
        {kCos, 0x1.fffffffffffffp+1023, -0x1.fffe62ecfab75p-1}, // the largest double
        {kCos, 0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54},    // nearest pi/2
        {kSin, 0x1.921fb54442d18p+0, 0x1p+0},
        {kCos, 0x1.921fb54442d18p+1, -0x1p+0},                  // nearest pi
        {kSin, 0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53},
        {kSin, 0x1p-26, 0x1p-26},                               // the small-argument thresholds
        {kSin, 0x1.0000000000001p-26, 0x1.0000000000001p-26},
        {kCos, 0x1p-27, 0x1p+0},
        {kSin, 0x1p-1074, 0x1p-1074},                           // the least subnormal
        {kCos, 0x1p-1074, 0x1p+0},
        {kExp, 0x1p-1074, 0x1p+0},
        {kCos, 0x1p+20, 0x1.e33ada92fe2aep-1},                  // the end of the fast reduction
        {kSin, 0x1.fffffffffffffp+19, 0x1.526ccb2de52a8p-2},
        {kExp, 0x1p-54, 0x1p+0},                                // exp's small-argument threshold
        {kExp, -0x1p-54, 0x1p+0},
        {kExp, 0x1p-53, 0x1.0000000000001p+0},
        {kExp, 0x1p+0, 0x1.5bf0a8b145769p+1},
        {kExp, 0x1.62cp+9, 0x1.81e9b4b52d0c9p+1023},            // beyond the fast range
        {kExp, 0x1.62e42fefa39efp+9, 0x1.fffffffffff2ap+1023},  // the largest finite result
        {kExp, 0x1.62e42fefa39fp+9, kInf},                      // the least overflowing argument
        {kExp, -0x1.61cp+9, 0x1.39b42358bdf31p-1021},
        {kExp, -0x1.6232bdd7abcd2p+9, 0x1.000000000007cp-1022}, // the least normal result
        {kExp, -0x1.72p+9, 0x0.0000000000055p-1022},            // subnormal results
        {kExp, -0x1.74385446d71c3p+9, 0x0.0000000000001p-1022},
        {kExp, -0x1.74910d52d3051p+9, 0x0.0000000000001p-1022}, // the last that does not round to 0
        {kExp, -0x1.74910d52d3052p+9, 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(SameBits(Evaluate(c.f, c.x), c.expected)) << c.f << " " << std::hexfloat << c.x;
        // cos is even, sin odd
        if (c.f == kCos) {
            EXPECT_TRUE(SameBits(Cos(-c.x), c.expected)) << std::hexfloat << c.x;
        } else if (c.f == kSin) {
            EXPECT_TRUE(SameBits(Sin(-c.x), -c.expected)) << std::hexfloat << c.x;
        }
    }
}

// The batch forms give the scalar bits for every count, whatever lies
// outside the fast path among the values.
TEST(Maths, BatchCosinesAreTheScalarOnes) {
    std::vector<double> values;
    const kestrova::DctFactors f(750);
    for (int k = 0; k < 750; k += 7)
        for (int j = 0; j < 750; ++j) values.push_back(f.Argument(j, k));
    const double odd[] = {kNaN, kInf, -kInf, 0.0, -0.0, 0x1p-30, 1e300, -3.0, 0x1p20, 0x1.4a21913cd5772p+7};
    for (std::size_t i = 0; i < std::size(odd); ++i) values[37 * i + 5] = odd[i];
    std::vector<void (*)(double*, int)> forms = {kestrova::maths::CosInPlaceSse2, kestrova::maths::CosInPlace};
    if (kestrova::SimdLevelRuns(kestrova::SimdLevel::kAvx2)) forms.push_back(kestrova::maths::CosInPlaceAvx2);
    if (kestrova::SimdLevelRuns(kestrova::SimdLevel::kAvx512)) forms.push_back(kestrova::maths::CosInPlaceAvx512);
    for (auto form : forms)
        for (int count : {0, 1, 2, 3, 7, 8, 9, 17, static_cast<int>(values.size())}) {
            std::vector<double> got(values.begin(), values.begin() + count);
            form(got.data(), count);
            for (int i = 0; i < count; ++i) {
                const double want = Cos(values[static_cast<std::size_t>(i)]);
                ASSERT_TRUE(SameBits(got[static_cast<std::size_t>(i)], want) ||
                            (std::isnan(want) && std::isnan(got[static_cast<std::size_t>(i)])))
                    << count << " " << i << " " << std::hexfloat << values[static_cast<std::size_t>(i)];
            }
        }
}

}  // namespace

// KESTROVA_SIMD names a level in any case; the library never goes above
// what the processor runs, and ignores what it does not know.
TEST(SimdLevels, TheEnvironmentsLevelIsLoweredToTheBest) {
    using kestrova::SimdLevel;
    struct Case {
        const char* name;
        SimdLevel best, expected;
    };
    const Case cases[] = {
        {nullptr, SimdLevel::kAvx512, SimdLevel::kAvx512},   {"sse2", SimdLevel::kAvx512, SimdLevel::kSse2},
        {"avx2", SimdLevel::kAvx512, SimdLevel::kAvx2},      {"avx512", SimdLevel::kAvx2, SimdLevel::kAvx2},
        {"avx512", SimdLevel::kSse2, SimdLevel::kSse2},      {"AVX2", SimdLevel::kAvx512, SimdLevel::kAvx2},
        {"", SimdLevel::kAvx2, SimdLevel::kAvx2},            {"avx2 ", SimdLevel::kAvx512, SimdLevel::kAvx512},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kestrova::RequestedSimdLevel(c.name, c.best), c.expected)
            << (c.name ? c.name : "(unset)") << " " << kestrova::SimdLevelName(c.best);
}
