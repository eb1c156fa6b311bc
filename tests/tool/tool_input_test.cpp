// The tool on hostile input files: truncated, binary, huge numbers, empty,
// and files that do not fit together. Each must be refused with exit status
// 2 and a message naming the file and what was wrong, with nothing on
// standard output, no control byte of the input echoed to the terminal, and
// no output file left behind, finished or partial.
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "test_support.h"
#include "tool_runner.h"

namespace kestrova_tool_test {
namespace {

namespace fs = std::filesystem;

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

struct Hostile {
    const char* what;
    bool history;                                // a history folder, else a wide CSV
    std::function<void(const fs::path&)> make;   // turns the fixture's copy hostile
    std::string expected;                        // in the message, after the input's path
};

TEST(HostileInput, IsRefusedWithAMessageAndLeavesNoOutput) {
    const std::string wide = ReadText(Fixture("wide.csv"));
    const auto wideCase = [](std::function<std::string()> text) {
        return [text](const fs::path& f) { WriteText(f, text()); };
    };
    const auto historyFile = [](const char* name, std::function<std::string(const std::string&)> text) {
        return [name, text](const fs::path& d) { WriteText(d / name, text(ReadText(d / name))); };
    };
    const std::vector<Hostile> cases = {
        // empty
        {"empty file", false, wideCase([] { return std::string(); }), "wide.csv: empty file"},
        {"only blank lines after a byte-order mark", false, wideCase([] { return std::string("\xEF\xBB\xBF\n \r\n\t\n"); }),
         "wide.csv: empty file"},
        {"header without rows", false, wideCase([&] { return Head(wide, 1); }), "wide.csv: no bars"},
        {"empty export", true, historyFile("GBPCHF.csv", [](auto&) { return std::string(); }), "GBPCHF.csv: no bars"},
        // truncated
        {"cut in the middle of a row", false, wideCase([&] { return wide.substr(0, Head(wide, 40).size() + 20); }),
         "wide.csv:41: 3 fields, expected at least 12"},
        {"export cut in the middle of a row", true,
         historyFile("EURJPY.csv", [](const std::string& t) { return Head(t, 30) + "2008.09.12,00:0"; }),
         "EURJPY.csv:31: 2 fields"},
        // binary
        {"random bytes", false, wideCase([] { return Bytes(1, 4096); }), "wide.csv:1: no bar time column"},
        {"random bytes after the header", false, wideCase([&] { return Head(wide, 5) + Bytes(2, 3000); }),
         "wide.csv:6:"},
        {"terminal escapes in a price", false,
         wideCase([&] { return Head(wide, 3) + FirstField(Head(wide, 4).substr(Head(wide, 3).size()), "1\x1b[2J\a"); }),
         "wide.csv:4:1: bad price '1\\x1b[2J\\x07' for USDJPY"},
        {"random bytes as an export", true, historyFile("USDCHF.csv", [](auto&) { return Bytes(3, 2048); }),
         "USDCHF.csv:"},
        // huge numbers
        {"price beyond the double range", false,
         wideCase([&] { return EachRow(wide, [](const std::string& r) { return FirstField(r, "1e400"); }); }),
         "wide.csv:2:1: bad price '1e400' for USDJPY"},
        {"infinite price", false,
         wideCase([&] { return EachRow(wide, [](const std::string& r) { return FirstField(r, "inf"); }); }),
         "wide.csv:2:1: bad price 'inf' for USDJPY"},
        {"year beyond four digits", false,
         wideCase([&] {
             return EachRow(wide, [](std::string r) { return r.replace(r.find("2008-"), 5, "20080-"); });
         }),
         "wide.csv:2:3: bad timestamp '20080-08-01'"},
        {"typical price that overflows", true,
         historyFile("EURGBP.csv",
                     [](const std::string& t) { return Head(t, 2) + "2008.08.05,00:00,1,1e308,1e308,1e308,5\n"; }),
         "EURGBP.csv:3: typical price of high 1e308, low 1e308 and close 1e308 overflows"},
        // files that do not fit together
        {"a folder where a file belongs", false,
         [](const fs::path& f) { fs::remove(f), fs::create_directory(f); }, "wide.csv: is a folder"},
        {"exports of different years", true,
         historyFile("GBPJPYi.csv",
                     [](std::string t) {
                         for (std::size_t at = 0; (at = t.find("2008.", at)) != std::string::npos;) t[at + 3] = '9';
                         return t;
                     }),
         "history: no bar time is common to all ten files"},
        {"exports of different timeframes", true,
         historyFile("USDJPY_D1.csv",
                     [](std::string t) {
                         for (std::size_t at = 0; (at = t.find(",00:00,", at)) != std::string::npos;) t[at + 2] = '4';
                         return t;
                     }),
         "history: no bar time is common to all ten files"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path input = dir.path() / (c.history ? "history" : "wide.csv");
        fs::copy(Fixture(c.history ? "history" : "wide.csv"), input, fs::copy_options::recursive);
        c.make(input);
        const auto before = FileNames(dir.path());
        std::vector<std::string> args = {"nd", c.history ? "--history" : "--csv", input.string(), "--count", "30",
                                         "-o", dir / "out.csv", "--plot", dir / "out.png"};
        if (c.history) args.insert(args.end(), {"--price", "typical"});  // every price of a bar is read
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

}  // namespace
}  // namespace kestrova_tool_test
