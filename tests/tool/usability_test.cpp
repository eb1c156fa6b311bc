// The tool as a new user meets it: options on the default command, broker
// symbols, timeframes of a history folder, a drop report that names the
// cause, options checked before any input is read, progress, and charts
// with the panels and texts asked for.
#include <cstdio>
#include <functional>
#include <regex>
#include <sstream>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "cli/progress.h"
#include "cli/wide_csv.h"
#include "tool_runner.h"

namespace kestrova_tool_test {
namespace {

namespace fs = std::filesystem;
using kestrova_cli::Timestamp;

using kestrova_cli::kPairNames;

// Writes the wide fixture's prices as ten history exports into `folder`:
// the file of pair p is named name(p); bar i is at the fixture's date, or
// with `hourly` at 2008-08-01 plus i hours; skip(p, i) leaves bar i out.
void WriteExports(const fs::path& folder, const std::function<std::string(int)>& name, bool hourly = false,
                  const std::function<bool(int, int)>& skip = {}) {
    // An existing folder is accepted, so a test can call this twice with different names to put
    // two timeframes side by side.
    fs::create_directories(folder);
    const auto prices = kestrova_cli::ReadWideCsv(ReadText(Fixture("wide.csv")), "wide.csv");
    for (int p = 0; p < 10; ++p) {
        std::string text;
        for (int i = 0; i < prices.Bars(); ++i) {
            // The bar goes missing from this pair's file alone; the other files keep that bar
            // time.
            if (skip && skip(p, i)) continue;
            // The hourly series reuses the daily prices at new times: bar 29 falls 29 hours after
            // the first bar, at 2008-08-02 05:00 when that one is at midnight.
            const Timestamp t = hourly ? prices.times[0] + Timestamp{3600} * i : prices.times[i];
            const std::string when = kestrova_cli::FormatTimestamp(t, kestrova_cli::TimeFormat::Minutes);
            // Cuts the date out of "2008-08-01 00:00" by position and joins it with dots, giving
            // "2008.08.01"; the time starts at position 11.
            const std::string date = when.substr(0, 4) + "." + when.substr(5, 2) + "." + when.substr(8, 2);
            // "{}" prints the shortest text that reads back as the same double, so results from
            // these exports can equal those from the wide CSV byte for byte.
            const std::string price = fmt::format("{}", prices.prices[p][i]);
            // Open, high, low and close are all the same price, so the choice of price column does
            // not affect a result.
            text += fmt::format("{},{},{},{},{},{},100\n", date, when.substr(11), price, price, price, price);
        }
        WriteText(folder / name(p), text);
    }
}

// States no timeframe in the name, so the tool has to tell it from the spacing of the bars.
std::string Plain(int p) { return std::string(kPairNames[p]) + ".csv"; }

// The texts of an SVG's text elements.
std::vector<std::string> SvgTexts(const std::string& svg) {
    std::vector<std::string> texts;
    const std::regex tspan("<tspan[^>]*>([^<]*)</tspan>");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), tspan); it != std::sregex_iterator(); ++it) {
        texts.push_back((*it)[1]);
    }
    return texts;
}

// The x coordinates of the longest line drawn in `colour` ("#1F77B4").
std::vector<double> LineXs(const std::string& svg, const std::string& colour) {
    std::vector<double> longest;
    const std::regex polyline("stroke=\"" + colour + "\"[^/]*points=\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), polyline); it != std::sregex_iterator(); ++it) {
        std::vector<double> xs;
        std::istringstream points((*it)[1]);
        for (std::string point; points >> point;) xs.push_back(std::stod(point.substr(0, point.find(','))));
        if (xs.size() > longest.size()) longest = xs;
    }
    return longest;
}

// Compares whole texts, so "EURUSD price" does not count as "EUR". The checks that a series is
// absent depend on this.
bool HasText(const std::vector<std::string>& texts, const std::string& wanted) {
    return std::find(texts.begin(), texts.end(), wanted) != texts.end();
}

// For texts whose ending is not fixed by the test, such as date labels.
bool HasTextStarting(const std::vector<std::string>& texts, const std::string& start) {
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.starts_with(start); });
}

