// A backend for tests: keys and presses come from a script, frames and beeps are kept for
// inspection, and the clock moves only when the script says.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include "screen/backend.h"

namespace ineq {

// Thrown when a program polls after the script is used up, so a test that forgets a key fails fast.
// Not a std::exception, so no failure trap of a program swallows it.
struct ScriptExhausted {};

class ScriptedBackend final : public Backend {
public:
    // Each character is one key pressed after the program has had an empty poll, as when a person
    // waits for the screen before typing; '\n' is Enter, '\b' Backspace, '\x1b' Escape.
    ScriptedBackend& keys(std::string_view text);
    // The same keys already waiting in the buffer: no empty poll before them.
    ScriptedBackend& typeAhead(std::string_view text);
    // A typed line ended by Enter (for the name dialogue).
    ScriptedBackend& line(std::string_view text);
    // Any one event (an arrow, Delete, a shifted digit, ...) after an empty poll.
    ScriptedBackend& key(const Key& event);
    // A press at framebuffer coordinates after an empty poll; throws std::out_of_range for a point
    // off the frame, which no backend delivers.
    ScriptedBackend& press(int x, int y, bool secondary = false);
    // One empty poll, after which the clock reads this many milliseconds later.
    ScriptedBackend& wait(std::int64_t milliseconds);
    // The user closes the window after an empty poll: the poll after it throws SessionEnded{0}, as
    // the desktop backend does once for each close.
    ScriptedBackend& close();

    void present(const Framebuffer& frame) override;
    std::optional<Key> pollKey() override;
    void beep(int hertz, int milliseconds) override;
    // Starts at 0 and moves only by the script's waits.
    std::int64_t milliseconds() override { return clock_; }

    int beeps() const { return beeps_; }
    int presents() const { return presents_; }
    bool scriptDone() const { return script_.empty(); }
    const Framebuffer& lastFrame() const { return last_; }

private:
    struct Step {
        enum class Kind { Idle, Key, Close };
        Kind kind = Kind::Idle;
        Key key{};
        std::int64_t advance = 0;  // Idle: how far the clock moves during it
    };
    void push(std::string_view text, bool idleFirst);

    std::deque<Step> script_;
    Framebuffer last_;
    int beeps_ = 0;
    int presents_ = 0;
    std::int64_t clock_ = 0;
};

}  // namespace ineq
