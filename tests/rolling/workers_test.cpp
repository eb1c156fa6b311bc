// The workers of a rolling call: every worker runs once, the others (or,
// on threads, all of them) on threads of their own that have all finished
// when the call returns.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "rolling/workers.h"

namespace {

struct Seen {
    std::atomic<int> runs[kestrova::kMaxWorkers];
    std::thread::id ids[kestrova::kMaxWorkers];
    std::atomic<int> inside{0}, most{0};
    int workers = 1;
};

void Record(void* context, int worker) {
    Seen& seen = *static_cast<Seen*>(context);
    const int now = ++seen.inside;
    for (int m = seen.most.load(); now > m && !seen.most.compare_exchange_weak(m, now);) {
    }
    seen.runs[worker].fetch_add(1);
    seen.ids[worker] = std::this_thread::get_id();
    // Wait (a few seconds at most) for all the others: they run at once.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (seen.most.load() < seen.workers && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    --seen.inside;
}

TEST(RollingWorkers, EveryWorkerRunsOnceAndTheCallerIsWorkerZero) {
    for (int workers : {1, 2, 7, kestrova::kMaxWorkers, kestrova::kMaxWorkers + 5}) {
        Seen seen{};
        seen.workers = std::min(workers, kestrova::kMaxWorkers);
        const int ran = kestrova::RunWorkers(workers, Record, &seen);
        const int expected = std::min(workers, kestrova::kMaxWorkers);
        EXPECT_EQ(ran, expected);
        for (int w = 0; w < kestrova::kMaxWorkers; ++w)
            EXPECT_EQ(seen.runs[w].load(), w < expected ? 1 : 0) << "worker " << w << " of " << workers;
        EXPECT_EQ(seen.ids[0], std::this_thread::get_id());
        for (int w = 1; w < expected; ++w) EXPECT_NE(seen.ids[w], seen.ids[0]);
        EXPECT_EQ(seen.inside.load(), 0) << "a worker was still running after the call";
        EXPECT_EQ(seen.most.load(), expected) << "the workers did not all run at once";
    }
}

TEST(RollingWorkers, OnThreadsEveryWorkerRunsOnceAndNoneOnTheCaller) {
    for (int workers : {1, 3, kestrova::kMaxWorkers + 5}) {
        Seen seen{};
        seen.workers = std::min(workers, kestrova::kMaxWorkers);
        const int expected = seen.workers;
        EXPECT_EQ(kestrova::RunWorkersOnThreads(workers, Record, &seen), expected);
        for (int w = 0; w < kestrova::kMaxWorkers; ++w)
            EXPECT_EQ(seen.runs[w].load(), w < expected ? 1 : 0) << "worker " << w << " of " << workers;
        for (int w = 0; w < expected; ++w) EXPECT_NE(seen.ids[w], std::this_thread::get_id()) << "worker " << w;
        EXPECT_EQ(seen.inside.load(), 0) << "a worker was still running after the call";
        EXPECT_EQ(seen.most.load(), expected) << "the workers did not all run at once";
    }
}

TEST(RollingWorkers, ThereIsAtLeastOneProcessor) { EXPECT_GE(kestrova::AvailableProcessors(), 1); }

}  // namespace