// Height in pixels of a PNG, from its header.
unsigned PngHeight(const std::string& png) {
    // The height is a big-endian number in bytes 20 to 23, after the 8-byte signature, the chunk's
    // length and type (4 bytes each) and the 4-byte width. Bytes 0, 0, 2, 208 give 2 * 256 + 208 =
    // 720.
    unsigned height = 0;
    for (int i = 20; i < 24; ++i) height = height * 256 + static_cast<unsigned char>(png[static_cast<std::size_t>(i)]);
    return height;
}

TEST(Usability, TheDefaultCommandTakesTheOptionsOfStrength) {
    TempDir dir;
    // Runs inside the empty temporary folder, so that a chart written under a relative default
    // name would be found by the listing below.
    const ToolResult r = RunTool({"--csv", Fixture("wide.csv"), "--count", "30", "-q", "--plot", ""}, dir.path());
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_NE(r.out.find("Currency strength on 2008-11-21"), std::string::npos) << r.out;
    // Naming the command explicitly must give the same text as leaving it out.
    EXPECT_EQ(r.out, RunTool({"strength", "--csv", Fixture("wide.csv"), "--count", "30", "-q", "--plot", ""}).out);
    EXPECT_TRUE(r.err.empty()) << r.err;
    EXPECT_TRUE(FileNames(dir.path()).empty()) << "--plot '' draws no chart";
}

TEST(Usability, PairArgumentsAcceptBrokerSymbols) {
    const std::vector<std::string> base = {"--csv", Fixture("wide.csv"), "--count", "30"};
    // The shared options go after the caller's arguments, so the command name stays first.
    const auto run = [&](std::vector<std::string> args) {
        args.insert(args.end(), base.begin(), base.end());
        return RunTool(args);
    };
    const std::string eurusd = run({"pair", "EURUSD"}).out;
    // Without this, two failed runs with empty output would compare as equal below.
    ASSERT_FALSE(eurusd.empty());
    // Covers lower case, suffixes with and without a separator, and a prefix; each must lead to
    // the same output as the plain name.
    for (const char* symbol : {"eurusd", "EURUSDm", "eurusd.pro", "fxEURUSD", "EURUSD_i"}) {
        const ToolResult r = run({"pair", symbol});
        EXPECT_EQ(r.exit, 0) << symbol << ": " << r.err;
        EXPECT_EQ(r.out, eurusd) << symbol;
    }
    EXPECT_EQ(run({"signals", "gbpusd.pro"}).out, run({"signals", "GBPUSD"}).out);
    // A symbol that contains no known pair, one that contains two, and a single currency: none of
    // them identifies one pair, so each is refused as a bad argument with status 1.
    for (const char* symbol : {"XAUUSD", "EURUSDGBPUSD", "EUR"}) {
        const ToolResult r = run({"pair", symbol});
        EXPECT_EQ(r.exit, 1) << symbol;
        EXPECT_NE(r.err.find(std::string("kestrova: pair: unknown pair '") + symbol + "'"), std::string::npos)
            << r.err;
    }
}

TEST(Usability, TheDropReportNamesThePairAndTheBarTimesItLacks) {
    TempDir dir;
    // USDJPY lacks bars 20 ... 24 of the fixture (2008-08-29 ... 2008-09-04).
    WriteExports(dir.path() / "exports", Plain, false, [](int p, int i) { return p == 3 && i >= 20 && i < 25; });
    const ToolResult r = RunTool({"nd", "--history", dir / "exports", "--count", "30", "-o", dir / "nd.csv"});
    ASSERT_EQ(r.exit, 0) << r.err;
    // The 75 common bars and the 5 dropped ones make up the fixture's 80. The report lists the
    // first three missing times and shortens the rest to "...".
    EXPECT_NE(r.err.find(": 75 bars, 2008-08-01 to 2008-11-21 common to all ten pairs\n"
                         "  USDJPY lacks 5 bar times of other pairs: 2008-08-29, 2008-09-01, 2008-09-02, ...\n"
                         "  dropped 5 bar times not in every file\n"),
              std::string::npos)
        << r.err;
    // A pair with a complete file must not be listed as lacking anything.
    EXPECT_EQ(r.err.find("EURUSD lacks"), std::string::npos) << r.err;
}

