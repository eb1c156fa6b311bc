// A one-line progress bar on standard error, shown only on a terminal and
// not under CI, so redirected output and logs stay clean.
#pragma once

#include <chrono>
#include <string>

namespace kestrova_cli {

class ProgressBar {
public:
    // `label` is shown before the bar ("rolling history").
    ProgressBar(std::string label, bool wanted);
    ~ProgressBar();  // clears the line
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // Shows "label [#####     ]  45% 2900/6473  0:03 elapsed, about 0:04 left".
    void Update(int done, int total);

    // Whether a bar is drawn: standard error is a terminal and CI is not set.
    static bool Visible();

private:
    std::string label_;
    bool shown_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now(), lastDrawn_;
    int lastPermille_ = -1;
};

}  // namespace kestrova_cli
