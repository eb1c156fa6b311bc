// The MQL4 import file declares exactly the functions of the C header, with
// the same result, parameter count, parameter types and parameter names, and
// the same status constants; and the comparison itself notices each kind of
// drift.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "declarations.h"

namespace {

using namespace kestrova_mql4;

// "input" is a reserved word in MQL4; the import file calls that parameter
// "source".
const std::map<std::string, std::string> kRenames = {{"input", "source"}};

// Binary mode leaves line ends as they are; the parsers cope with carriage returns. A file that
// cannot be opened records a failure without stopping the test, and yields empty text.
std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Parse errors on either side count as differences.
std::vector<std::string> Differences(const std::string& header, const std::string& mql) {
    const Parsed h = ParseHeaderExports(header);
    const Parsed q = ParseMqlImports(mql, "Kestrova.dll");
    // Declarations that failed to parse are in neither list, so one unreadable on both sides would
    // pass as agreement if the errors were not added here.
    std::vector<std::string> all;
    for (const auto& e : h.errors) all.push_back("header, not understood: " + e);
    for (const auto& e : q.errors) all.push_back("import file, not understood: " + e);
    for (const auto& d : CompareDeclarations(h.declarations, q.declarations, kRenames)) all.push_back(d);
    return all;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += "  " + line + "\n";
    return text;
}

TEST(ImportFile, MatchesTheHeaderExportByExport) {
    const std::string header = ReadFile(KESTROVA_HEADER_PATH);
    const std::string mql = ReadFile(KESTROVA_MQH_PATH);
    // Stops with the cause, instead of listing each imported function as absent from the header.
    ASSERT_FALSE(ParseHeaderExports(header).declarations.empty()) << "no exports found in the header";
    const auto differences = Differences(header, mql);
    EXPECT_TRUE(differences.empty()) << "kestrova.h and Kestrova.mqh disagree:\n" << Lines(differences);
}

TEST(ImportFile, StatusConstantsMatchTheHeader) {
    const auto header = ParseIntegerDefines(ReadFile(KESTROVA_HEADER_PATH));
    const auto mql = ParseIntegerDefines(ReadFile(KESTROVA_MQH_PATH));
    // Guards against an empty result: with no constants read from either file, both loops below
    // would have nothing to check and the test would pass.
    ASSERT_TRUE(header.count("KESTROVA_E_TOO_LONG"));
    for (const auto& [name, value] : header) {
        // rfind with position 0 tests for a prefix. Besides the status codes, the two bar limits
        // must agree; other integer defines of the header are not compared.
        if (name.rfind("KESTROVA_E_", 0) != 0 && name != "KESTROVA_MAX_BARS" && name != "KESTROVA_MIN_BARS")
            continue;
        const auto found = mql.find(name);
        if (found == mql.end()) {
            ADD_FAILURE() << name << " is missing from the import file";
        } else {
            EXPECT_EQ(found->second, value) << name;
        }
    }
    // The way back covers the status codes alone, so the import file may define other integers
    // that the header lacks.
    for (const auto& [name, value] : mql) {
        if (name.rfind("KESTROVA_E_", 0) == 0) {
            EXPECT_TRUE(header.count(name)) << name << " is in the import file, not in the header";
        }
    }
}

// A small header and import file that agree; each case changes one side and
// names a word the report must contain ("" when the two must still agree).
const char* const kHeader = R"(
#define KESTROVA_API
/* Normalises. */
KESTROVA_API int32_t KESTROVA_CALL NormRange(int32_t start, int32_t end, double top,
                                             double bottom, double* series);
KESTROVA_API double KESTROVA_CALL GetFirstDeriv(int32_t start, int32_t end, double scale,
                                                double* input, double* output);
)";

// Covers both comment styles, a declaration over two lines, array parameters and the renamed
// "input". The cases below search for pieces of this text literally, down to the four blanks after
// "int", so a change of layout here has to be made there too.
const char* const kImports = R"(
#import "Kestrova.dll"
// Normalises.
int    NormRange(int start, int end, double top, double bottom, double &series[]);
double GetFirstDeriv(int start, int end, double scale,
                     double &source[], double &output[]);   /* input is reserved */
