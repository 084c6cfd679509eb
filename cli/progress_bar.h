// The progress line of a generate run on a terminal's standard error, which the listing may share:
// it is erased before any other line is printed and drawn again at most ten times a second.
#pragma once

#include <chrono>

namespace ineq::cli {

class ProgressBar {
public:
    ProgressBar(bool on, int total) : on_(on), total_(total), start_(Clock::now()) {}

    void erase();
    // Draws the bar for done puzzles unless it was drawn less than a tenth of a second ago.
    void update(int done);
    // The last state stays on the screen.
    void finish(int done);

private:
    using Clock = std::chrono::steady_clock;

    void draw(int done);

    bool on_;
    int total_;
    Clock::time_point start_, last_;
    bool drawn_ = false, shown_ = false;
};

}  // namespace ineq::cli
