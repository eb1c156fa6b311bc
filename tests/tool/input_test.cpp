// The two input formats: a folder of history exports reads the same prices
// as the wide CSV, and bad input is refused with its file, line and column,
// leaving no output file.
#include <algorithm>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "tool_runner.h"

namespace kestrova_tool_test {
namespace {

namespace fs = std::filesystem;

// Checks how the tool reads prices, both from one wide CSV and from a folder with a file for each
// pair. Small text helpers split a file into lines, change a line or a field, and write the file
// back. The first test runs both formats over the same prices and compares the outputs. The second
// copies a good fixture into a temporary folder, damages the copy in one way, and checks the
// message and that no output appears. The fixtures themselves are only read.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final newline adds no empty line: "a\nb\n" gives two lines.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Ends each line with a newline, the last one included, so Lines and Join together keep the line
// numbers.
std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

// Field `column` (1-based) of a CSV line set to `value`.
std::string WithField(const std::string& line, int column, const std::string& value) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    // getline yields nothing after a trailing comma, so "a,b," gives two fields.
    for (std::string f; std::getline(in, f, ',');) fields.push_back(f);
    // The column must exist in the line, as the index is not checked.
    fields[column - 1] = value;
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) out += (i ? "," : "") + fields[i];
    return out;
}

// Edits line `lineNo` (1-based) of a file.
void EditLine(const fs::path& file, int lineNo, const std::function<std::string(const std::string&)>& edit) {
    auto lines = Lines(ReadText(file));
    lines[lineNo - 1] = edit(lines[lineNo - 1]);
    WriteText(file, Join(lines));
}

TEST(Input, HistoryFolderGivesTheSameSeriesAsTheWideCsvOfItsCloses) {
    // The exports hold the fixture's prices as closes plus three bars that
    // not every pair has, which the alignment drops.
    for (const std::vector<std::string>& command : {std::vector<std::string>{"nd"}, {"signals", "usdjpy"}}) {
        auto wideArgs = command, historyArgs = command;
        wideArgs.insert(wideArgs.end(), {"--csv", Fixture("wide.csv"), "--count", "30"});
        historyArgs.insert(historyArgs.end(), {"--history", Fixture("history"), "--count", "30"});
        const ToolResult wide = RunTool(wideArgs), history = RunTool(historyArgs);
        ASSERT_EQ(wide.exit, 0) << wide.err;
        ASSERT_EQ(history.exit, 0) << history.err;
        // The whole text is compared, so times, number formatting and row order must agree as well
        // as the values.
        EXPECT_EQ(history.out, wide.out);
        EXPECT_NE(history.err.find("80 bars"), std::string::npos) << history.err;
        // GBPUSD has two bar times no other pair has, USDJPY one.
        EXPECT_NE(history.err.find("  GBPUSD lacks 1 bar time of other pairs: 2008-08-17\n"
                                   "  USDCHF lacks 3 bar times of other pairs: 2008-08-03, 2008-08-10, 2008-08-17\n"
                                   "  USDJPY lacks 2 bar times of other pairs: 2008-08-03, 2008-08-10\n"),
                  std::string::npos)
            << history.err;
        // The three times are 2008-08-03 and 2008-08-10 from GBPUSD and 2008-08-17 from USDJPY.
        // Each counts once, however many pairs lack it, and the 80 common bars remain.
        EXPECT_NE(history.err.find("  dropped 3 bar times not in every file"), std::string::npos) << history.err;
    }
    // Another price of the bar gives other series.
    const ToolResult open = RunTool({"nd", "--history", Fixture("history"), "--count", "30", "--price", "open"});
    ASSERT_EQ(open.exit, 0) << open.err;
    // Closes give the same text as the wide CSV, so a difference here shows that --price reaches
    // the reader.
    EXPECT_NE(open.out, RunTool({"nd", "--csv", Fixture("wide.csv"), "--count", "30"}).out);
}

// One way to damage an input and the message it must cause. The edit gets the path of the copy,
// which is a folder when history is true and a file otherwise.
struct BadInput {
    const char* what;
    bool history;                              // edit the history folder, else the wide CSV
    std::function<void(const fs::path&)> edit;  // on the copy of the input
    // Added after the common options, so a repeated option here has to override the earlier one.
    std::vector<std::string> extraArgs;
    std::string expected;                      // part of the message, after the input's path
};

