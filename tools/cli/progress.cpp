#include "progress.h"

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include <fmt/format.h>

namespace kestrova_cli {

bool ProgressBar::Visible() {
    const char* ci = std::getenv("CI");
    return isatty(STDERR_FILENO) == 1 && (ci == nullptr || *ci == '\0');
}

ProgressBar::ProgressBar(std::string label, bool wanted) : label_(std::move(label)), shown_(wanted && Visible()) {}

ProgressBar::~ProgressBar() {
    if (shown_ && lastPermille_ >= 0) fmt::print(stderr, "\r\033[K");
    std::fflush(stderr);
}

void ProgressBar::Update(int done, int total) {
    if (!shown_ || total <= 0) return;
    const int permille = static_cast<int>(1000LL * done / total);
    if (permille == lastPermille_) return;
    lastPermille_ = permille;
    constexpr int kWidth = 40;
    const int filled = permille * kWidth / 1000;
    fmt::print(stderr, "\r{} [{:#<{}}{:<{}}] {:3}% {}/{}", label_, "", filled, "", kWidth - filled, permille / 10,
               done, total);
    std::fflush(stderr);
}

}  // namespace kestrova_cli
