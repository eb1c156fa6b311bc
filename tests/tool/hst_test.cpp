// The terminal's own history files (.hst): built here byte by byte from the
// format's public description, they give the tool the same bars as the
// exports of the same history, and a file that does not fit the format is
// refused with its name and the byte offset.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include <gtest/gtest.h>

#include "cli/hst_file.h"
#include "tool_runner.h"

namespace kestrova_tool_test {
namespace {

namespace fs = std::filesystem;

// Little-endian integers, doubles and NUL-padded strings.
std::string Int(std::uint64_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
    return out;
}
std::string Double(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return Int(bits, 8);
}
std::string Padded(const std::string& text, std::size_t bytes) { return text + std::string(bytes - text.size(), '\0'); }

// Version int32, copyright 64 bytes, symbol 12 bytes, period int32 (minutes),
// digits int32, time sign int32, last sync int32, 52 unused bytes.
std::string Header(int version, const std::string& symbol, int period) {
    return Int(static_cast<std::uint32_t>(version), 4) + Padded("(C) a test", 64) + Padded(symbol, 12) +
           Int(static_cast<std::uint32_t>(period), 4) + Int(5, 4) + Int(0, 4) + Int(0, 4) + std::string(52, '\0');
}

struct Bar {
    std::int64_t time;
    double open, high, low, close;
};

// Format 400: int32 time, doubles open, low, high, close, volume (44 bytes).
std::string Record400(const Bar& b) {
    return Int(static_cast<std::uint64_t>(b.time), 4) + Double(b.open) + Double(b.low) + Double(b.high) +
           Double(b.close) + Double(100);
}
// Format 401: int64 time, doubles open, high, low, close, int64 tick volume,
// int32 spread, int64 real volume (60 bytes, packed).
std::string Record401(const Bar& b) {
    return Int(static_cast<std::uint64_t>(b.time), 8) + Double(b.open) + Double(b.high) + Double(b.low) +
           Double(b.close) + Int(100, 8) + Int(12, 4) + Int(0, 8);
}

std::string HstFile(int version, const std::string& symbol, int period, const std::vector<Bar>& bars) {
    std::string file = Header(version, symbol, period);
    for (const Bar& b : bars) file += version == 400 ? Record400(b) : Record401(b);
    return file;
}

// The bars of an export's lines "YYYY.MM.DD,HH:MM,open,high,low,close,volume".
std::vector<Bar> ExportBars(const fs::path& csv) {
    std::vector<Bar> bars;
    std::istringstream in(ReadText(csv));
    for (std::string line; std::getline(in, line);) {
        int y, mo, d, h, mi;
        char rest[256];
        if (std::sscanf(line.c_str(), "%d.%d.%d,%d:%d,%255s", &y, &mo, &d, &h, &mi, rest) != 6) continue;
        const auto days = std::chrono::sys_days(std::chrono::year(y) / mo / d).time_since_epoch().count();
        Bar b{days * 86400 + h * 3600 + mi * 60, 0, 0, 0, 0};
        char* p = rest;
        for (double* field : {&b.open, &b.high, &b.low, &b.close}) {
            *field = std::strtod(p, &p);
            ++p;  // the comma
        }
        bars.push_back(b);
    }
    return bars;
}

// A folder of exports' bars as the terminal's daily history files, in both
// formats, beside another timeframe and files that are no pair's.
void WriteServerFolder(const fs::path& folder, const fs::path& exports = Fixture("history")) {
    fs::create_directories(folder);
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(exports)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());  // formats alternate in name order: 400 for CHFJPY, EURGBP, EURUSDm ...
    int version = 400;
    for (const auto& path : files) {
        if (path.extension() != ".csv") continue;
        std::string symbol = path.stem().string();
        if (const auto at = symbol.find('_'); at != std::string::npos) symbol.erase(at);  // a timeframe's name
        const auto bars = ExportBars(path);
        WriteText(folder / (symbol + "1440.hst"), HstFile(version, symbol, 1440, bars));
        version = version == 400 ? 401 : 400;
        // The same bars as hourly ones: a timeframe --period D1 leaves out.
        std::vector<Bar> hourly = bars;
        for (std::size_t i = 0; i < hourly.size(); ++i) hourly[i].time = bars[0].time + 3600 * std::int64_t(i);
        WriteText(folder / (symbol + "60.hst"), HstFile(401, symbol, 60, hourly));
    }
    WriteText(folder / "symbols.raw", std::string(1936, '\x01'));
}

TEST(HstFiles, AServerFolderGivesTheToolTheSameBarsAsTheExports) {
    TempDir dir;
    const fs::path server = dir.path() / "history" / "Broker-Demo";
    WriteServerFolder(server);
    // High and low swap places between the formats: the high and low
    // prices show a swap the close would not.
    for (const char* price : {"close", "high", "low"}) {
        SCOPED_TRACE(price);
        const ToolResult exports =
            RunTool({"nd", "--history", Fixture("history").string(), "--count", "30", "--price", price});
        const ToolResult hst = RunTool({"nd", "--history", server.string(), "--count", "30", "--price", price,
                                        "--period", "d1"});
        ASSERT_EQ(exports.exit, 0) << exports.err;
        ASSERT_EQ(hst.exit, 0) << hst.err;
        EXPECT_EQ(hst.out, exports.out);
        EXPECT_NE(hst.err.find("80 bars"), std::string::npos) << hst.err;
        EXPECT_NE(hst.err.find("  USDCHF lacks 3 bar times of other pairs: 2008-08-03, 2008-08-10, 2008-08-17\n"),
                  std::string::npos)
            << hst.err;
    }
    // Every timeframe of a server folder at once is one too many.
    const ToolResult all = RunTool({"nd", "--history", server.string(), "--count", "30"});
    EXPECT_EQ(all.exit, 2);
    EXPECT_NE(all.err.find("second file for EURUSD"), std::string::npos) << all.err;
    EXPECT_NE(all.err.find("(--period picks one)"), std::string::npos) << all.err;
}

TEST(HstFiles, ABadPriceIsRefusedOrLeftOutAsInAnExport) {
    // The same bar of EURUSD with an open above its high, in the exports and
    // in the history files made from them.
    TempDir dir;
    const fs::path exports = dir.path() / "exports", server = dir.path() / "server";
    fs::copy(Fixture("history"), exports);
    std::string text = ReadText(exports / "EURUSDm.csv");
    const std::string bar = "2008.08.05,00:00,1.55660,1.55663,";
    ASSERT_NE(text.find(bar), std::string::npos);
    text.replace(text.find(bar), bar.size(), "2008.08.05,00:00,1.6,1.55663,");
    WriteText(exports / "EURUSDm.csv", text);
    WriteServerFolder(server, exports);

    auto run = [&](const fs::path& folder, std::vector<std::string> extra) {
        std::vector<std::string> args = {"nd", "--history", folder.string(), "--count", "30"};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunTool(args);
    };
    const ToolResult refused = run(server, {"--period", "D1"});
    EXPECT_EQ(refused.exit, 2);
    // The third record of a format-400 file, its open 4 bytes in.
    EXPECT_NE(refused.err.find("EURUSDm1440.hst: byte 240: open 1.6 outside low 1.54868 ... high 1.55663: expected "
                               "a price within its bar's range"),
              std::string::npos)
        << refused.err;
    const ToolResult fromHst = run(server, {"--period", "D1", "--invalid", "gap"}),
                     fromCsv = run(exports, {"--invalid", "gap"});
    ASSERT_EQ(fromHst.exit, 0) << fromHst.err;
    ASSERT_EQ(fromCsv.exit, 0) << fromCsv.err;
    EXPECT_EQ(fromHst.out, fromCsv.out);
    EXPECT_NE(fromHst.err.find("EURUSD: 1 bar with a bad price left out: 2008-08-05"), std::string::npos)
        << fromHst.err;
}

TEST(HstFiles, AFileThatDoesNotFitTheFormatIsRefusedWithItsNameAndOffset) {
    const std::vector<Bar> bars = {{1217548800, 1.5574, 1.55743, 1.55738, 1.5574},
                                   {1217808000, 1.5574, 1.55743, 1.55658, 1.5566},
                                   {1217894400, 1.5566, 1.55663, 1.54868, 1.5487}};
    const auto withBar = [&](std::size_t i, const auto& edit) {
        auto copy = bars;
        edit(copy[i]);
        return copy;
    };
    const std::string good401 = HstFile(401, "EURUSD", 1440, bars), good400 = HstFile(400, "EURUSD", 1440, bars);
    const struct {
        const char* what;
        std::string name, bytes, expected;  // the message after "<path>: "
    } cases[] = {
        {"shorter than a header", "EURUSD1440.hst", good401.substr(0, 100),
         "byte 100: the file ends inside the 148-byte header"},
        {"unknown version", "EURUSD1440.hst", HstFile(402, "EURUSD", 1440, bars),
         "byte 0: format version 402: expected 400 or 401"},
        {"a CSV named .hst", "EURUSD1440.hst", std::string(200, '2'), "byte 0: format version 842150450"},
        {"truncated 401 record", "EURUSD1440.hst", good401.substr(0, good401.size() - 30),
         "byte 268: truncated record: 30 of the 60 bytes of a format-401 record"},
        {"truncated 400 record", "EURUSD1440.hst", good400.substr(0, good400.size() - 1),
         "byte 236: truncated record: 43 of the 44 bytes of a format-400 record"},
        {"401 records written as an aligned struct", "EURUSD1440.hst",
         good401 + std::string(4 * bars.size(), '\0'), "byte 328: truncated record: 12 of the 60 bytes"},
        {"no symbol", "EURUSD1440.hst", HstFile(401, "", 1440, bars), "byte 68: no symbol"},
        {"no period", "EURUSD1440.hst", HstFile(401, "EURUSD", 0, bars), "byte 80: period 0"},
        {"symbol of another pair", "EURUSD1440.hst", HstFile(401, "GBPUSD", 1440, bars),
         "byte 68: the header's symbol 'GBPUSD' disagrees with the file name EURUSD1440.hst: expected the file "
         "named after its symbol and period (GBPUSD1440.hst)"},
        {"symbol of the broker's other pair", "EURUSDm1440.hst", good401,
         "byte 68: the header's symbol 'EURUSD' disagrees with the file name EURUSDm1440.hst"},
        {"period of another timeframe", "EURUSD60.hst", good401,
         "byte 80: the header's period of 1440 minutes disagrees with the file name EURUSD60.hst (60 minutes)"},
        {"period named in words", "EURUSD_H4.hst", good400,
         "byte 80: the header's period of 1440 minutes disagrees with the file name EURUSD_H4.hst (240 minutes)"},
        {"no records", "EURUSD1440.hst", HstFile(401, "EURUSD", 1440, {}), "byte 148: no bar records"},
        {"repeated time", "EURUSD1440.hst",
         HstFile(400, "EURUSD", 1440, withBar(2, [](Bar& b) { b.time = 1217808000; })),
         "byte 236: bar time 2008-08-04 repeats 2008-08-04 of the record before"},
        {"time before 1970", "EURUSD1440.hst", HstFile(401, "EURUSD", 1440, withBar(0, [](Bar& b) { b.time = -60; })),
         "byte 148: bar time -60: expected seconds from 1970.01.01 to 3000.12.31"},
        {"NaN low, 401", "EURUSD1440.hst", HstFile(401, "EURUSD", 1440, withBar(1, [](Bar& b) { b.low = NAN; })),
         "byte 232: non-finite low price nan: expected a positive number"},
        {"zero open, 400", "EURUSD1440.hst", HstFile(400, "EURUSD", 1440, withBar(0, [](Bar& b) { b.open = 0; })),
         "byte 152: non-positive open price 0"},
        {"high below low, 400", "EURUSD1440.hst",
         HstFile(400, "EURUSD", 1440, withBar(1, [](Bar& b) { std::swap(b.high, b.low); })),
         "byte 212: high 1.55658 below low 1.55743: expected high >= low"},
        {"close above high, 401", "EURUSD1440.hst",
         HstFile(401, "EURUSD", 1440, withBar(2, [](Bar& b) { b.close = 1.6; })),
         "byte 300: close 1.6 outside low 1.54868 ... high 1.55663: expected a price within its bar's range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir / c.name;
        WriteText(path, c.bytes);
        try {
            kestrova_cli::ReadHstFile(path, kestrova_cli::PriceField::Close);
            ADD_FAILURE() << "accepted";
        } catch (const kestrova_cli::InputError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(path + ": " + c.expected, 0), 0u) << e.what();
        }
    }
}

// --invalid gap leaves a bar at fault out of a history file as out of an export.
TEST(HstFiles, InvalidGapLeavesOutABarAtFault) {
    TempDir dir;
    const std::vector<Bar> bars = {{1217548800, 1.5574, 1.55743, 1.55738, 1.5574},
                                   {1217808000, 1.5574, 1.55743, 1.55658, 1.6},
                                   {1217894400, 1.5566, 1.55663, 1.54868, 1.5487}};
    WriteText(dir / "EURUSD1440.hst", HstFile(400, "EURUSD", 1440, bars));
    const auto series =
        kestrova_cli::ReadHstFile(dir / "EURUSD1440.hst", kestrova_cli::PriceField::Close, kestrova_cli::InvalidPrices::Gap);
    EXPECT_EQ(series.times, (std::vector<kestrova_cli::Timestamp>{1217548800, 1217894400}));
    EXPECT_EQ(series.prices, (std::vector<double>{1.5574, 1.5487}));
    EXPECT_EQ(series.invalid, (std::vector<kestrova_cli::Timestamp>{1217808000}));
}

TEST(HstFiles, TheToolRefusesABadFileOfTheFolderWithExitTwoAndNoOutput) {
    TempDir dir;
    const fs::path server = dir.path() / "server";
    WriteServerFolder(server);
    const std::string file = (server / "GBPCHF1440.hst").string();
    std::string bytes = ReadText(file);
    WriteText(file, bytes.substr(0, bytes.size() - 7));
    const ToolResult r = RunTool({"nd", "--history", server.string(), "--period", "D1", "--count", "30", "-o",
                                  dir / "out.csv"});
    EXPECT_EQ(r.exit, 2);
    EXPECT_NE(r.err.find(file + ": byte "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(": truncated record"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
    EXPECT_FALSE(fs::exists(dir / "out.csv"));
}

}  // namespace
}  // namespace kestrova_tool_test