#import
)";

// Changes the first occurrence only. Text that is not found fails the test, since the case would
// otherwise run on an unchanged pair and prove nothing.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

struct DriftCase {
    const char* what;
    std::string header;
    std::string imports;
    const char* reported;
};

TEST(ImportFileCheck, ReportsEveryKindOfDrift) {
    const std::string H = kHeader, Q = kImports;
    // Edits of "\n#import\n" hit the closing line alone, because the opening one has the library's
    // name after the word. Positions in the expected texts count from 1 and types appear in their
    // shared form: turning "double top" into "int top" changes the third parameter, so the report
    // reads "parameter 3 is double top in the header, int32 top". Dropping "double bottom, "
    // leaves 4 parameters against the header's 5.
    const DriftCase cases[] = {
        {"unchanged", H, Q, ""},
        {"layout and comments do not matter", H,
         Replace(Q, "int    NormRange(int start,", "int NormRange ( int start , /* x */"), ""},
        {"export missing from the import file", H,
         Replace(Q, "int    NormRange(int start, int end, double top, double bottom, double &series[]);", ""),
         "NormRange: in the header, missing"},
        {"export missing from the header", Replace(H, "KESTROVA_API int32_t", "int32_t"), Q,
         "NormRange: in the import file, not in the header"},
        {"import outside the library's block", H,
         Replace(Q, "\n#import\n", "\n#import\n#import \"other.dll\"\nint Extra(int a);\n#import\n"), ""},
        {"import of another library does not count", H,
         Replace(Q, "#import \"Kestrova.dll\"", "#import \"Other.dll\""), "no #import \"Kestrova.dll\" block"},
        {"result type", H, Replace(Q, "int    NormRange", "double NormRange"), "NormRange: result int32 in the header, double"},
        {"parameter dropped", H, Replace(Q, "double bottom, ", ""), "NormRange: 5 parameters in the header, 4"},
        {"int for double", H, Replace(Q, "double top", "int top"), "parameter 3 is double top in the header, int32 top"},
        {"scalar for series", H, Replace(Q, "double &series[]", "double series"), "parameter 5 is series"},
        {"array without reference", H, Replace(Q, "double &series[]", "double series[]"), "parameter 5 is series"},
        {"parameters swapped", H, Replace(Q, "double top, double bottom", "double bottom, double top"),
         "parameter 3 is named top in the header, bottom"},
        {"reserved word kept", H, Replace(Q, "double &source[]", "double &input[]"), "is named input in the header, input"},
        {"header type unknown to the host", Replace(H, "double* series", "const float* series"), Q,
         "parameter 5 is ?constfloat*"},
        {"header pointer spelt apart", Replace(H, "double* series", "double * series"), Q, ""},
        {"declaration not ended", H, Replace(Q, "double &output[]);", "double &output[])"), "not ended by ';'"},
        {"block not closed", H, Replace(Q, "\n#import\n", "\n"), "is not closed"},
        {"declared twice", H, Replace(Q, "\n#import\n", "int NormRange(int start, int end, double top, double bottom, double &series[]);\n#import\n"),
         "NormRange: declared twice in the import file"},
    };
    for (const auto& c : cases) {
        // Goes through the same function as the test of the real files, so parse errors and
        // comparison results both reach the report.
        const auto differences = Differences(c.header, c.imports);
        const std::string report = Lines(differences);
        // A drift case asks only that its text occurs somewhere in the report, as one edit can
        // cause several lines: swapping top and bottom is reported for parameters 3 and 4, and
        // only the first is looked for. An agreeing case must give no lines at all.
        if (*c.reported == '\0')
            EXPECT_TRUE(differences.empty()) << c.what << ":\n" << report;
        else
            EXPECT_NE(report.find(c.reported), std::string::npos) << c.what << ", report:\n" << report;
    }
}

}  // namespace
