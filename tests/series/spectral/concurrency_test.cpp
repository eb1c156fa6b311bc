// Smoothing of different lengths and weightings on many threads at once,
// with more of them than table slots and weight sets, so that tables and
// weights are built, shared, given up and rebuilt while others read theirs:
// every result as in a serial run.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "concurrency.h"
#include "spectral_support.h"
#include "series/smoothing.h"
#include "test_support.h"

namespace {

using kestrova_test::Job;
using kestrova_test::Observed;
using kestrova_test::Random;
using kestrova_test::RandomWalk;

Job Smoothing(int n, int seriesCount, double width, double damping) {
    return [=](std::uint64_t seed) {
        Random rng(seed);
        auto ws = std::make_unique<kestrova::SmoothingScratch>();
        std::vector<std::vector<double>> walks;
        std::vector<double*> pointers;
        for (int s = 0; s < seriesCount; ++s) walks.push_back(RandomWalk(rng, n, 1.0 + s, 0.01));
        for (auto& w : walks) pointers.push_back(w.data());
        kestrova::GetSmoothingMany(n, 1, width, damping, pointers.data(), seriesCount, *ws);
        Observed all;
        for (auto& w : walks) all.insert(all.end(), w.begin(), w.end());
        return all;
    };
}

TEST(FastConcurrency, ThreadsSmoothingDifferentLengthsMatchASerialRun) {
    // Seven lengths for four slots; at 750 more weightings than weight sets.
    const std::vector<Job> jobs = {
        Smoothing(750, 1, 1.5, 0.2), Smoothing(750, 1, 0.0, 0.3), Smoothing(750, 2, 4.0, 0.05),
        Smoothing(750, 1, 20.0, 5.0), Smoothing(750, 3, 0.5, 1e-6), Smoothing(749, 3, 1.5, 0.2),
        Smoothing(10, 1, 1.5, 0.2), Smoothing(11, 10, 2.0, 0.1), Smoothing(100, 2, 1.5, 0.2),
        Smoothing(600, 1, 1.5, 0.2), Smoothing(333, 5, 3.0, 1.0)};
    for (auto level : kestrova_fast_test::AvailableLevels()) {
        const kestrova_fast_test::ForcedLevel forced(level);
        kestrova_test::ExpectThreadsMatchSerial(jobs, 8, 3);
    }
}

}  // namespace
