#include "tool_runner.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrova_tool_test {

ToolResult RunTool(const std::vector<std::string>& args, const std::filesystem::path& cwd) {
    return RunTool(args, cwd, Streams{});
}

ToolResult RunTool(const std::vector<std::string>& args, const std::filesystem::path& cwd, const Streams& streams) {
    TempDir capture;
    const std::string outPath = capture / "stdout", errPath = capture / "stderr";
    std::vector<std::string> argv = {KESTROVA_TOOL};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (auto& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);

    int pipeEnds[2] = {-1, -1};
    if (streams.brokenPipe && pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
    if (streams.brokenPipe) close(pipeEnds[0]);
    const pid_t pid = fork();
    if (pid == 0) {
        const std::string& outFile = streams.output.empty() ? outPath : streams.output;
        const int in = open(streams.input.c_str(), O_RDONLY);
        const int out = streams.brokenPipe ? pipeEnds[1] : open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (streams.closedOutput) close(1);
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
        setenv("CI", "true", 1);
        execv(pointers[0], pointers.data());
        _exit(127);
    }
    if (streams.brokenPipe) close(pipeEnds[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    ToolResult result;
    result.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    result.out = ReadText(outPath);
    result.err = ReadText(errPath);
    return result;
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrova-tool-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` holds the real folder name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code error;
    // The error_code overload reports a failed removal without throwing out of the destructor.
    std::filesystem::remove_all(path_, error);
}

std::filesystem::path Fixture(const std::string& name) { return std::filesystem::path(KESTROVA_TOOL_FIXTURES) / name; }

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

Csv ParseCsv(const std::string& text) {
    Csv csv;
    std::istringstream in(text);
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::istringstream fieldStream(line);
        std::string field;
        while (std::getline(fieldStream, field, ',')) fields.push_back(field);
        if (first) csv.header = fields;
        else csv.rows.push_back(fields);
        first = false;
    }
    return csv;
}

double ToDouble(const std::string& field) {
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The number must fill the whole field: "1.5x" and an empty field both throw.
    if (ec != std::errc() || ptr != field.data() + field.size()) throw std::runtime_error("not a number: " + field);
    return value;
}

std::vector<std::string> FileNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    // Directory order is unspecified; sorting lets two listings be compared directly.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace kestrova_tool_test
