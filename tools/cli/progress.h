// A one-line progress bar on standard error, shown only on a terminal and
// not under CI, so redirected output and logs stay clean. It fits the
// terminal's width and uses no escape codes on a terminal without them
// (TERM=dumb).
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace kestrova_cli {

// The progress line for a terminal `columns` wide, one column short of it so
// that it never wraps: "label [####      ]  45% 2900/6473  0:03 elapsed,
// about 0:04 left", with a shorter bar, then without the counts, then
// without the label where it does not fit; below 40 columns only
// " 45% 0:03, 0:04 left".
std::string ProgressText(std::string_view label, int done, int total, double elapsedSeconds, int columns);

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
    int columns_;             // of the terminal
    bool escapes_;            // it takes the escape that clears to the line's end
    std::size_t drawn_ = 0;   // length of the line drawn last
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now(), lastDrawn_;
    int lastPermille_ = -1;
};

}  // namespace kestrova_cli
