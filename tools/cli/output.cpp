#include "output.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

namespace kestrova_cli {

namespace {

bool gOutputClosed = false;  // the tool was started with standard output closed

[[noreturn]] void Fail(std::string_view name, int error) {
    if (name == kStandardOutput && gOutputClosed) {
        throw OutputError(fmt::format("{}: cannot write: it is closed", kStandardOutput));
    }
    throw OutputError(fmt::format("{}: cannot write: {}", name, std::strerror(error)));
}

}  // namespace

void WriteAll(std::FILE* out, std::string_view bytes, std::string_view name) {
    if (bytes.empty()) return;
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::ferror(out) != 0) {
        Fail(name, errno != 0 ? errno : EIO);
    }
}

void PrintOut(std::string_view text) { WriteAll(stdout, text, kStandardOutput); }

void FinishStandardOutput() {
    static bool finished = false;
    if (finished) return;
    finished = true;
    errno = 0;
    std::cout.flush();
    const bool streamFailed = std::cout.fail();
    int error = errno;
    errno = 0;
    const bool flushFailed = std::fflush(stdout) != 0;
    if (error == 0) error = errno;
    const bool failed = streamFailed || flushFailed || std::ferror(stdout) != 0;
    const bool closeFailed = std::fclose(stdout) != 0;
    if (!failed && !closeFailed) return;
    Fail(kStandardOutput, error != 0 ? error : errno != 0 ? errno : EIO);
}

void PrepareStandardDescriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        if (fd == STDOUT_FILENO) gOutputClosed = true;
        const int opened = open("/dev/null", O_RDONLY);  // the lowest free number: fd
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
    std::signal(SIGPIPE, SIG_DFL);
}

}  // namespace kestrova_cli
