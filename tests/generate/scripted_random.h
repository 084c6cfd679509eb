// Random sources for driving the generator draw by draw.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>

#include "model/random.h"

namespace ineq::test {

// Thrown when the code under test draws more than the script (and any fallback) allows.
struct TooManyDraws : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The uniform value whose draw "a random integer below n" yields k: the middle of k's interval.
constexpr double pick(int k, int n) { return (k + 0.5) / n; }

// Hands out scripted values in order. Once they are used up it either throws, or (with a fallback
// seed) carries on with a seeded source for at most fallbackLimit more draws, so a loop that never
// ends fails instead of hanging.
class ScriptedRandom final : public Random {
public:
    ScriptedRandom() = default;
    ScriptedRandom(std::uint64_t fallbackSeed, long fallbackLimit)
        : fallback_(std::make_unique<SeededRandom>(fallbackSeed)), fallbackLimit_(fallbackLimit) {}

    // Queues the draw "below(n) yields k".
    ScriptedRandom& then(int k, int n) {
        values_.push_back(pick(k, n));
        return *this;
    }
    ScriptedRandom& value(double v) {
        values_.push_back(v);
        return *this;
    }
    double next() override {
        if (!values_.empty()) {
            double v = values_.front();
            values_.pop_front();
            return v;
        }
        if (fallback_ && fallbackUsed_++ < fallbackLimit_) return fallback_->next();
        throw TooManyDraws("drew past the end of the script (" + std::to_string(fallbackUsed_) +
                           " fallback draws)");
    }
    std::size_t left() const { return values_.size(); }

private:
    std::deque<double> values_;
    std::unique_ptr<SeededRandom> fallback_;
    long fallbackLimit_ = 0;
    long fallbackUsed_ = 0;
};

// Runs work and waits for it at most the given time. A hung thread cannot be stopped, so a timeout
// ends the whole test program with a message instead of letting it hang.
inline void withinSeconds(int seconds, const char* what, const std::function<void()>& work) {
    auto done = std::async(std::launch::async, work);
    if (done.wait_for(std::chrono::seconds(seconds)) == std::future_status::timeout) {
        std::fprintf(stderr, "%s did not finish within %d s: it hangs\n", what, seconds);
        std::fflush(stderr);
        std::_Exit(1);
    }
    done.get();
}

}  // namespace ineq::test
