/*
 * Plays a queue of steps as if they were a user's input. The script methods append at the back and
 * return the object, so calls can be chained; each pollKey takes one step from the front and
 * returns its key, passes an idle moment or ends the session.
 */
#include "screen/scripted_backend.h"

#include <stdexcept>
#include <string>

namespace ineq {

void ScriptedBackend::push(std::string_view text, bool idleFirst) {
    for (char ch : text) {
        // An empty Step is an Idle one with no clock advance, so keys("ab") takes four polls:
        // nothing, a, nothing, b.
        if (idleFirst) script_.push_back({});
        switch (ch) {
            case '\n': script_.push_back({Step::Kind::Key, Key::enter()}); break;
            case '\b': script_.push_back({Step::Kind::Key, Key::backspace()}); break;
            case '\x1b': script_.push_back({Step::Kind::Key, Key::escape()}); break;
            default: script_.push_back({Step::Kind::Key, Key::character(ch)}); break;
        }
    }
}

ScriptedBackend& ScriptedBackend::keys(std::string_view text) {
    push(text, true);
    return *this;
}

ScriptedBackend& ScriptedBackend::typeAhead(std::string_view text) {
    push(text, false);
    return *this;
}

ScriptedBackend& ScriptedBackend::line(std::string_view text) {
    push(text, false);
    script_.push_back({Step::Kind::Key, Key::enter()});
    return *this;
}

ScriptedBackend& ScriptedBackend::key(const Key& event) {
    script_.push_back({});
    script_.push_back({Step::Kind::Key, event});
    return *this;
}

ScriptedBackend& ScriptedBackend::press(int x, int y, bool secondary) {
    // Checked before anything is queued, so a bad point throws where the script is written, not
    // when it is played.
    if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight)
        throw std::out_of_range("a press at (" + std::to_string(x) + ", " + std::to_string(y) + ") is off the frame");
    return key(Key::press(x, y, secondary));
}

ScriptedBackend& ScriptedBackend::wait(std::int64_t milliseconds) {
    script_.push_back({Step::Kind::Idle, {}, milliseconds});
    return *this;
}

ScriptedBackend& ScriptedBackend::close() {
    script_.push_back({});
    script_.push_back({Step::Kind::Close, {}});
    return *this;
}

void ScriptedBackend::present(const Framebuffer& frame) {
    // A full copy, so later drawing by the program does not alter the frame kept for inspection.
    last_ = frame;
    ++presents_;
}

std::optional<Key> ScriptedBackend::pollKey() {
    // Returning nothing here would leave loops such as Screen::waitForKey polling forever.
    if (script_.empty()) throw ScriptExhausted{};
    const Step step = script_.front();
    // Removed before the throw below, so a poll after a close goes on with the next step.
    script_.pop_front();
    if (step.kind == Step::Kind::Close) throw SessionEnded{0};
    if (step.kind == Step::Kind::Idle) {
        clock_ += step.advance;
        return std::nullopt;
    }
    return step.key;
}

void ScriptedBackend::beep(int, int) { ++beeps_; }

}  // namespace ineq
