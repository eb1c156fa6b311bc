// What the tool writes: charts, CSV files replaced whole, no output lost
// behind a zero exit status, no output over an input or over another output,
// and the library's statuses reported with their meaning.
#include <csignal>

#include <gtest/gtest.h>

#include "abi/statuses.h"
#include "tool_runner.h"

namespace kestrova_tool_test {
namespace {

namespace fs = std::filesystem;

// Checks what the tool leaves on disk and how it reports refusals. Runs write into a temporary
// folder, and the tests then read the files back or check that they are absent. Refused parameters
// end with status 1 before the input is opened, a library status on the data ends with 3, and a
// chart name with another extension ends with 4.
TEST(Output, ChartsAreDrawnAsPngOrSvg) {
    TempDir dir;
    const std::vector<std::string> base = {"--csv", Fixture("wide.csv"), "--count", "30", "-o", dir / "out.csv"};
    // Each run gets its own copy of the shared options, with the command inserted in front.
    auto png = base, svg = base;
    png.insert(png.begin(), {"nd", "--plot", dir / "nd.png"});
    svg.insert(svg.begin(), {"pair", "GBPJPY", "--plot", dir / "pair.svg"});
    ASSERT_EQ(RunTool(png).exit, 0);
    ASSERT_EQ(RunTool(svg).exit, 0);
    const std::string pngBytes = ReadText(dir.path() / "nd.png");
    EXPECT_GT(pngBytes.size(), 10000u);
    // These are the eight bytes every PNG file starts with. None of them is zero, so comparing
    // with a plain string literal covers all eight.
    EXPECT_EQ(pngBytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
    const std::string svgText = ReadText(dir.path() / "pair.svg");
    EXPECT_NE(svgText.find("<svg"), std::string::npos);
    EXPECT_GT(svgText.size(), 10000u);

    auto gif = base;
    gif.insert(gif.begin(), {"nd", "--plot", dir / "nd.gif"});
    fs::remove(dir.path() / "out.csv");
    const ToolResult r = RunTool(gif);
    EXPECT_EQ(r.exit, 4);
    EXPECT_NE(r.err.find(".png or .svg"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir.path() / "nd.gif"));
}

TEST(Output, CsvFileIsReplacedWholeAndThroughALink) {
    TempDir dir;
    WriteText(dir.path() / "target.csv", "old content\n");
    // A relative link target is resolved from the link's own folder, so this points to target.csv
    // beside it.
    fs::create_symlink("target.csv", dir.path() / "link.csv");
    const ToolResult r = RunTool({"raw", "--csv", Fixture("wide.csv"), "--count", "30", "-o", dir / "link.csv"});
    ASSERT_EQ(r.exit, 0) << r.err;
    // Renaming a new file over the link would leave a regular file here and the old text in
    // target.csv.
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link.csv"));
    const std::string written = ReadText(dir.path() / "target.csv");
    EXPECT_EQ(written, RunTool({"raw", "--csv", Fixture("wide.csv"), "--count", "30"}).out);
    // The full list is compared, so a leftover temporary file fails the test.
    EXPECT_EQ(FileNames(dir.path()), (std::vector<std::string>{"link.csv", "target.csv"}));
}

// A write that fails is exit status 4 with the reason, on every command:
// a full disk (/dev/full), a closed standard output; a reader that goes away
// ends the tool quietly by SIGPIPE, as other tools end.
TEST(Output, AFailedWriteToStandardOutputIsExitFour) {
    const std::vector<std::string> csv = {"--csv", Fixture("wide.csv"), "--count", "30", "-q"};
    const auto with = [&](std::vector<std::string> args) {
        args.insert(args.end(), csv.begin(), csv.end());
        return args;
    };
    const std::vector<std::vector<std::string>> commands = {
        with({"nd"}), with({"strength", "--no-plot"}), {"--help"}, {"nd", "--help"}, {"--version"}};
    Streams full, closed, pipe;
    full.output = "/dev/full";
    closed.closedOutput = true;
    pipe.brokenPipe = true;
    for (const auto& args : commands) {
        SCOPED_TRACE(args[0]);
        const ToolResult onFull = RunTool(args, {}, full);
        EXPECT_EQ(onFull.exit, 4);
        EXPECT_EQ(onFull.err, "kestrova: standard output: cannot write: No space left on device\n");
        const ToolResult onClosed = RunTool(args, {}, closed);
        EXPECT_EQ(onClosed.exit, 4);
        EXPECT_EQ(onClosed.err, "kestrova: standard output: cannot write: it is closed\n");
    }
    const ToolResult piped = RunTool(with({"nd"}), {}, pipe);
    EXPECT_EQ(piped.signal, SIGPIPE);
    EXPECT_TRUE(piped.err.empty()) << piped.err;
}

TEST(Output, AnOutputOverAnInputOrAnotherOutputIsRefusedBeforeAnyWork) {
    TempDir dir;
    fs::copy(Fixture("wide.csv"), dir.path() / "in.csv");
    fs::create_symlink("in.csv", dir.path() / "link.csv");
    fs::copy(Fixture("history"), dir.path() / "history", fs::copy_options::recursive);
    const std::string original = ReadText(dir.path() / "in.csv");
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{"nd", "--csv", dir / "in.csv", "-o", dir / "link.csv"}, "is an input (--csv "},
        {{"nd", "--csv", dir / "in.csv", "--plot", dir / "in.csv"}, "is an input (--csv "},
        {{"nd", "--history", dir / "history", "-o", dir / "history/../history/EURJPY.csv"}, "is an input (--history "},
        {{"nd", "--csv", dir / "in.csv", "-o", dir / "x.png", "--plot", dir.path().string() + "/./x.png"},
         "are one file: expected a file for each"},
    };
    for (const auto& c : cases) {
        auto args = c.args;
        args.insert(args.end(), {"--count", "30"});
        const ToolResult r = RunTool(args);
        EXPECT_EQ(r.exit, 4) << args[3];
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
    }
    EXPECT_EQ(ReadText(dir.path() / "in.csv"), original);
    EXPECT_EQ(ReadText(dir.path() / "history/EURJPY.csv"), ReadText(Fixture("history/EURJPY.csv")));
    EXPECT_FALSE(fs::exists(dir.path() / "x.png"));
}

// The strength table comes first: a chart that cannot be written is reported
// after it, with its path and exit status 4.
TEST(Output, TheStrengthTableIsPrintedBeforeItsChart) {
    TempDir dir;
    const std::vector<std::string> base = {"--csv", Fixture("wide.csv"), "--count", "30", "-q"};
    auto args = base;
    args.insert(args.end(), {"--plot", dir / "missing/chart.png"});
    const ToolResult r = RunTool(args, dir.path());
    EXPECT_EQ(r.exit, 4);
    EXPECT_NE(r.out.find("Currency strength on 2008-11-21"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("kestrova: chart not written: " + (dir / "missing/chart.png")), std::string::npos) << r.err;
    args = base;
    args.push_back("--no-plot");
    const ToolResult none = RunTool(args, dir.path());
    EXPECT_EQ(none.exit, 0) << none.err;
    EXPECT_EQ(none.out, r.out);
    EXPECT_TRUE(FileNames(dir.path()).empty());
}

TEST(Output, ParametersTheLibraryRefusesStopTheToolBeforeAnyInputIsRead) {
    // The input does not exist: the parameters are refused first, with the
    // library's meaning of the status it would return (from its status
    // table).
    struct RefusalCase {
        std::vector<std::string> args;
        const char* options;  // as the message names them
        int status;
    };
    // The last case names no command, so the default command has to check its parameters too.
    const std::vector<RefusalCase> cases = {
        {{"nd", "--width", "0.5", "--damping", "0"}, "--width 0.5 --damping 0", KESTROVA_E_DAMPING_ZERO},
        {{"raw", "--count", "5"}, "--count 5", KESTROVA_E_TOO_SHORT},
        {{"nd", "--count", "751"}, "--count 751", KESTROVA_E_TOO_LONG},
        {{"pair", "eurusd", "--shift", "25"}, "--shift 25", KESTROVA_E_SHIFT_TOO_HIGH},
        {{"signals", "eurusd", "--softening", "0"}, "--softening 0", KESTROVA_E_SOFTENING},
        {{"--count", "9"}, "--count 9", KESTROVA_E_TOO_SHORT},  // the default command
    };
    for (const auto& c : cases) {
        auto args = c.args;
        // Had the tool tried the input first, the message would be about this path and not about
        // the parameter.
        args.insert(args.end(), {"--csv", "/nonexistent/prices.csv"});
        const ToolResult r = RunTool(args);
        EXPECT_EQ(r.exit, 1) << c.args[0];
        // The text comes from the same status table the message uses, so rewording the table needs
        // no change here.
        const std::string expected = std::string("kestrova: ") + c.options + ": status " + std::to_string(c.status) +
                                     ": " + kestrova::StatusMeaning(c.status);
        EXPECT_NE(r.err.find(expected), std::string::npos) << r.err;
    }
}

TEST(Output, LibraryStatusOnTheDataIsReportedWithItsWindowAndExitThree) {
    TempDir dir;
    // Prices of 1 throughout, five-point smoothing: every ND index is zero
    // and cannot be scaled.
    std::string flat = "date,EURUSD,GBPUSD,USDCHF,USDJPY,EURGBP,EURCHF,EURJPY,GBPCHF,GBPJPY,CHFJPY\n";
    // Days below 10 get a leading zero, as in 2024-02-01. Ten prices of 1 follow, one for each
    // pair in the header.
    for (int day = 1; day <= 28; ++day) flat += "2024-02-" + std::string(day < 10 ? "0" : "") + std::to_string(day) +
                                              ",1,1,1,1,1,1,1,1,1,1\n";
    WriteText(dir.path() / "flat.csv", flat);
    const ToolResult r = RunTool({"nd", "--csv", dir / "flat.csv", "--count", "20", "--mode", "0", "--damping", "0",
                                  "-o", dir / "out.csv"});
    EXPECT_EQ(r.exit, 3);
    // 28 bars and a window of 20 give nine windows, ending on 2024-02-20 to 2024-02-28. All of
    // them hold the same flat prices, and the message has to name the first.
    EXPECT_NE(r.err.find("GetNDClusterIndexes on the 20 bars ending 2024-02-20: status -7"), std::string::npos)
        << r.err;
    // A failure during the calculation must not leave a partial CSV behind.
    EXPECT_FALSE(fs::exists(dir.path() / "out.csv"));
}

}  // namespace
}  // namespace kestrova_tool_test
