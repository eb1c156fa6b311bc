// Normalisation calls on many threads at once give the serial results: the
// exports of the export list's "Normalisation" section, called as a chart
// calls them.
#include "chart_jobs.h"

namespace {

TEST(Concurrency, NormalisationOnManyThreadsMatchesSerial) {
    ASSERT_EQ(kestrova_calls::TableProblems(), "");
    const auto jobs = kestrova_calls::ChartJobs([](const kestrova_calls::Export& e) {
        return kestrova_calls::SectionOf(e.name) == "Normalisation";
    });
    ASSERT_FALSE(jobs.empty()) << "no export of the section";
    kestrova_test::ExpectThreadsMatchSerial(jobs);
}

}  // namespace
