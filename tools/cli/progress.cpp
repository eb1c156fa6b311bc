/*
 * Redraws one line of standard error in place as work advances and erases it when the object goes
 * away. Update derives the bar, the percentage and the time estimate from the counts and the time
 * since construction, and the last drawn state limits how often it prints.
 */
#include "progress.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include <fmt/format.h>

namespace kestrova_cli {

bool ProgressBar::Visible() {
    const char* ci = std::getenv("CI");
    // An empty CI variable counts as not set.
    return isatty(STDERR_FILENO) == 1 && (ci == nullptr || *ci == '\0');
}

ProgressBar::ProgressBar(std::string label, bool wanted) : label_(std::move(label)), shown_(wanted && Visible()) {}

ProgressBar::~ProgressBar() {
    // -1 means nothing was drawn, so there is no line to erase.
    if (shown_ && lastPermille_ >= 0) fmt::print(stderr, "\r\033[K");
    std::fflush(stderr);
}

namespace {

// "0:07", "12:34", "1:02:03".
std::string Clock(double seconds) {
    // Rounding before splitting keeps the parts in range: 59.6 seconds gives 1:00, not 0:60.
    const long s = std::lround(seconds);
    if (s >= 3600) return fmt::format("{}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
    return fmt::format("{}:{:02}", s / 60, s % 60);
}

}  // namespace

void ProgressBar::Update(int done, int total) {
    if (!shown_ || total <= 0) return;
    // In long long, since 1000 * done could overflow an int. 2900 of 6473 gives 448, so 17 of the
    // 40 cells are filled.
    const int permille = static_cast<int>(1000LL * done / total);
    const auto now = std::chrono::steady_clock::now();
    if (permille == lastPermille_ && now - lastDrawn_ < std::chrono::seconds(1)) return;  // the clock still moves
    lastPermille_ = permille;
    lastDrawn_ = now;
    constexpr int kWidth = 40;
    const int filled = permille * kWidth / 1000;
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    // What is left at the rate so far; nothing to go on before the first windows are done.
    const std::string left =
        done > 0 && done < total ? fmt::format(", about {} left", Clock(elapsed * (total - done) / done)) : "";
    // The two empty strings are padded to widths that add up to kWidth; the closing erase removes
    // what a longer previous line left behind.
    fmt::print(stderr, "\r{} [{:#<{}}{:<{}}] {:3}% {}/{}  {} elapsed{}\033[K", label_, "", filled, "", kWidth - filled,
               permille / 10, done, total, Clock(elapsed), left);
    std::fflush(stderr);
}

}  // namespace kestrova_cli
