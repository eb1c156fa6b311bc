// Normalisation calls on many threads at once give the serial results.
#include "concurrency.h"

#include "kestrova.h"

namespace {

using namespace kestrova_test;

// Each job derives its length and data from the seed alone, so repeating a seed repeats the call.
TEST(Concurrency, NormalisationOnManyThreadsMatchesSerial) {
    ExpectThreadsMatchSerial({
        [](std::uint64_t seed) {
            Random rng(seed);
            const int n = CountFor(rng);
            Observed s = RandomWalk(rng, n, 1.1);
            s.push_back(NormRange(0, n, 1.0, -1.0, s.data()));
            return s;
        },
        [](std::uint64_t seed) {
            Random rng(seed);
            const int n = CountFor(rng);
            Observed s = RandomWalk(rng, n, 110.0, 0.01);
            s.push_back(NormToTrueMax(0, n, s.data()));
            // Works on the n values NormToTrueMax left in place; the result just appended sits at
            // index n, outside the window.
            s.push_back(NormToHypTan(0, n, s.data()));
            return s;
        },
    });
}

}  // namespace
