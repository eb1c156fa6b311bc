// The series exports on many threads at once give the serial results: the
// exports of the export list's correlation, derivative, smoothing and Taylor
// sections, called as a chart calls them.
#include "chart_jobs.h"

namespace {

TEST(SeriesConcurrency, SeriesExportsOnManyThreadsMatchSerial) {
    ASSERT_EQ(kestrova_calls::TableProblems(), "");
    const auto jobs = kestrova_calls::ChartJobs([](const kestrova_calls::Export& e) {
        const std::string section = kestrova_calls::SectionOf(e.name);
        return section == "Pair correlation" || section == "Derivative, smoothing, Taylor sum";
    });
    ASSERT_FALSE(jobs.empty()) << "no export of the section";
    kestrova_test::ExpectThreadsMatchSerial(jobs);
}

}  // namespace
