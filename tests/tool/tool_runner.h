// Runs the built kestrova tool and reads what it wrote: the helpers of the
// end-to-end tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kestrova_tool_test {

struct ToolResult {
    int exit = -1;    // exit status, or -1 when the tool did not exit normally
    int signal = 0;   // the signal that ended it, when one did
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs the tool with `args` in folder `cwd` (the current folder when empty),
// with standard input closed and CI set, as under CI.
ToolResult RunTool(const std::vector<std::string>& args, const std::filesystem::path& cwd = {});

// Where the tool's standard streams go instead.
struct Streams {
    std::string input = "/dev/null";  // standard input read from this file
    std::string output;               // standard output written to this file (empty: captured)
    bool closedOutput = false;        // standard output closed
    bool brokenPipe = false;          // standard output a pipe whose reader has gone
};
ToolResult RunTool(const std::vector<std::string>& args, const std::filesystem::path& cwd, const Streams& streams);

// A fresh folder, removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

std::filesystem::path Fixture(const std::string& name);
std::string ReadText(const std::filesystem::path& path);
void WriteText(const std::filesystem::path& path, const std::string& text);

// A CSV as the tool writes it: the header fields and the rows' fields.
struct Csv {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};
Csv ParseCsv(const std::string& text);
// The field as the double it was written from (shortest round-trip form).
double ToDouble(const std::string& field);

// Names of the files in a folder.
std::vector<std::string> FileNames(const std::filesystem::path& folder);

}  // namespace kestrova_tool_test
