// The timeframe rules the history reader and the simulated terminal share:
// a timeframe stated in a file name, and the period of a bar spacing.
#include <gtest/gtest.h>

#include "cli/period.h"

namespace kestrova_tool_test {
namespace {

using kestrova_cli::Period;
using kestrova_cli::Timestamp;

TEST(Period, FileNamesStateATimeframeAsAWordOrAsMinutesAfterThePair) {
    const struct {
        const char* name;
        std::optional<Period> period;
    } cases[] = {
        {"EURUSD_H1.csv", Period::H1},      {"eurusd.pro-d1.csv", Period::D1}, {"EURUSDm_M15.csv", Period::M15},
        {"EURUSD MN1.csv", Period::MN1},    {"EURUSD60.csv", Period::H1},      {"EURUSD1440.csv", Period::D1},
        {"EURUSD10080.csv", Period::W1},    {"EURUSDm.csv", std::nullopt},     {"EURUSD.csv", std::nullopt},
        {"EURUSD61.csv", std::nullopt},     {"EURUSD_H1X.csv", std::nullopt},  {"EURUSD hourly.csv", std::nullopt},
        {"H4_EURUSD.csv", Period::H4},      {"EURUSD.H1", std::nullopt},  // the extension is no timeframe
    };
    for (const auto& c : cases) EXPECT_EQ(kestrova_cli::PeriodOfFileName(c.name, "EURUSD"), c.period) << c.name;
}

TEST(Period, TheSpacingIsTheMostCommonGapAndNamesItsPeriod) {
    constexpr Timestamp kDay = 86400;
    // Daily bars over weekends: mostly one day apart.
    const std::vector<Timestamp> daily = {0, kDay, 2 * kDay, 3 * kDay, 4 * kDay, 7 * kDay, 8 * kDay, 9 * kDay};
    EXPECT_EQ(kestrova_cli::BarSpacing(daily), kDay);
    // Equally common gaps: the shorter.
    EXPECT_EQ(kestrova_cli::BarSpacing(std::vector<Timestamp>{0, 60, 360, 420, 720}), 60);
    EXPECT_EQ(kestrova_cli::BarSpacing(std::vector<Timestamp>{5}), 0);

    EXPECT_EQ(kestrova_cli::PeriodOfSpacing(kDay), Period::D1);
    EXPECT_EQ(kestrova_cli::PeriodOfSpacing(4 * 3600), Period::H4);
    EXPECT_EQ(kestrova_cli::PeriodOfSpacing(7 * kDay), Period::W1);
    for (const Timestamp days : {Timestamp{28}, Timestamp{29}, Timestamp{30}, Timestamp{31}}) EXPECT_EQ(kestrova_cli::PeriodOfSpacing(days * kDay), Period::MN1);
    for (const Timestamp odd : {Timestamp{0}, Timestamp{90}, Timestamp{2 * 3600}, 27 * kDay, 32 * kDay}) {
        EXPECT_EQ(kestrova_cli::PeriodOfSpacing(odd), std::nullopt) << odd;
    }
    EXPECT_EQ(kestrova_cli::DescribeSpacing(2 * 3600), "2 hours");
    EXPECT_EQ(kestrova_cli::DescribeSpacing(90), "90 seconds");
    EXPECT_EQ(kestrova_cli::DescribeSpacing(kDay), "D1");
}

}  // namespace
}  // namespace kestrova_tool_test
