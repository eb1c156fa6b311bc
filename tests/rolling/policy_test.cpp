// The thread policy: what the caller asks for, bounded by the cap, the
// processors and the work, so that small runs stay on the calling thread.
#include <gtest/gtest.h>

#include "rolling/policy.h"
#include "rolling/workers.h"

namespace {

using kestrova::ChooseWorkers;
using kestrova::kMaxWorkers;

TEST(RollingPolicy, WorkersFollowTheRequestTheCapAndTheWork) {
    struct Case {
        int requested, windows, count, mode, processors, expected;
    };
    const Case cases[] = {
        {0, 6000, 750, 1, 15, 15},             // a long run: one per processor
        {4, 6000, 750, 1, 15, 4},              // as asked
        {1, 6000, 750, 1, 15, 1},
        {-3, 6000, 750, 1, 8, 8},              // below 0: as 0
        {100, 6000, 750, 1, 15, kMaxWorkers},  // the cap
        {0, 6000, 750, 1, 200, kMaxWorkers},
        {15, 1, 750, 1, 15, 1},                // one window
        {15, 0, 750, 1, 15, 1},
        {15, 15, 100, 1, 15, 1},               // a few milliseconds of work
        {15, 300, 20, 0, 15, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseWorkers(c.requested, c.windows, c.count, c.mode, c.processors), c.expected)
            << c.requested << " requested, " << c.windows << " windows of " << c.count << " bars, mode " << c.mode
            << ", " << c.processors << " processors";
}

TEST(RollingPolicy, EachWorkerHasAtLeastTheLeastWorkWorthAThread) {
    for (int count : {10, 100, 400, 750})
        for (int mode : {0, 1})
            for (int windows : {2, 10, 50, 200, 1000, 5000}) {
                const int workers = ChooseWorkers(0, windows, count, mode, kMaxWorkers);
                const double work = windows * kestrova::WindowMicroseconds(count, mode);
                if (workers > 1) {
                    EXPECT_GE(work / workers, kestrova::kMinMicrosecondsPerWorker);
                }
                // One more would have been worth it only below the cap.
                if (workers < kMaxWorkers && workers < windows) {
                    EXPECT_LT(work / (workers + 1), kestrova::kMinMicrosecondsPerWorker)
                        << windows << " windows of " << count << ", mode " << mode;
                }
            }
}

}  // namespace