TEST(Usability, AFolderMixingTimeframesIsRefusedAndPeriodPicksOne) {
    TempDir dir;
    // The reference result from the wide CSV; the daily selections below must reproduce it
    // exactly.
    const auto daily = RunTool({"nd", "--csv", Fixture("wide.csv"), "--count", "30"});
    ASSERT_EQ(daily.exit, 0) << daily.err;

    // One pair at H1 beside nine at D1: refused, naming each file and its spacing.
    const fs::path mixed = dir.path() / "mixed";
    WriteExports(mixed, Plain);
    WriteExports(dir.path() / "hourly", Plain, true);
    // The folder already holds a daily USDJPY.csv, and copy_file would throw on it without
    // overwrite_existing.
    fs::copy_file(dir.path() / "hourly" / "USDJPY.csv", mixed / "USDJPY.csv", fs::copy_options::overwrite_existing);
    const ToolResult refused = RunTool({"nd", "--history", mixed.string(), "--count", "30"});
    EXPECT_EQ(refused.exit, 2);
    EXPECT_NE(refused.err.find("the files differ in bar spacing: EURUSD.csv D1, GBPUSD.csv D1, USDCHF.csv D1, "
                               "USDJPY.csv H1, EURGBP.csv D1"),
              std::string::npos)
        << refused.err;

    // Both timeframes of every pair, told apart by their names ...
    const fs::path named = dir.path() / "named";
    // Each pair now has two files in one folder, such as EURUSD_D1.csv and EURUSD60.csv, where 60
    // means minutes and is selected as H1.
    WriteExports(named, [](int p) { return std::string(kPairNames[p]) + "_D1.csv"; });
    WriteExports(named, [](int p) { return std::string(kPairNames[p]) + "60.csv"; }, true);
    // Without --period the tool cannot choose between a pair's two files, so it must refuse
    // instead of taking the first.
    const ToolResult ambiguous = RunTool({"nd", "--history", named.string(), "--count", "30"});
    EXPECT_EQ(ambiguous.exit, 2);
    EXPECT_NE(ambiguous.err.find("second file for EURUSD"), std::string::npos) << ambiguous.err;
    // The period is given in lower case here, which must work as well as "D1".
    const ToolResult byName = RunTool({"nd", "--history", named.string(), "--count", "30", "--period", "d1"});
    ASSERT_EQ(byName.exit, 0) << byName.err;
    EXPECT_EQ(byName.out, daily.out);
    const ToolResult hourByName = RunTool({"nd", "--history", named.string(), "--count", "30", "--period", "H1"});
    ASSERT_EQ(hourByName.exit, 0) << hourByName.err;
    // This is bar 29 of the hourly exports. The daily ones have bars at midnight, so the time
    // proves that the hourly files were read.
    EXPECT_NE(hourByName.out.find("2008-08-02 05:00"), std::string::npos);

    // ... or by their bars' spacing when the names state no timeframe.
    const fs::path spaced = dir.path() / "spaced";
    WriteExports(spaced, Plain);
    // "hourly" is not one of the period names, so these files too have to be recognised by their
    // bar spacing.
    WriteExports(spaced, [](int p) { return std::string(kPairNames[p]) + " hourly.csv"; }, true);
    const ToolResult bySpacing = RunTool({"nd", "--history", spaced.string(), "--count", "30", "--period", "D1"});
    ASSERT_EQ(bySpacing.exit, 0) << bySpacing.err;
    EXPECT_EQ(bySpacing.out, daily.out);
    // Both folders hold the same hourly prices, so selecting by spacing must match selecting by
    // name.
    EXPECT_EQ(RunTool({"nd", "--history", spaced.string(), "--count", "30", "--period", "H1"}).out, hourByName.out);

    // A valid period that no file has: the message must name the pairs left without a file and the
    // timeframes that are present.
    const ToolResult none = RunTool({"nd", "--history", spaced.string(), "--count", "30", "--period", "M15"});
    EXPECT_EQ(none.exit, 2);
    EXPECT_NE(none.err.find("no file for EURUSD, GBPUSD"), std::string::npos) << none.err;
    EXPECT_NE(none.err.find("at M15 (the files there: D1, H1)"), std::string::npos) << none.err;
    // Takes away the daily file and leaves the hourly one, so the message can point to the file
    // that exists at the wrong period. This damages the folder, so it comes after the runs that
    // need it whole.
    fs::remove(spaced / "USDJPY.csv");
    const ToolResult one = RunTool({"nd", "--history", spaced.string(), "--count", "30", "--period", "D1"});
    EXPECT_NE(one.err.find("no file for USDJPY at D1 (the files there: USDJPY hourly.csv H1)"), std::string::npos)
        << one.err;
}

