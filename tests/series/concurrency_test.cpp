// The series exports on many threads at once give the serial results.
#include "concurrency.h"

#include "kestrova.h"

namespace {

using namespace kestrova_test;

// No lambda captures anything, and each builds its generator and buffers from the seed alone, so
// the same seed must give the same series on whichever thread it runs.
TEST(SeriesConcurrency, SeriesExportsOnManyThreadsMatchSerial) {
    ExpectThreadsMatchSerial({
        [](std::uint64_t seed) {
            Random rng(seed);
            const int n = CountFor(rng);
            // The declarators are initialised from left to right, so x and y take their draws in a
            // fixed order and x.size() is known when product is sized.
            Observed x = RandomWalk(rng, n, 1.1), y = RandomWalk(rng, n, 1.3), product(x.size());
            // The export fills product before push_back runs, so the pointer is still valid when
            // the vector grows to hold the coefficient as its last element.
            product.push_back(GetPairCorrLinear(0, n, x.data(), y.data(), product.data()));
            return product;
        },
        [](std::uint64_t seed) {
            Random rng(seed);
            const int n = CountFor(rng);
            Observed x = RandomWalk(rng, n, 0.9), y = RandomWalk(rng, n, 140.0, 0.01), product(x.size());
            product.push_back(GetPairCorrShape(0, n, x.data(), y.data(), product.data()));
            return product;
        },
        [](std::uint64_t seed) {
            Random rng(seed);
            const int n = CountFor(rng);
            Observed x = RandomWalk(rng, n, 1.6), output(x.size());
            // Only one argument draws from rng, so the unspecified order in which arguments are
            // evaluated cannot change the input.
            output.push_back(GetFirstDeriv(0, n, rng.Uniform(0.5, 2.0), x.data(), output.data()));
            return output;
        },
        [](std::uint64_t seed) {
            // Both modes, several counts: the spectral mode's transforms are
            // the longest-running work here.
            Random rng(seed);
            const int count = CountFor(rng);
            Observed s = RandomWalk(rng, count, 1.2);
            // An even seed gives mode 0 and an odd one mode 1.
            s.push_back(GetSmoothing(count, static_cast<int>(seed % 2), 1.5, 0.05, s.data()));
            return s;
        },
        [](std::uint64_t seed) {
            Random rng(seed);
            const int n = CountFor(rng);
            Observed x = RandomWalk(rng, n, 1.4), output(x.size());
            output.push_back(GetTaylorSum(0, n, rng.Uniform(-20.0, 20.0), 1.0, x.data(), output.data()));
            return output;
        },
    });
}

}  // namespace
