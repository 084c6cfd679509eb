/*
 * Routes three signals to one handler that stores the signal's number, for the run to poll through
 * stopSignal until restore.
 */
#include "cli/stop_signals.h"

#include <atomic>

namespace ineq::cli {

namespace {

std::atomic<int> caught{0};
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGPIPE};

extern "C" void onStopSignal(int sig) { caught = sig; }

}  // namespace

int stopSignal() { return caught; }

StopSignals::StopSignals() {
    static_assert(std::size(kStopSignals) == std::size(decltype(previous_){}));
    // Cleared before the handlers go in: a signal noted earlier does not stop this run, and one
    // that arrives during the loop is kept.
    caught = 0;
    for (std::size_t s = 0; s < std::size(kStopSignals); ++s) previous_[s] = std::signal(kStopSignals[s], onStopSignal);
}

void StopSignals::restore() {
    if (restored_) return;
    for (std::size_t s = 0; s < std::size(kStopSignals); ++s)
        std::signal(kStopSignals[s], caught == SIGPIPE && kStopSignals[s] == SIGPIPE ? SIG_IGN : previous_[s]);
    restored_ = true;
}

}  // namespace ineq::cli
