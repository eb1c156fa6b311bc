// The rolling history is, bar for bar and bit for bit, what separate calls
// of the export on each trailing window return at their last bar, and it is
// the same for any number of threads.
#include <array>
#include <functional>

#include <gtest/gtest.h>

#include "cli/wide_csv.h"
#include "kestrova.h"
#include "test_support.h"
#include "tool_runner.h"

namespace kestrova_tool_test {
namespace {

// Compares the tool's output with direct calls of the library's exports on the same prices. One
// test cuts each trailing window out of the fixture, calls the export on it and compares the last
// bar with the tool's row for that bar. Another compares the text from one thread with the text
// from seven. The last checks a whole window, bar by bar. Values are compared by their bits, so
// the printed numbers must carry enough digits to restore the exact double.
constexpr int kCount = 30;
using Pairs = std::array<double*, 10>;
using Outputs = std::array<double*, 5>;

// Pairs a command with the export that should give the same numbers.
struct LayerCase {
    std::vector<std::string> args;
    // Number of value columns to compare, from 3 to 5. Output buffers beyond it are allocated but
    // not passed to the export.
    int series;
    // One call on a window: the ten pair series (smoothed in place) and the
    // outputs in the tool's column order.
    std::function<double(Pairs&, Outputs&)> call;
};

TEST(Rolling, EachRowIsTheLastBarOfASeparateCallOnItsWindow) {
    // These constants feed the direct calls, while the tool gets the same values as text in the
    // case arguments and in the common options below. Both places have to change together.
    const double shift = 1.5, scale = 2.0, softening = 0.05;
    const int mode = 1;
    const double width = 0.3, damping = 0.5;
    const std::vector<LayerCase> cases = {
        {{"raw"}, 5,
         [&](Pairs& p, Outputs& o) {
             return GetRawClusterIndexes(kCount, mode, width, damping, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7],
                                         p[8], p[9], o[0], o[1], o[2], o[3], o[4]);
         }},
        {{"nd", "--shift", "1.5", "--scale", "2"}, 5,
         [&](Pairs& p, Outputs& o) {
             return GetNDClusterIndexes(kCount, mode, width, damping, shift, scale, p[0], p[1], p[2], p[3], p[4], p[5],
                                        p[6], p[7], p[8], p[9], o[0], o[1], o[2], o[3], o[4]);
         }},
        {{"pair", "EURJPY", "--shift", "1.5", "--scale", "2"}, 4,
         [&](Pairs& p, Outputs& o) {
             // The pair number counts from 1 in the library's pair order, where EURJPY is 7 and
             // CHFJPY, used for the signals, is 10.
             return GetNormDiffIndexPair(7, kCount, mode, width, damping, shift, scale, p[0], p[1], p[2], p[3], p[4],
                                         p[5], p[6], p[7], p[8], p[9], o[0], o[1], o[2], o[3]);
         }},
        {{"family", "GBPJPY", "--scale", "2"}, 3,
         [&](Pairs& p, Outputs& o) {
             // The export writes base, quote, pair; the tool writes pair first.
             return GetNormDiffIndexGBPJPY(kCount, mode, width, damping, scale, p[0], p[1], p[2], p[3], p[4], p[5],
                                           p[6], p[7], p[8], p[9], o[1], o[2], o[0]);
         }},
        {{"signals", "CHFJPY", "--shift", "1.5", "--scale", "2", "--softening", "0.05"}, 3,
         [&](Pairs& p, Outputs& o) {
             return GetNDIRHTSignals(10, kCount, mode, width, damping, shift, scale, softening, p[0], p[1], p[2], p[3],
                                     p[4], p[5], p[6], p[7], p[8], p[9], o[0], o[1], o[2]);
         }},
    };
    const auto prices = kestrova_cli::ReadWideCsv(ReadText(Fixture("wide.csv")), "wide.csv");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        std::vector<std::string> args = c.args;
        // Four threads are used so that the comparison also covers rows calculated in parallel.
        args.insert(args.end(), {"--csv", Fixture("wide.csv"), "--count", "30", "--mode", "1", "--width", "0.3",
                                 "--damping", "0.5", "--threads", "4"});
        const ToolResult r = RunTool(args);
        ASSERT_EQ(r.exit, 0) << r.err;
        const Csv csv = ParseCsv(r.out);
        ASSERT_EQ(csv.rows.size(), static_cast<std::size_t>(prices.Bars() - kCount + 1));
        // The first bar with a full window has index 29.
        for (int bar = kCount - 1; bar < prices.Bars(); ++bar) {
            // Declared inside the loop because the export smooths its inputs in place. A window
            // reused for the next bar would start from smoothed prices.
            std::array<std::vector<double>, 10> window;
            Pairs p{};
            for (int k = 0; k < 10; ++k) {
                // The end is exclusive: bar 29 takes indexes 0 to 29, and bar 79 takes 50 to 79.
                window[k].assign(prices.prices[k].begin() + bar - kCount + 1, prices.prices[k].begin() + bar + 1);
                // The pointer is taken after assign, which may move the vector's storage.
                p[k] = window[k].data();
            }
            std::array<std::vector<double>, 5> out;
            Outputs o{};
            for (int s = 0; s < 5; ++s) {
                out[s].assign(kCount, 0.0);
                o[s] = out[s].data();
            }
            // A negative return value is an error status, and the outputs would then mean nothing.
            ASSERT_GE(c.call(p, o), 0.0);
            // Bar 29 belongs to row 0 and bar 79 to row 50.
            const auto& row = csv.rows[bar - kCount + 1];
            for (int s = 0; s < c.series; ++s) {
                // Column 0 is the time, so series s is in column s + 1. Only the last element of
                // the window, index 29, belongs to this bar.
                EXPECT_TRUE(kestrova_test::SameBits(ToDouble(row[s + 1]), out[s][kCount - 1]))
                    << row[0] << " " << csv.header[s + 1] << ": " << row[s + 1] << " vs " << out[s][kCount - 1];
            }
        }
    }
}

