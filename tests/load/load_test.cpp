// Concurrency under load: many threads call every export of the list at
// once, each call on data of its own and at one of several bar counts, the
// cluster layers included. Every result and every series must match, bit for
// bit, what the same call gave when all calls ran one after another.
#include "chart_jobs.h"

namespace {

using namespace kestrova_calls;
using namespace kestrova_test;

TEST(Load, EveryExportOnManyThreadsMatchesSerial) {
    ASSERT_EQ(TableProblems(), "");
    const std::vector<Job> jobs = ChartJobs([](const Export&) { return true; });
    // One thread first, so that a call whose result varies by itself is named
    // rather than counted among the mismatches of the threaded run.
    for (std::size_t j = 0; j < jobs.size(); ++j)
        for (std::uint64_t seed = 1; seed <= 5; ++seed)
            ASSERT_TRUE(SameObservation(jobs[j](seed), jobs[j](seed)))
                << AllExports()[j].name << " gives different results for equal calls (seed " << seed << ")";
    ExpectThreadsMatchSerial(jobs, 16, 4);
}

}  // namespace
