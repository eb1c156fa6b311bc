// Cluster calls on many threads at once give the serial results: every call
// keeps its working storage to itself. The exports of the export list's
// cluster section, called as a chart calls them; each job observes the
// result, the outputs and the smoothed pair series.
#include "chart_jobs.h"

namespace {

TEST(Concurrency, ClusterCallsOnManyThreadsMatchSerial) {
    ASSERT_EQ(kestrova_calls::TableProblems(), "");
    const auto jobs = kestrova_calls::ChartJobs([](const kestrova_calls::Export& e) {
        return kestrova_calls::SectionOf(e.name) == "Currency cluster engine";
    });
    ASSERT_FALSE(jobs.empty()) << "no export of the section";
    kestrova_test::ExpectThreadsMatchSerial(jobs, 8, 3);
}

}  // namespace