TEST(Usability, ABarWithHighBelowLowIsRefusedWithFileLineAndColumn) {
    TempDir dir;
    WriteExports(dir.path() / "exports", Plain);
    const fs::path file = dir.path() / "exports" / "GBPJPY.csv";
    std::string text = ReadText(file);
    std::size_t line = 0;
    for (int l = 1; l < 7; ++l) line = text.find('\n', line) + 1;  // the start of line 7
    const std::size_t end = text.find('\n', line);
    text.replace(line, end - line, "2008.08.11,00:00,212.5,212.0,212.4,212.2,100");
    WriteText(file, text);
    // The typical price is made from high, low and close, so this run has to read the columns at
    // fault.
    const ToolResult r = RunTool({"nd", "--history", dir / "exports", "--count", "30", "--price", "typical"});
    EXPECT_EQ(r.exit, 2);
    EXPECT_NE(r.err.find("GBPJPY.csv:7:4: high 212.0 below low 212.4: expected high >= low"), std::string::npos)
        << r.err;
}

TEST(Usability, OptionsAreCheckedBeforeAnyInputIsRead) {
    TempDir dir;
    struct Case {
        std::vector<std::string> args;
        int exit;
        std::string message;  // the whole first line of standard error, or its start
    };
    // The input does not exist: each option is refused before it would be read.
    const std::vector<Case> cases = {
        {{"nd", "--plot", dir / "p.jpg"}, 4, "kestrova: " + (dir / "p.jpg") + ": chart files end in .png or .svg"},
        {{"nd", "-o", dir / "missing/out.csv"}, 4, "kestrova: " + (dir / "missing/out.csv") + ": no folder"},
        {{"pair", "eurusd", "--plot", dir / "missing/p.png"}, 4, "kestrova: " + (dir / "missing/p.png")},
        {{"nd", "--from", "2024-05-01", "--to", "2024-04-01"}, 1,
         "kestrova: --from 2024-05-01 is after --to 2024-04-01"},
        {{"nd", "--threads", "0"}, 1, "kestrova: --threads 0: expected a whole number of threads, 1 to 1024\n"},
        {{"nd", "--threads", "abc"}, 1, "kestrova: --threads abc: expected a whole number of threads, 1 to 1024\n"},
        {{"nd", "--last", "0"}, 1, "kestrova: --last 0: expected a whole number of bars, 1 or more\n"},
        {{"nd", "--count", "many"}, 1, "kestrova: --count many: expected a whole number\n"},
        {{"nd", "--frobnicate"}, 1, "kestrova: --frobnicate: unknown option of nd\n"},
        {{"nd", "--coun", "50"}, 1, "kestrova: --coun: unknown option of nd (did you mean --count?)\n"},
        {{"nd", "--softening", "1"}, 1, "kestrova: --softening: not an option of nd (only of signals)\n"},
        {{"nd", "--scale", "nan"}, 1, "kestrova: --scale nan: expected a finite number\n"},
        {{"nd", "--width", "inf"}, 1, "kestrova: --width inf: expected a finite number\n"},
        {{"signals", "eurusd", "--softening", "-inf"}, 1, "kestrova: --softening -inf: expected a finite number\n"},
        {{"ND"}, 1, "kestrova: unknown command 'ND' (did you mean nd?): expected one of strength, raw, nd, pair"},
        {{"pair"}, 1, "kestrova: pair: no pair given: expected one of EURUSD, GBPUSD"},
        {{"nd", "--price", "mid", "--history", dir.path().string()}, 1,
         "kestrova: --price: unknown price 'mid': expected one of close, open, high, low, typical"},
        {{"nd", "--history", dir.path().string(), "--period", "H2"}, 1,
         "kestrova: --period: unknown period 'H2': expected one of M1, M5, M15, M30, H1, H4, D1, W1, MN1"},
        {{"pair", "eurusd", "--series", "EUR,GBP"}, 1,
         "kestrova: --series: no series 'GBP' in this chart: expected one of EURUSD, EUR, USD, energy"},
    };
    for (const auto& c : cases) {
        auto args = c.args;
        if (std::find(args.begin(), args.end(), "--history") == args.end()) {
            args.insert(args.end(), {"--csv", dir / "no-such-input.csv"});
        }
        const ToolResult r = RunTool(args);
        SCOPED_TRACE(args[1]);
        EXPECT_EQ(r.exit, c.exit);
        EXPECT_TRUE(r.err.starts_with(c.message)) << r.err;
        EXPECT_LT(r.err.substr(0, r.err.find('\n')).size(), 200u) << "a readable message";
        EXPECT_EQ(r.err.find("no-such-input"), std::string::npos) << r.err;
    }
    EXPECT_TRUE(FileNames(dir.path()).empty());
}

