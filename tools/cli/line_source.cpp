#include "line_source.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include "price_table.h"

namespace kestrova_cli {

namespace {
constexpr std::size_t kReadBytes = std::size_t{1} << 16;
}

LineSource::LineSource(std::string_view text, std::string name)
    : name_(std::move(name)), memory_(text), ended_(true) {}

LineSource::LineSource(int fd, std::string name, bool owned) : name_(std::move(name)), fd_(fd), owned_(owned) {}

LineSource LineSource::Open(const std::string& path) {
    if (path == "-") return LineSource(STDIN_FILENO, "standard input", false);
    // A folder opens but reads as nothing; say what it is.
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        throw InputError(fmt::format("{}: is a folder: expected a CSV file (--history reads a folder of exports)", path));
    }
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw InputError(fmt::format("{}: cannot open: {}", path, std::strerror(errno)));
    return LineSource(fd, path, true);
}

LineSource::~LineSource() {
    if (owned_ && fd_ >= 0) close(fd_);
}

LineSource::LineSource(LineSource&& other) noexcept
    : name_(std::move(other.name_)), fd_(other.fd_), owned_(other.owned_), memory_(other.memory_),
      buffer_(std::move(other.buffer_)), begin_(other.begin_), ended_(other.ended_), started_(other.started_),
      line_(other.line_) {
    other.owned_ = false;
}

bool LineSource::Fill() {
    if (ended_) return false;
    buffer_.erase(0, begin_);  // only the current line is kept
    begin_ = 0;
    const std::size_t kept = buffer_.size();
    buffer_.resize(kept + kReadBytes);
    ssize_t got;
    do {
        got = read(fd_, buffer_.data() + kept, kReadBytes);
    } while (got < 0 && errno == EINTR);
    if (got < 0) throw InputError(fmt::format("{}: cannot read: {}", name_, std::strerror(errno)));
    buffer_.resize(kept + static_cast<std::size_t>(got));
    if (got == 0) ended_ = true;
    return got > 0;
}

bool LineSource::Next(std::string_view& line) {
    if (!started_) {
        while (Data().size() < 3 && Fill()) {}
        if (Data().starts_with("\xEF\xBB\xBF")) begin_ = 3;
        started_ = true;
    }
    std::size_t at = begin_;  // next byte to look at
    for (;;) {
        const std::string_view data = Data();
        for (; at < data.size(); ++at) {
            const char c = data[at];
            if (c == '\n') break;
            const int column = static_cast<int>(at - begin_) + 1;
            if (c == '\0') {
                throw InputError(fmt::format("{}:{}:{}: a NUL byte: expected a text file", name_, line_ + 1, column));
            }
            if (c == '\r' && at + 1 < data.size() && data[at + 1] != '\n') {
                throw InputError(fmt::format("{}:{}:{}: a line end of CR alone: expected lines ended by LF or "
                                             "CRLF",
                                             name_, line_ + 1, column));
            }
        }
        if (at < data.size() || ended_) break;
        if (at - begin_ > kMaxLineBytes) {
            throw InputError(fmt::format("{}:{}: a line longer than {} bytes: expected one bar per line", name_,
                                         line_ + 1, kMaxLineBytes));
        }
        const std::size_t offset = at - begin_;
        // A CR last in the bytes read so far is looked at again with the byte after it.
        const bool carriageLast = offset > 0 && data[at - 1] == '\r';
        Fill();
        at = begin_ + offset - (carriageLast ? 1 : 0);
    }
    const std::string_view data = Data();
    if (begin_ >= data.size()) return false;
    if (at - begin_ > kMaxLineBytes) {
        throw InputError(fmt::format("{}:{}: a line longer than {} bytes: expected one bar per line", name_,
                                     line_ + 1, kMaxLineBytes));
    }
    line = data.substr(begin_, at - begin_);
    if (line.ends_with('\r')) line.remove_suffix(1);
    begin_ = at < data.size() ? at + 1 : data.size();
    ++line_;
    return true;
}

}  // namespace kestrova_cli
