// Runs a set of jobs on many threads at once and checks that every job gives,
// bit for bit, what the same job gave when the jobs ran one after another.
// A job draws its data from a seed and returns everything it observed
// (results and output series).
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "test_support.h"

namespace kestrova_test {

using Observed = std::vector<double>;
using Job = std::function<Observed(std::uint64_t seed)>;

inline bool SameObservation(const Observed& a, const Observed& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!SameBits(a[i], b[i])) return false;
    return true;
}

inline void ExpectThreadsMatchSerial(const std::vector<Job>& jobs, int threadCount = 8, int rounds = 10) {
    auto seedOf = [&](int t, int r, std::size_t j) {
        return static_cast<std::uint64_t>((t * rounds + r) * 131 + static_cast<int>(j)) + 1;
    };
    auto indexOf = [&](int t, int r, std::size_t j) {
        return (static_cast<std::size_t>(t) * static_cast<std::size_t>(rounds) + static_cast<std::size_t>(r)) *
                   jobs.size() + j;
    };
    std::vector<Observed> expected(static_cast<std::size_t>(threadCount * rounds) * jobs.size());
    for (int t = 0; t < threadCount; ++t)
        for (int r = 0; r < rounds; ++r)
            for (std::size_t j = 0; j < jobs.size(); ++j) expected[indexOf(t, r, j)] = jobs[j](seedOf(t, r, j));

    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            // Each thread walks the jobs in its own order so that different
            // exports overlap in time.
            for (int r = 0; r < rounds; ++r)
                for (std::size_t step = 0; step < jobs.size(); ++step) {
                    const std::size_t j = (step + static_cast<std::size_t>(t)) % jobs.size();
                    if (!SameObservation(jobs[j](seedOf(t, r, j)), expected[indexOf(t, r, j)])) ++mismatches;
                }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(mismatches.load(), 0);
}

// A bar count drawn from 10 ... 750.
inline int CountFor(Random& rng) { return 10 + static_cast<int>(rng.Next() % 741); }

}  // namespace kestrova_test
