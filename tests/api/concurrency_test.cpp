// Calls on several threads at once give, bit for bit, the results of the
// same calls made one after another. Each job draws its data from a seed and
// returns everything it observed (results and output series).
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "kestrova.h"
#include "test_support.h"

namespace {

using kestrova_test::Random;
using kestrova_test::RandomWalk;
using Observed = std::vector<double>;
using Job = std::function<Observed(std::uint64_t seed)>;

// The remainder is 0 to 740, so the count runs from 10 to 750, both ends included.
int CountFor(Random& rng) { return 10 + static_cast<int>(rng.Next() % 741); }

// Built once and then only read. The lambdas capture nothing, so threads running the same job
// share no data through it.
const std::vector<Job>& Jobs() {
    static const std::vector<Job> jobs = {
        [](std::uint64_t seed) {
            Random rng(seed);
            const int n = CountFor(rng);
            Observed s = RandomWalk(rng, n, 1.1);
            // Rescales s in place; the result goes behind the n values, so one comparison covers
            // both.
            const double r = NormRange(0, n, 1.0, -1.0, s.data());
            s.push_back(r);
            return s;
        },
        [](std::uint64_t seed) {
            Random rng(seed);
            const int n = CountFor(rng);
            Observed s = RandomWalk(rng, n, 110.0, 0.01);
            s.push_back(NormToTrueMax(0, n, s.data()));
            s.push_back(NormToHypTan(0, n, s.data()));
            return s;
        },
    };
    return jobs;
}

bool SameObservation(const Observed& a, const Observed& b) {
    // Checked first, so that the loop cannot read past the end of b.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!kestrova_test::SameBits(a[i], b[i])) return false;
    return true;
}

// All 8 * 20 * 2 = 320 serial observations are finished before the first thread starts. After that
// the threads only read expected, and the mismatch counter is the one thing they all write.
TEST(Concurrency, ThreadsGetTheSerialResults) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 20;
    const auto& jobs = Jobs();
    // Serial reference: one observation per (thread, round, job).
    std::vector<Observed> expected;
    // Distinct for every (t, r, j) as long as there are at most 131 jobs: thread 1, round 0, job 1
    // gives 20 * 131 + 1 = 2621.
    auto seedOf = [&](int t, int r, std::size_t j) {
        return static_cast<std::uint64_t>((t * kRounds + r) * 131 + static_cast<int>(j));
    };
    for (int t = 0; t < kThreads; ++t)
        for (int r = 0; r < kRounds; ++r)
            for (std::size_t j = 0; j < jobs.size(); ++j) expected.push_back(jobs[j](seedOf(t, r, j)));

    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it while the thread runs.
        threads.emplace_back([&, t] {
            for (int r = 0; r < kRounds; ++r)
                for (std::size_t j = 0; j < jobs.size(); ++j) {
                    // Must follow the nesting order of the serial loops: thread 2, round 3, job 1
                    // is entry (2 * 20 + 3) * 2 + 1 = 87.
                    const auto index = (static_cast<std::size_t>(t) * kRounds + static_cast<std::size_t>(r)) *
                                           jobs.size() + j;
                    if (!SameObservation(jobs[j](seedOf(t, r, j)), expected[index])) ++mismatches;
                }
        });
    }
    // The threads hold references to locals of this test, so all must end before the count is read
    // and the locals go.
    for (auto& th : threads) th.join();
    EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