TEST(Usability, VersionPrintsTheBuildsVersion) {
    const ToolResult r = RunTool({"--version"});
    EXPECT_EQ(r.exit, 0);
    // regex_match has to cover the whole output, so extra text or a missing line end fails. The
    // fourth number is optional.
    EXPECT_TRUE(std::regex_match(r.out, std::regex("kestrova [0-9]+\\.[0-9]+\\.[0-9]+(\\.[0-9]+)?\n"))) << r.out;
}

// What a terminal showed: `script` gives the tool one, of $COLUMNS columns
// (it has no size of its own), CI unset, as on a user's machine.
std::string Screen(const std::string& environment, const std::string& args) {
    const std::string command = "env -u CI " + environment + " script -qfec '" + std::string(KESTROVA_TOOL) + " " +
                                args + "' /dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    std::string screen;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) screen.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << screen;
    return screen;
}

// With a bar to draw the history is computed in pieces, one rolling call
// each: the output must be byte for byte the one call's.
TEST(Usability, ProgressOnATerminalShowsElapsedTimeAndAnEstimate) {
    TempDir dir;
    const std::string screen = Screen("COLUMNS=132 TERM=xterm", "nd --threads 1 -o " + (dir / "nd.csv"));
    EXPECT_TRUE(std::regex_search(screen, std::regex("GetNDClusterIndexes rolling history \\[#+ *\\] +[0-9]+% "
                                                     "[0-9]+/6473  [0-9]+:[0-9]{2} elapsed")))
        << screen;
    EXPECT_TRUE(std::regex_search(screen, std::regex("100% 6473/6473  [0-9]+:[0-9]{2} elapsed"))) << screen;
    const ToolResult quiet = RunTool({"nd", "--threads", "1", "-q", "-o", dir / "quiet.csv"});
    ASSERT_EQ(quiet.exit, 0) << quiet.err;
    EXPECT_TRUE(ReadText(dir.path() / "nd.csv") == ReadText(dir.path() / "quiet.csv"));

    // On a narrow terminal without escapes: every line drawn fits, none is an escape.
    const std::string dumb = Screen("COLUMNS=60 TERM=dumb", "nd --threads 1 -o " + (dir / "dumb.csv"));
    EXPECT_EQ(dumb.find('\033'), std::string::npos) << dumb;
    std::size_t lines = 0;
    for (std::size_t start = 0, end; start < dumb.size(); start = end + 1) {
        end = std::min(dumb.find_first_of("\r\n", start), dumb.size());
        const std::string line = dumb.substr(start, end - start);
        if (line.find('%') == std::string::npos) continue;  // the input's note
        EXPECT_LE(line.size(), 59u) << line;
        ++lines;
    }
    EXPECT_GT(lines, 1u) << dumb;
}

