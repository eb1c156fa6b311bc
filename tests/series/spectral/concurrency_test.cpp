// Smoothing of different lengths and weightings on many threads at once,
// with more of them than the arena and the weight sets hold, so that tables
// and weights are built together, shared, evicted, waited for and rebuilt
// while others read theirs: every result as in a serial run.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "concurrency.h"
#include "spectral_support.h"
#include "maths/maths.h"
#include "series/smoothing.h"
#include "series/spectral/direct.h"
#include "series/spectral/table.h"
#include "test_support.h"

namespace {

using kestrova_test::Job;
using kestrova_test::Observed;
using kestrova_test::Random;
using kestrova_test::RandomWalk;
using kestrova_test::SameBits;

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
    // Nine lengths, more of the largest sizes than the arena holds; more
    // weightings than weight sets.
    const std::vector<Job> jobs = {
        Smoothing(750, 1, 1.5, 0.2), Smoothing(750, 1, 0.0, 0.3), Smoothing(750, 2, 4.0, 0.05),
        Smoothing(750, 1, 20.0, 5.0), Smoothing(750, 3, 0.5, 1e-6), Smoothing(749, 3, 1.5, 0.2),
        Smoothing(10, 1, 1.5, 0.2), Smoothing(11, 10, 2.0, 0.1), Smoothing(100, 2, 1.5, 0.2),
        Smoothing(600, 1, 1.5, 0.2), Smoothing(333, 5, 3.0, 1.0), Smoothing(748, 10, 1.5, 0.2),
        Smoothing(747, 1, 0.7, 0.2)};
    for (auto level : kestrova_fast_test::AvailableLevels()) {
        const kestrova_fast_test::ForcedLevel forced(level);
        kestrova_test::ExpectThreadsMatchSerial(jobs, 8, 3);
    }
}

TEST(FastConcurrency, ThreadsFirstCallingAtOnceShareOneTable) {
    // They build it together (or wait for it): every one gets the same
    // table, and it is the direct transforms' own cosines.
    for (int round = 0; round < 3; ++round) {
        kestrova::ForgetCosineTables();
        constexpr int kThreads = 8;
        std::atomic<int> ready{0};
        std::vector<const double*> seen(kThreads);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                ready.fetch_add(1);
                while (ready.load() < kThreads) std::this_thread::yield();
                const kestrova::PinnedCosineTable pinned(750);
                seen[static_cast<std::size_t>(t)] = pinned.table().data;
            });
        for (auto& t : threads) t.join();
        const kestrova::PinnedCosineTable pinned(750);
        ASSERT_TRUE(pinned);
        for (const double* s : seen) EXPECT_EQ(s, pinned.table().data);
        const kestrova::DctFactors f(750);
        int wrong = 0;
        for (int j = 0; j < 750; j += 7)
            for (int k = 0; k < 750; ++k)
                if (!SameBits(pinned.table().At(j, k), kestrova::maths::Cos(f.Argument(j, k)))) ++wrong;
        EXPECT_EQ(wrong, 0);
    }
}

TEST(FastConcurrency, ACallWaitsForRoomWhileOtherThreadsHoldTheArena) {
    // This thread holds three tables of the largest lengths, which leave no
    // room for 700; a smoothing at 700 on another thread waits until one is
    // let go, and gives the direct bits.
    kestrova::ForgetCosineTables();
    auto held = std::make_unique<std::vector<std::unique_ptr<kestrova::PinnedCosineTable>>>();
    for (int n : {750, 749, 748}) held->push_back(std::make_unique<kestrova::PinnedCosineTable>(n));
    ASSERT_FALSE(kestrova::PinnedCosineTable(700, kestrova::WhenFull::kGiveUp));

    Random rng(12);
    const std::vector<double> walk = RandomWalk(rng, 700, 1.1, 0.01);
    std::vector<double> series = walk;
    std::atomic<bool> letGo{false};
    bool letGoBeforeReturn = false;
    std::thread caller([&] {
        auto ws = std::make_unique<kestrova::SmoothingScratch>();
        kestrova::GetSmoothing(700, 1, 1.5, 0.2, series.data(), *ws);
        letGoBeforeReturn = letGo.load();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    letGo.store(true);
    held.reset();
    caller.join();
    EXPECT_TRUE(letGoBeforeReturn);
    EXPECT_TRUE(kestrova::CosineTableBuilt(700));
    const std::vector<double> expected = kestrova_fast_test::DirectSmoothing(walk, 1, 1.5, 0.2);
    for (std::size_t i = 0; i < walk.size(); ++i) EXPECT_TRUE(SameBits(series[i], expected[i])) << i;
}

}  // namespace
