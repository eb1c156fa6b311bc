// The two input formats: a folder of history exports reads the same prices
// as the wide CSV, and bad or hostile input (truncated, binary, huge numbers,
// rows that do not fit, files that do not fit together) is refused with exit
// status 2 and a message naming the file, line and column, with nothing on
// standard output, no control byte of the input echoed to the terminal, and
// no output file left behind, finished or partial.
#include <algorithm>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "test_support.h"
#include "tool_runner.h"

namespace kestrova_tool_test {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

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

std::string Bytes(std::uint64_t seed, std::size_t n) {
    kestrova_test::Random rng(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(rng.Next() & 0xFF);
    return s;
}

// The first `lines` lines of a text, each with its line end.
std::string Head(const std::string& text, int lines) {
    std::size_t end = 0;
    for (int i = 0; i < lines && end != std::string::npos; ++i) end = text.find('\n', end + 1);
    return text.substr(0, end == std::string::npos ? text.size() : end + 1);
}

// `text` with every line from the second on rewritten by `edit`.
std::string EachRow(const std::string& text, const std::function<std::string(std::string)>& edit) {
    std::string out;
    std::size_t start = 0;
    for (int line = 0; start < text.size(); ++line) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string row = text.substr(start, end - start);
        out += (line == 0 ? row : edit(row)) + "\n";
        start = end + 1;
    }
    return out;
}

// Replaces the first field of a row.
std::string FirstField(const std::string& row, const std::string& value) { return value + row.substr(row.find(',')); }

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
        text.replace(at, from.size(), to);
    }
    return text;
}

TEST(Input, CsvFromStandardInputReadsAsTheFile) {
    Streams streams;
    streams.input = Fixture("wide.csv").string();
    const ToolResult piped = RunTool({"nd", "--csv", "-", "--count", "30"}, {}, streams);
    ASSERT_EQ(piped.exit, 0) << piped.err;
    EXPECT_EQ(piped.out, RunTool({"nd", "--csv", Fixture("wide.csv"), "--count", "30"}).out);
    EXPECT_NE(piped.err.find("standard input: 80 bars"), std::string::npos) << piped.err;
    const ToolResult empty = RunTool({"nd", "--csv", "-", "--count", "30"});  // /dev/null
    EXPECT_EQ(empty.exit, 2);
    EXPECT_NE(empty.err.find("standard input: empty file"), std::string::npos) << empty.err;
}

struct Refused {
    const char* what;
    bool history;                               // edit the history folder, else the wide CSV
    std::function<void(const fs::path&)> edit;  // on the copy of the input
    std::string expected;                       // part of the message, after the input's path
    std::vector<std::string> extraArgs = {};
};