// The line fits the width at every stage of a run, in its long, shorter and
// shortest forms.
TEST(Usability, TheProgressLineFitsTheTerminal) {
    const std::string label = "GetNDClusterIndexes rolling history";
    for (const int columns : {20, 39, 40, 60, 80, 132, 300}) {
        for (const int done : {0, 1, 3236, 6473}) {
            const std::string text = kestrova_cli::ProgressText(label, done, 6473, 3725.0 * done / 6473, columns);
            SCOPED_TRACE(text);
            EXPECT_LT(text.size(), static_cast<std::size_t>(columns));
            EXPECT_NE(text.find(done == 6473 ? "100%" : "%"), std::string::npos);
            if (columns >= 40) {
                EXPECT_EQ(text.find("left") != std::string::npos, done > 0 && done < 6473);
            }
            if (columns >= 80) {
                EXPECT_TRUE(text.starts_with(label));
            }
            if (columns >= 132) {
                EXPECT_NE(text.find("/6473"), std::string::npos);
            }
        }
    }
}

TEST(Usability, ChartsHoldThePanelsAndTextsAskedForAsText) {
    TempDir dir;
    const std::vector<std::string> input = {"--csv", Fixture("wide.csv"), "--count", "30", "-o", dir / "out.csv"};
    const auto chart = [&](std::vector<std::string> args, const std::string& file) {
        args.insert(args.end(), input.begin(), input.end());
        args.insert(args.end(), {"--plot", dir / file});
        const ToolResult r = RunTool(args);
        EXPECT_EQ(r.exit, 0) << r.err;
        return ReadText(dir.path() / file);
    };

    // A pair's index under a panel of its price, a panel per series, all
    // text as plain text.
    const std::string pairSvg = chart({"pair", "eurusd"}, "pair.svg");
    EXPECT_EQ(pairSvg.find("glyph"), std::string::npos) << "no text drawn as outlines";
    EXPECT_EQ(pairSvg.find("&#x"), std::string::npos) << "text searchable as it reads";
    EXPECT_NE(pairSvg.find(">EURUSD differential index, rolling history (GetNormDiffIndexPair)<"), std::string::npos);
    const auto pairTexts = SvgTexts(pairSvg);
    for (const char* text : {"EURUSD price", "EURUSD", "EUR", "USD", "bar time"}) {
        EXPECT_TRUE(HasText(pairTexts, text)) << text;
    }
    EXPECT_TRUE(HasTextStarting(pairTexts, "2008-10")) << "time labels";
    EXPECT_TRUE(HasTextStarting(pairTexts, "count 30, mode 1, width 0, damping 1, shift 0, scale 1; ")) << pairSvg;
    EXPECT_FALSE(HasText(pairTexts, "energy")) << "the energy stays in the CSV unless asked for";

    // One panel: the layer's axis label and a legend; the energy alone is labelled energy.
    const auto oneTexts = SvgTexts(chart({"pair", "eurusd", "--one-panel"}, "one.svg"));
    EXPECT_TRUE(HasText(oneTexts, "differential index"));
    const auto energyTexts = SvgTexts(chart({"pair", "eurusd", "--one-panel", "--series", "energy"}, "energy.svg"));
    EXPECT_TRUE(HasText(energyTexts, "energy"));
    EXPECT_FALSE(HasText(energyTexts, "differential index"));

    // The series picked, each named on its axis, the others absent.
    const std::string ndSvg = chart({"nd", "--series", "usd,JPY"}, "nd.svg");
    const auto ndTexts = SvgTexts(ndSvg);
    EXPECT_TRUE(HasText(ndTexts, "USD"));
    EXPECT_TRUE(HasText(ndTexts, "JPY"));
    for (const char* absent : {"EUR", "GBP", "CHF", "ND index"}) EXPECT_FALSE(HasText(ndTexts, absent)) << absent;

    // Bars are drawn one step apart, weekends of the daily bars taking no room.
    const std::vector<double> xs = LineXs(ndSvg, "#1F77B4");
    ASSERT_EQ(xs.size(), 51u) << "the 51 bars from the 30th on";
    double least = INFINITY, most = 0.0;
    for (std::size_t i = 1; i < xs.size(); ++i) least = std::min(least, xs[i] - xs[i - 1]), most = std::max(most, xs[i] - xs[i - 1]);
    EXPECT_LT(most / least, 1.05) << least << " ... " << most;

    // Panels make the page taller, so that each stays readable.
    const std::string one = chart({"nd", "--one-panel"}, "one.png"), five = chart({"nd"}, "five.png");
    EXPECT_EQ(PngHeight(one), 720u);
    EXPECT_GT(PngHeight(five), 720u);
}

}  // namespace
}  // namespace kestrova_tool_test
