#include "progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <sys/ioctl.h>
#include <unistd.h>

#include <fmt/format.h>

namespace kestrova_cli {

bool ProgressBar::Visible() {
    const char* ci = std::getenv("CI");
    // An empty CI variable counts as not set.
    return isatty(STDERR_FILENO) == 1 && (ci == nullptr || *ci == '\0');
}

namespace {

// The terminal's width: its own, else $COLUMNS, else 80.
int TerminalColumns() {
    struct winsize size {};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    if (const char* columns = std::getenv("COLUMNS")) {
        const int n = std::atoi(columns);
        if (n > 0) return n;
    }
    return 80;
}

// Whether the terminal takes ANSI escapes: not a dumb one, nor one of unknown kind.
bool TakesEscapes() {
    const char* term = std::getenv("TERM");
    return term != nullptr && *term != '\0' && std::string_view(term) != "dumb";
}

// "0:07", "12:34", "1:02:03".
std::string Clock(double seconds) {
    // Rounding before splitting keeps the parts in range: 59.6 seconds gives 1:00, not 0:60.
    const long s = std::lround(seconds);
    if (s >= 3600) return fmt::format("{}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
    return fmt::format("{}:{:02}", s / 60, s % 60);
}

}  // namespace

std::string ProgressText(std::string_view label, int done, int total, double elapsedSeconds, int columns) {
    const int room = std::max(columns - 1, 1);
    const int permille = total > 0 ? static_cast<int>(1000LL * done / total) : 0;
    // What is left at the rate so far; nothing to go on before the first windows are done.
    const bool estimate = done > 0 && done < total;
    const std::string left = estimate ? Clock(elapsedSeconds * (total - done) / done) : "";
    if (columns < 40) {
        std::string text = fmt::format("{:3}% {}{}", permille / 10, Clock(elapsedSeconds),
                                       estimate ? fmt::format(", {} left", left) : "");
        return text.substr(0, static_cast<std::size_t>(room));
    }
    const std::string tail = fmt::format(" {:3}% {}/{}  {} elapsed{}", permille / 10, done, total,
                                         Clock(elapsedSeconds), estimate ? fmt::format(", about {} left", left) : "");
    const std::string shortTail = fmt::format(" {:3}% {}{}", permille / 10, Clock(elapsedSeconds),
                                              estimate ? fmt::format(", {} left", left) : "");
    constexpr int kMinBar = 10, kMaxBar = 40;
    const auto bar = [&](int width) {
        const int filled = permille * width / 1000;
        return fmt::format("[{:#<{}}{:<{}}]", "", filled, "", width - filled);
    };
    const auto fits = [&](std::string_view head, std::string_view end) {
        return static_cast<int>(head.size() + end.size()) + kMinBar + 2 <= room;
    };
    std::string head = label.empty() ? std::string() : std::string(label) + " ";
    std::string end = tail;
    if (!fits(head, end)) end = shortTail;
    if (!fits(head, end)) head.clear();
    const int width = std::clamp(room - static_cast<int>(head.size() + end.size()) - 2, kMinBar, kMaxBar);
    return (head + bar(width) + end).substr(0, static_cast<std::size_t>(room));
}

ProgressBar::ProgressBar(std::string label, bool wanted)
    : label_(std::move(label)), shown_(wanted && Visible()), columns_(TerminalColumns()), escapes_(TakesEscapes()) {}

ProgressBar::~ProgressBar() {
    if (shown_ && lastPermille_ >= 0) {
        if (escapes_) fmt::print(stderr, "\r\033[K");
        else fmt::print(stderr, "\r{:{}}\r", "", drawn_);
    }
    std::fflush(stderr);
}

void ProgressBar::Update(int done, int total) {
    if (!shown_ || total <= 0) return;
    const int permille = static_cast<int>(1000LL * done / total);
    const auto now = std::chrono::steady_clock::now();
    if (permille == lastPermille_ && now - lastDrawn_ < std::chrono::seconds(1)) return;  // the clock still moves
    lastPermille_ = permille;
    lastDrawn_ = now;
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    const std::string text = ProgressText(label_, done, total, elapsed, columns_);
    if (escapes_) {
        fmt::print(stderr, "\r{}\033[K", text);
    } else {
        // Blanks over what the longer line before left.
        fmt::print(stderr, "\r{}{:{}}", text, "", drawn_ > text.size() ? drawn_ - text.size() : 0);
    }
    drawn_ = text.size();
    std::fflush(stderr);
}

}  // namespace kestrova_cli
