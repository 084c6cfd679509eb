/*
 * Draws a one-line progress bar over itself on standard error and keeps in shown_ whether that
 * line is still to be erased, so that erase writes nothing when there is none.
 */
#include "cli/progress_bar.h"

#include <cstdio>

namespace ineq::cli {

void ProgressBar::erase() {
    if (!shown_) return;
    std::fputs("\r\033[K", stderr);
    shown_ = false;
}

void ProgressBar::update(int done) {
    if (on_ && (!drawn_ || Clock::now() - last_ >= std::chrono::milliseconds(100))) draw(done);
}

void ProgressBar::finish(int done) {
    if (!on_) return;
    draw(done);
    std::fputc('\n', stderr);
    shown_ = false;
}

void ProgressBar::draw(int done) {
    last_ = Clock::now();
    const double seconds = std::chrono::duration<double>(last_ - start_).count();
    const double rate = seconds > 0 ? done / seconds : 0;
    const double left = rate > 0 ? (total_ - done) / rate : 0;
    // Integer division rounds down: 50 done of 200 fill 30 * 50 / 200 = 7 places and leave 23
    // blank. A total of 0 shows a full bar instead of dividing by it.
    const int width = 30, filled = total_ > 0 ? width * done / total_ : width;
    std::fprintf(stderr, "\r[%.*s%*s] %d/%d  %.0f/s  %.0fs left ", filled, "##############################",
                 width - filled, "", done, total_, rate, left);
    std::fflush(stderr);
    drawn_ = shown_ = true;
}

}  // namespace ineq::cli