TEST(Rolling, OutputIsTheSameForOneAndManyThreads) {
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"nd", "--from", "2023-01-01"}, {"signals", "eurusd", "--count", "60",
                                                                  "--from", "2022-01-01"}}) {
        auto one = command, many = command;
        one.insert(one.end(), {"--threads", "1"});
        many.insert(many.end(), {"--threads", "7"});
        const ToolResult serial = RunTool(one), parallel = RunTool(many);
        ASSERT_EQ(serial.exit, 0) << serial.err;
        ASSERT_EQ(parallel.exit, 0) << parallel.err;
        // Ensures there are enough rows for seven threads to share, as equal output from a handful
        // of rows would show little.
        EXPECT_GT(ParseCsv(serial.out).rows.size(), 400u);
        // Comparing the whole text also covers the order of the rows, which must not depend on
        // which thread finishes first.
        EXPECT_EQ(parallel.out, serial.out);
    }
}

TEST(Rolling, WindowOptionWritesTheWholeOfOneCall) {
    const auto prices = kestrova_cli::ReadWideCsv(ReadText(Fixture("wide.csv")), "wide.csv");
    // The parameter values repeat those of the direct call below, in the same order: count, mode,
    // width, damping, shift, scale.
    const ToolResult r = RunTool({"nd", "--csv", Fixture("wide.csv"), "--count", "30", "--mode", "1", "--width", "0",
                                  "--damping", "1", "--shift", "0", "--scale", "1", "--window", "--to", "2008-10-15"});
    ASSERT_EQ(r.exit, 0) << r.err;
    const Csv csv = ParseCsv(r.out);
    ASSERT_EQ(csv.rows.size(), 30u);
    EXPECT_EQ(csv.rows.back()[0], "2008-10-15");
    // Finds the index of the bar that --to names. The search has no end check, so the date must be
    // in the fixture.
    int last = 0;
    while (kestrova_cli::FormatTimestamp(prices.times[last], kestrova_cli::TimeFormat::Date) != "2008-10-15") ++last;
    std::array<std::vector<double>, 10> p;
    // Takes the 30 prices from last - 29 to last. The 30th bar is 2008-09-11, so a window ending
    // on 2008-10-15 does not reach before the first bar.
    for (int k = 0; k < 10; ++k) p[k].assign(prices.prices[k].begin() + last - 29, prices.prices[k].begin() + last + 1);
    std::array<std::vector<double>, 5> o;
    for (auto& s : o) s.assign(30, 0.0);
    ASSERT_GE(GetNDClusterIndexes(30, 1, 0.0, 1.0, 0.0, 1.0, p[0].data(), p[1].data(), p[2].data(), p[3].data(),
                                  p[4].data(), p[5].data(), p[6].data(), p[7].data(), p[8].data(), p[9].data(),
                                  o[0].data(), o[1].data(), o[2].data(), o[3].data(), o[4].data()),
              0.0);
    for (int i = 0; i < 30; ++i) {
        // Every bar of the window is compared here, not only the last one as in the rolling test.
        for (int s = 0; s < 5; ++s) EXPECT_TRUE(kestrova_test::SameBits(ToDouble(csv.rows[i][s + 1]), o[s][i])) << i << " " << s;
    }
}

}  // namespace
}  // namespace kestrova_tool_test