TEST(Input, BadInputIsRefusedWithFileLineColumnAndWhatWasExpected) {
    const std::string wide = ReadText(Fixture("wide.csv"));
    const auto wideText = [](std::function<std::string()> text) {
        return [text](const fs::path& f) { WriteText(f, text()); };
    };
    const auto wideLine = [](int lineNo, std::function<std::string(const std::string&)> edit) {
        return [lineNo, edit](const fs::path& f) { EditLine(f, lineNo, edit); };
    };
    const auto exportText = [](const char* name, std::function<std::string(const std::string&)> text) {
        return [name, text](const fs::path& d) { WriteText(d / name, text(ReadText(d / name))); };
    };
    const auto exportLine = [](const char* name, int lineNo, std::function<std::string(const std::string&)> edit) {
        return [name, lineNo, edit](const fs::path& d) { EditLine(d / name, lineNo, edit); };
    };
    const auto field = [](int column, std::string value) {
        return [column, value](const std::string& l) { return WithField(l, column, value); };
    };
    const std::vector<Refused> cases = {
        // bad fields
        {"bad number", false, wideLine(3, field(2, "1.55x60")),
         "wide.csv:3:2: bad price '1.55x60' for EURUSD: expected a positive number"},
        {"non-positive price", false, wideLine(10, field(1, "0")),
         "wide.csv:10:1: non-positive price '0' for USDJPY: expected a positive number"},
        {"bad timestamp", false, wideLine(4, field(3, "2008-02-30")), "wide.csv:4:3: bad timestamp '2008-02-30'"},
        {"duplicate timestamp", false, wideLine(5, field(3, "2008-08-05")),
         "wide.csv:5:3: duplicate timestamp 2008-08-05 (line 4 has the same)"},
        {"unsorted timestamps", false,
         [](const fs::path& f) {
             auto lines = Lines(ReadText(f));
             std::swap(lines[4], lines[5]);
             WriteText(f, Join(lines));
         },
         "wide.csv:6:3: timestamp 2008-08-06 is earlier than 2008-08-07 on line 5"},
        {"missing pair", false,
         [](const fs::path& f) {
             auto lines = Lines(ReadText(f));
             for (auto& l : lines) l = l.substr(0, l.rfind(','));  // drops the last column, GBPCHF
             WriteText(f, Join(lines));
         },
         "wide.csv:1: missing pair column(s) GBPCHF"},
        {"fewer bars than count", false, [](const fs::path&) {}, "wide.csv: 80 bars, fewer than --count 100",
         {"--count", "100"}},
        {"bad number in an export", true, exportLine("EURUSDm.csv", 7, field(6, "1.5x")),
         "EURUSDm.csv:7:6: bad close price '1.5x': expected a positive number"},
        {"non-positive high", true, exportLine("GBPCHF.csv", 2, field(4, "-2.1")),
         "GBPCHF.csv:2:4: non-positive high price '-2.1'"},
        {"duplicate timestamp in an export", true, exportLine("USDCHF.csv", 4, field(1, "2008.08.05")),
         "USDCHF.csv:4:1: duplicate timestamp 2008-08-05 (line 3 has the same)"},
        // rows that do not fit
        {"a decimal comma in a row", false, wideLine(3, [](const std::string& l) { return Replaced(l, "1.55660", "1,55660"); }),
         "wide.csv:3:13: 13 fields, more than the header's 12: expected one field per column (is ',' a decimal mark"},
        {"a decimal comma in an export", true,
         exportLine("EURJPY.csv", 5, [](const std::string& l) { return Replaced(l, "167.", "167,"); }),
         "EURJPY.csv:5:8: 9 fields, expected date,time,open,high,low,close[,volume] (is ',' a decimal mark"},
        {"a close above the high", true, exportLine("EURUSDm.csv", 4, field(7 - 1, "1.5600")),
         "EURUSDm.csv:4:6: close 1.5600 outside low 1.54777 ... high 1.54873: expected a price within its bar's range"},
        {"an open below the low", true, exportLine("EURUSDm.csv", 2, field(3, "1.5")),
         "EURUSDm.csv:2:3: open 1.5 outside low 1.55658 ... high 1.55743"},
        {"a volume that is no number", true, exportLine("EURUSDm.csv", 2, field(7, "x")),
         "EURUSDm.csv:2:7: bad volume 'x': expected a number of 0 or more"},
        {"semicolons for commas", false, wideText([&] { return Replaced(Replaced(wide, ",", ";"), ".", ","); }),
         "wide.csv:1: columns separated by ';': expected comma-separated columns with '.' as the decimal mark"},
        {"line ends of CR alone", false, wideText([&] { return Replaced(wide, "\n", "\r"); }),
         "wide.csv:1:83: a line end of CR alone: expected lines ended by LF or CRLF"},
        // empty
        {"empty file", false, wideText([] { return std::string(); }), "wide.csv: empty file"},
        {"only blank lines after a byte-order mark", false, wideText([] { return std::string("\xEF\xBB\xBF\n \r\n\t\n"); }),
         "wide.csv: empty file"},
        {"header without rows", false, wideText([&] { return Head(wide, 1); }), "wide.csv: no bars"},
        {"empty export", true, exportText("GBPCHF.csv", [](auto&) { return std::string(); }), "GBPCHF.csv: no bars"},
        // truncated
        {"cut in the middle of a row", false, wideText([&] { return wide.substr(0, Head(wide, 40).size() + 20); }),
         "wide.csv:41: 3 fields, expected at least 12"},
        {"export cut in the middle of a row", true,
         exportText("EURJPY.csv", [](const std::string& t) { return Head(t, 30) + "2008.09.12,00:0"; }),
         "EURJPY.csv:31: 2 fields"},
        // binary and huge
        {"random bytes", false, wideText([] { return Bytes(1, 4096); }), "wide.csv:1:"},
        {"a NUL byte in the header", false, wideText([&] { return "Date\0"s + wide; }),
         "wide.csv:1:5: a NUL byte: expected a text file"},
        {"a line without end", false, wideText([&] { return Head(wide, 2) + std::string(1200000, '7'); }),
         "wide.csv:3: a line longer than 1048576 bytes: expected one bar per line"},
        {"random bytes after the header", false, wideText([&] { return Head(wide, 5) + Bytes(2, 3000); }),
         "wide.csv:6:"},
        {"terminal escapes in a price", false,
         wideText([&] { return Head(wide, 3) + FirstField(Head(wide, 4).substr(Head(wide, 3).size()), "1\x1b[2J\a"); }),
         "wide.csv:4:1: bad price '1\\x1b[2J\\x07' for USDJPY"},
        {"random bytes as an export", true, exportText("USDCHF.csv", [](auto&) { return Bytes(3, 2048); }),
         "USDCHF.csv:"},
        {"price beyond the double range", false,
         wideText([&] { return EachRow(wide, [](const std::string& r) { return FirstField(r, "1e400"); }); }),
         "wide.csv:2:1: bad price '1e400' for USDJPY"},
        {"infinite price", false,
         wideText([&] { return EachRow(wide, [](const std::string& r) { return FirstField(r, "inf"); }); }),
         "wide.csv:2:1: bad price 'inf' for USDJPY"},
        {"year beyond four digits", false,
         wideText([&] { return EachRow(wide, [](std::string r) { return r.replace(r.find("2008-"), 5, "20080-"); }); }),
         "wide.csv:2:3: bad timestamp '20080-08-01'"},
        {"typical price that overflows", true,
         exportText("EURGBP.csv",
                    [](const std::string& t) { return Head(t, 2) + "2008.08.05,00:00,1e308,1e308,1e308,1e308,5\n"; }),
         "EURGBP.csv:3: typical price of high 1e308, low 1e308 and close 1e308 overflows"},
        // files that do not fit together
        {"a folder where a file belongs", false, [](const fs::path& f) { fs::remove(f), fs::create_directory(f); },
         "wide.csv: is a folder"},
        {"missing pair file", true, [](const fs::path& d) { fs::remove(d / "CHFJPY.csv"); }, "no file for CHFJPY"},
        {"two files for one pair", true,
         [](const fs::path& d) { fs::copy_file(d / "EURUSDm.csv", d / "EURUSD_H4.csv"); }, "second file for EURUSD"},
        {"exports of different years", true,
         exportText("GBPJPYi.csv", [](const std::string& t) { return Replaced(t, "2008.", "2009."); }),
         "history: no bar time is common to all ten files: GBPJPYi.csv has bars 2009-08-01 ... 2009-11-21 (D1), "
         "the other nine 80 bars in common (2008-08-01 ... 2008-11-21)"},
        {"exports of different timeframes", true,
         exportText("USDJPY_D1.csv", [](const std::string& t) { return Replaced(t, ",00:00,", ",04:00,"); }),
         "history: no bar time is common to all ten files: USDJPY_D1.csv has bars 2008-08-01 04:00 ... "},
        {"a link in a loop named as a pair's file", true,
         [](const fs::path& d) { fs::remove(d / "CHFJPY.csv"), fs::create_symlink("CHFJPY.csv", d / "CHFJPY.csv"); },
         "CHFJPY.csv: a link that leads to no file (Too many levels of symbolic links)"},
        {"a range after the data", false, [](const fs::path&) {},
         "wide.csv: --from 2030-01-01 is after the last bar, 2008-11-21: expected a --from at or before it",
         {"--from", "2030-01-01"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path input = dir.path() / (c.history ? "history" : "wide.csv");
        fs::copy(Fixture(c.history ? "history" : "wide.csv"), input, fs::copy_options::recursive);
        c.edit(input);
        const auto before = FileNames(dir.path());
        std::vector<std::string> args = {"nd", c.history ? "--history" : "--csv", input.string(), "--count", "30",
                                         "-o", dir / "out.csv", "--plot", dir / "out.png"};
        if (c.history) args.insert(args.end(), {"--price", "typical"});  // every price of a bar is read
        args.insert(args.end(), c.extraArgs.begin(), c.extraArgs.end());
        const ToolResult r = RunTool(args);
        EXPECT_EQ(r.exit, 2);
        EXPECT_NE(r.err.find(input.string()), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
        EXPECT_TRUE(std::none_of(r.err.begin(), r.err.end(), [](char ch) {
            return (static_cast<unsigned char>(ch) < 0x20 && ch != '\n') || ch == 0x7F;
        })) << "a control byte reached the terminal";
        EXPECT_TRUE(r.out.empty());
        EXPECT_EQ(FileNames(dir.path()), before) << "no output file, finished or not, is left";
    }
}

// With --invalid gap a bar with a price that cannot be used is one its pair
// lacks: the output is that of the input without the bar, and the drop
// report names the pair and the bar.
TEST(Input, InvalidGapLeavesOutTheBarsWithBadPrices) {
    TempDir dir;
    const auto lines = Lines(ReadText(Fixture("wide.csv")));
    auto bad = lines, without = lines;
    bad[9] = WithField(bad[9], 1, "0");      // USDJPY on 2008-08-13
    bad[11] = WithField(bad[11], 2, "n/a");  // EURUSD on 2008-08-15
    without.erase(without.begin() + 11);
    without.erase(without.begin() + 9);
    WriteText(dir / "bad.csv", Join(bad));
    WriteText(dir / "without.csv", Join(without));
    const ToolResult gap = RunTool({"nd", "--csv", dir / "bad.csv", "--count", "30", "--invalid", "gap"});
    ASSERT_EQ(gap.exit, 0) << gap.err;
    EXPECT_EQ(gap.out, RunTool({"nd", "--csv", dir / "without.csv", "--count", "30"}).out);
    EXPECT_NE(gap.err.find("  EURUSD: 1 bar with a bad price left out: 2008-08-15\n"
                           "  USDJPY: 1 bar with a bad price left out: 2008-08-13\n"
                           "  dropped 2 bar times with a bad price"),
              std::string::npos)
        << gap.err;
    EXPECT_EQ(RunTool({"nd", "--csv", dir / "bad.csv", "--count", "30"}).exit, 2) << "refuse is the default";

    // In an export, a close outside its bar's range: the bar is one EURUSD lacks.
    const fs::path history = dir.path() / "history";
    fs::copy(Fixture("history"), history, fs::copy_options::recursive);
    const auto exportLines = Lines(ReadText(history / "EURUSDm.csv"));
    EditLine(history / "EURUSDm.csv", 4, [](const std::string& l) { return WithField(l, 6, "1.6"); });
    const ToolResult exports = RunTool({"nd", "--history", history.string(), "--count", "30", "--invalid", "gap"});
    ASSERT_EQ(exports.exit, 0) << exports.err;
    EXPECT_NE(exports.err.find("  EURUSD: 1 bar with a bad price left out: 2008-08-06\n"), std::string::npos)
        << exports.err;
    EXPECT_NE(exports.err.find("  EURUSD lacks 4 bar times of other pairs: 2008-08-03, 2008-08-06, 2008-08-10, ...\n"), std::string::npos)
        << exports.err;
    auto shorter = exportLines;
    shorter.erase(shorter.begin() + 3);
    WriteText(history / "EURUSDm.csv", Join(shorter));
    EXPECT_EQ(exports.out, RunTool({"nd", "--history", history.string(), "--count", "30"}).out);
}

}  // namespace
}  // namespace kestrova_tool_test
