// The fast paths' error bounds hold with room to spare: the pair they
// compute lies within a quarter of the bound they claim of the exact value
// (MPFR at 300 bits), over table arguments, random and adverse ones. A bound
// that did not hold would let Ziv's test accept a wrong rounding.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <random>
#include <vector>

#include "maths/exp_kernel.h"
#include "maths/trig_kernel.h"
#include "mpfr_reference.h"
#include "series/spectral/direct.h"

namespace {

using namespace kestrova_test;
namespace trig = kestrova::maths::trig;
namespace exponential = kestrova::maths::exponential;

// The largest ratio of actual error to claimed bound over xs.
double WorstTrigRatio(Fn f, const std::vector<double>& xs) {
    std::mutex m;
    double worst = 0.0;
    ParallelFor(xs.size(), [&](std::size_t i) {
        double yh, yl, error, sign;
        trig::Approximate<trig::ScalarLanes>(&xs[i], f == Fn::Sin, yh, yl, error, sign);
        const double s = std::signbit(sign) ? -1.0 : 1.0;
        // The claimed bound is absolute: relative to the result it is error / |yh|.
        const double ratio = RelativeError(f, xs[i], s * yh, s * yl) / (error / std::fabs(yh));
        const std::lock_guard<std::mutex> lock(m);
        worst = std::max(worst, ratio);
    });
    return worst;
}

TEST(FastPathBounds, CosAndSinStayWithinAQuarterOfTheirBound) {
    std::mt19937_64 rng(23);
    std::vector<double> xs;
    const kestrova::DctFactors f(750);
    for (int k = 1; k < 750; k += 3)
        for (int j = 0; j < 750; j += 5) xs.push_back(f.Argument(j, k));
    for (int i = 0; i < 100000; ++i) {
        xs.push_back(std::uniform_real_distribution<double>(0x1p-27, 2400.0)(rng));
        xs.push_back(std::ldexp(std::uniform_real_distribution<double>(1.0, 2.0)(rng), static_cast<int>(rng() % 46) - 27));
        // Just beside the table's points i/256 and the multiples of pi/2.
        const double k = static_cast<double>(rng() % 4096);
        xs.push_back(k * 1.5707963267948966 + static_cast<double>(rng() % 203) / 256.0 +
                     std::uniform_real_distribution<double>(-1e-3, 1e-3)(rng));
    }
    for (Fn fn : {Fn::Cos, Fn::Sin}) {
        const double worst = WorstTrigRatio(fn, xs);
        EXPECT_LT(worst, 0.25) << (fn == Fn::Cos ? "cos" : "sin");
        std::printf("%s: worst error %.3g of the bound\n", fn == Fn::Cos ? "cos" : "sin", worst);
    }
}

TEST(FastPathBounds, ExpStaysWithinAQuarterOfItsBound) {
    std::mt19937_64 rng(29);
    std::vector<double> xs;
    for (int i = 0; i < 200000; ++i) {
        xs.push_back(std::uniform_real_distribution<double>(-670.0, 708.9)(rng));  // yl stays normal once scaled
        xs.push_back(std::uniform_real_distribution<double>(-40.0, 40.0)(rng));
        xs.push_back(std::ldexp(std::uniform_real_distribution<double>(-2.0, 2.0)(rng), -static_cast<int>(rng() % 54)));
    }
    std::mutex m;
    double worst = 0.0;
    ParallelFor(xs.size(), [&](std::size_t i) {
        int k;
        double yh, yl, error;
        exponential::Approximate(xs[i], k, yh, yl, error);
        const double scale = std::ldexp(1.0, k);
        const double ratio = RelativeError(Fn::Exp, xs[i], yh * scale, yl * scale) / (error / yh);
        const std::lock_guard<std::mutex> lock(m);
        worst = std::max(worst, ratio);
    });
    EXPECT_LT(worst, 0.25);
    std::printf("exp: worst error %.3g of the bound\n", worst);
}

}  // namespace
