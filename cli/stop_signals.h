// The signals that stop a generate run: Ctrl-C, a termination, or the reader of the listing gone.
#pragma once

#include <csignal>
#include <iterator>

namespace ineq::cli {

// The signal that stops the run, or 0.
int stopSignal();

// While a run goes on, the stop signals only note themselves in stopSignal, so that the run ends
// between two attempts of its constructions and cleans up after itself; restore puts the earlier
// handlers back.
class StopSignals {
public:
    StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    ~StopSignals() { restore(); }

    // After the reader of stdout has gone, what is left in its buffer fails again at exit; that
    // must not end the process by the signal, so SIGPIPE is then ignored instead.
    void restore();

private:
    using Handler = void (*)(int);
    Handler previous_[3];  // for SIGINT, SIGTERM and SIGPIPE
    bool restored_ = false;
};

}  // namespace ineq::cli