TEST(Input, BadInputIsRefusedWithFileLineColumnAndWhatWasExpected) {
    // The expected positions are those in the file. In the wide fixture USDJPY is column 1, EURUSD
    // column 2, the time column 3 and GBPCHF the last. In the exports the time is column 1, the
    // high column 4 and the close column 6. Export dates are written with dots but reported with
    // dashes.
    const std::vector<BadInput> cases = {
        {"bad number", false, [](const fs::path& f) { EditLine(f, 3, [](auto l) { return WithField(l, 2, "1.55x60"); }); },
         {}, "wide.csv:3:2: bad price '1.55x60' for EURUSD: expected a positive number"},
        {"non-positive price", false, [](const fs::path& f) { EditLine(f, 10, [](auto l) { return WithField(l, 1, "0"); }); },
         {}, "wide.csv:10:1: non-positive price '0' for USDJPY: expected a positive number"},
        {"bad timestamp", false, [](const fs::path& f) { EditLine(f, 4, [](auto l) { return WithField(l, 3, "2008-02-30"); }); },
         {}, "wide.csv:4:3: bad timestamp '2008-02-30'"},
        {"duplicate timestamp", false,
         [](const fs::path& f) { EditLine(f, 5, [](auto l) { return WithField(l, 3, "2008-08-05"); }); },
         {}, "wide.csv:5:3: duplicate timestamp 2008-08-05 (line 4 has the same)"},
        {"unsorted timestamps", false,
         [](const fs::path& f) {
             auto lines = Lines(ReadText(f));
             std::swap(lines[4], lines[5]);
             WriteText(f, Join(lines));
         },
         {}, "wide.csv:6:3: timestamp 2008-08-06 is earlier than 2008-08-07 on line 5"},
        {"missing pair", false,
         [](const fs::path& f) {
             auto lines = Lines(ReadText(f));
             for (auto& l : lines) l = l.substr(0, l.rfind(','));  // drops the last column, GBPCHF
             WriteText(f, Join(lines));
         },
         {}, "wide.csv:1: missing pair column(s) GBPCHF"},
        {"fewer bars than count", false, [](const fs::path&) {}, {"--count", "100"},
         "wide.csv: 80 bars, fewer than --count 100"},
        {"bad number in an export", true,
         [](const fs::path& d) { EditLine(d / "EURUSDm.csv", 7, [](auto l) { return WithField(l, 6, "1.5x"); }); },
         {}, "EURUSDm.csv:7:6: bad close price '1.5x': expected a positive number"},
        {"non-positive high", true,
         [](const fs::path& d) { EditLine(d / "GBPCHF.csv", 2, [](auto l) { return WithField(l, 4, "-2.1"); }); },
         {}, "GBPCHF.csv:2:4: non-positive high price '-2.1'"},
        {"duplicate timestamp in an export", true,
         [](const fs::path& d) { EditLine(d / "USDCHF.csv", 4, [](auto l) { return WithField(l, 1, "2008.08.05"); }); },
         {}, "USDCHF.csv:4:1: duplicate timestamp 2008-08-05 (line 3 has the same)"},
        {"missing pair file", true, [](const fs::path& d) { fs::remove(d / "CHFJPY.csv"); }, {},
         "no file for CHFJPY"},
        {"two files for one pair", true,
         [](const fs::path& d) { fs::copy_file(d / "EURUSDm.csv", d / "EURUSD_H4.csv"); }, {},
         "second file for EURUSD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path input = dir.path() / (c.history ? "history" : "wide.csv");
        // The recursive option is needed for the history folder and makes no difference for the
        // single file.
        fs::copy(Fixture(c.history ? "history" : "wide.csv"), input, fs::copy_options::recursive);
        c.edit(input);
        // Taken after the edit, because some edits remove or add a file themselves.
        const auto before = FileNames(dir.path());
        // Both a CSV and a chart are requested, so either one left behind would show up as a new
        // name.
        std::vector<std::string> args = {"nd", c.history ? "--history" : "--csv", input.string(), "--count", "30",
                                         "-o", dir / "out.csv", "--plot", dir / "out.png"};
        // In the case with --count 100 the list now holds --count 30 and then --count 100, and the
        // expected message shows that the last one counts.
        args.insert(args.end(), c.extraArgs.begin(), c.extraArgs.end());
        const ToolResult r = RunTool(args);
        EXPECT_EQ(r.exit, 2);
        // Only a part of the message is matched, because the temporary folder's path comes before
        // it.
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
        EXPECT_EQ(FileNames(dir.path()), before) << "no output file, finished or not, is left";
    }
}

}  // namespace
}  // namespace kestrova_tool_test
