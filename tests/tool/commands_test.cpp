// Every command on the wide fixture, the default command on the built-in
// data, and the command line itself (help, bad options).
#include <cmath>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "tool_runner.h"

namespace kestrova_tool_test {
namespace {

// Runs the tool through RunTool with lists of arguments and checks its exit status, its standard
// output and its error text. Where series matter, ParseCsv splits the output into a header and
// rows, and the checks work on those. The wide fixture holds 80 bars and the window is 30, so the
// dates and row counts expected below follow from these two numbers. The tests share only
// constants, so they can run in any order.
constexpr int kFixtureBars = 80;
constexpr int kCount = 30;

// One command line and the exact header it must print. The command has to be args[0], because the
// test also uses that element as its trace label.
struct CommandCase {
    std::vector<std::string> args;
    std::vector<std::string> header;
};

TEST(Commands, EachLayerWritesItsNamedSeriesForEveryBarWithAFullWindow) {
    const std::vector<CommandCase> cases = {
        {{"raw"}, {"time", "USD", "EUR", "GBP", "CHF", "JPY"}},
        {{"nd", "--shift", "2.5"}, {"time", "USD", "EUR", "GBP", "CHF", "JPY"}},
        {{"pair", "eurusd"}, {"time", "EURUSD", "EUR", "USD", "energy"}},
        {{"pair", "USDCHF", "--shift", "-4"}, {"time", "USDCHF", "USD", "CHF", "energy"}},
        {{"family", "UsdJpy", "--scale", "2"}, {"time", "USDJPY", "USD", "JPY"}},
        {{"signals", "gbpchf", "--softening", "0.05"}, {"time", "GBPCHF", "GBP", "CHF"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        // The shared options go behind the command and its pair, so the command stays the first
        // argument.
        args.insert(args.end(), {"--csv", Fixture("wide.csv"), "--count", std::to_string(kCount)});
        const ToolResult r = RunTool(args);
        SCOPED_TRACE(c.args[0] + ": " + r.err);
        ASSERT_EQ(r.exit, 0);
        const Csv csv = ParseCsv(r.out);
        EXPECT_EQ(csv.header, c.header);
        // A bar gets a row once 30 bars, itself included, are available: 80 - 30 + 1 = 51 rows.
        // This check is fatal because front() and back() below need rows.
        ASSERT_EQ(csv.rows.size(), static_cast<std::size_t>(kFixtureBars - kCount + 1));
        EXPECT_EQ(csv.rows.front()[0], "2008-09-11");  // the 30th bar of the fixture
        EXPECT_EQ(csv.rows.back()[0], "2008-11-21");
        for (const auto& row : csv.rows) {
            ASSERT_EQ(row.size(), c.header.size());
            // Column 0 is the time, so the numbers start at column 1.
            for (std::size_t i = 1; i < row.size(); ++i) EXPECT_TRUE(std::isfinite(ToDouble(row[i]))) << row[i];
        }
    }
}

TEST(Commands, RangeOptionsSelectTheOutputBars) {
    const std::vector<std::string> base = {"nd", "--csv", Fixture("wide.csv"), "--count", "30"};
    // Takes the extra options by value and puts the base in front of them. A failed run is
    // reported with EXPECT, since the ASSERT macros return no value and this lambda has to return
    // rows.
    const auto rows = [&](std::vector<std::string> extra) {
        extra.insert(extra.begin(), base.begin(), base.end());
        const ToolResult r = RunTool(extra);
        EXPECT_EQ(r.exit, 0) << r.err;
        return ParseCsv(r.out).rows;
    };
    const auto all = rows({});
    const auto ranged = rows({"--from", "2008-10-01", "--to", "2008-10-31"});
    ASSERT_FALSE(ranged.empty());
    EXPECT_EQ(ranged.front()[0], "2008-10-01");
    EXPECT_EQ(ranged.back()[0], "2008-10-31");
    // A row does not depend on which rows are asked for.
    const auto same = std::find(all.begin(), all.end(), ranged.front());
    EXPECT_NE(same, all.end());
    const auto last = rows({"--last", "5"});
    ASSERT_EQ(last.size(), 5u);
    EXPECT_EQ(last.back(), all.back());
    // With --window the output is the 30 bars of a single window, not one row for each of the 51
    // windows.
    EXPECT_EQ(rows({"--window"}).size(), 30u);
}

// The pair line names the first and the last ranked currencies as the market
// quotes them: "up" when the strongest is the pair's base currency. The dates
// give both directions and pairs with USD on either side.
TEST(Commands, StrengthNamesTheStrongestAgainstTheWeakestAsQuoted) {
    const std::vector<std::string> quoted = {"EURUSD", "GBPUSD", "USDCHF", "USDJPY", "EURGBP",
                                             "EURCHF", "EURJPY", "GBPCHF", "GBPJPY", "CHFJPY"};
    std::set<std::string> directions;
    for (const char* to : {"2024-12-23", "2020-03-20", "2016-06-24", "2011-08-05", "2008-10-24"}) {
        const ToolResult r = RunTool({"--to", to, "--no-plot", "-q"});
        ASSERT_EQ(r.exit, 0) << r.err;
        std::vector<std::string> ranked;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);) {
            for (const char* c : {"USD", "EUR", "GBP", "CHF", "JPY"}) {
                if (line.rfind(std::string("  ") + c + " ", 0) == 0) ranked.push_back(c);
            }
        }
        ASSERT_EQ(ranked.size(), 5u) << r.out;
        const std::string strong = ranked.front(), weak = ranked.back();
        std::string expected;
        for (const auto& pair : quoted) {
            if (pair == strong + weak) expected = pair + " up";
            if (pair == weak + strong) expected = pair + " down";
        }
        EXPECT_NE(r.out.find("\n  strongest against weakest: " + expected + "\n"), std::string::npos) << to << r.out;
        directions.insert(expected.substr(7));
    }
    EXPECT_EQ(directions, (std::set<std::string>{"up", "down"}));
}

TEST(Commands, WithoutACommandShowsTheLatestStrengthsAndWritesTheChart) {
    TempDir dir;
    const ToolResult r = RunTool({}, dir.path());
    ASSERT_EQ(r.exit, 0) << r.err;
    // The date is that of the latest built-in bar, so it has to change together with the built-in
    // data.
    EXPECT_NE(r.out.find("Currency strength on 2024-12-23"), std::string::npos) << r.out;
    for (const char* currency : {"USD", "EUR", "GBP", "CHF", "JPY"}) {
        // The spaces on both sides make this match a currency standing alone, not the end of a
        // pair such as EURUSD.
        EXPECT_NE(r.out.find(std::string("  ") + currency + " "), std::string::npos) << currency;
    }
    EXPECT_NE(r.out.find("chart: " + (dir.path() / "kestrova-strength.png").string()), std::string::npos) << r.out;
    EXPECT_GT(std::filesystem::file_size(dir.path() / "kestrova-strength.png"), 10000u);
}

TEST(Commands, HelpExplainsEveryParameterOfTheLayer) {
    const ToolResult top = RunTool({"--help"});
    EXPECT_EQ(top.exit, 0);
    for (const char* command : {"strength", "raw", "nd", "pair", "family", "signals"}) {
        EXPECT_NE(top.out.find(command), std::string::npos) << command;
    }
    const ToolResult signals = RunTool({"signals", "--help"});
    EXPECT_EQ(signals.exit, 0);
    for (const char* option : {"--count", "--mode", "--width", "--damping", "--shift", "--scale", "--softening",
                               "--csv", "--history", "--price", "--plot", "--output", "--threads", "--window"}) {
        EXPECT_NE(signals.out.find(option), std::string::npos) << option;
    }
    const ToolResult family = RunTool({"family", "--help"});
    EXPECT_EQ(family.out.find("--shift"), std::string::npos) << "the per-pair exports take no shift";
}

TEST(Commands, InvalidOptionsExitWithStatusOne) {
    const std::vector<std::vector<std::string>> cases = {
        {"pair", "XAUUSD"},                        // not one of the ten pairs
        {"pair"},                                  // pair missing
        {"nd", "--count", "many"},                 // not a number
        {"nd", "--price", "open"},                 // --price needs --history
        {"nd", "--csv", "a.csv", "--history", "b"}, // two inputs
        {"frobnicate"},
    };
    for (const auto& args : cases) {
        const ToolResult r = RunTool(args);
        // Status 1 stands for refused options. The other tests expect 2 for bad input, 3 for a
        // library status on the data and 4 for a chart name with an unsupported extension.
        EXPECT_EQ(r.exit, 1) << args[0] << ": " << r.err;
        EXPECT_FALSE(r.err.empty());
    }
    // The refusal has to list the accepted pairs, not just reject the name.
    EXPECT_NE(RunTool({"pair", "XAUUSD"}).err.find("EURUSD, GBPUSD"), std::string::npos);
}

}  // namespace
}  // namespace kestrova_tool_test
