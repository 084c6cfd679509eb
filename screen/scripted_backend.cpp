#include "screen/scripted_backend.h"

namespace ineq {

void ScriptedBackend::push(std::string_view text, bool idleFirst) {
    for (char ch : text) {
        if (idleFirst) script_.push_back(std::nullopt);
        switch (ch) {
            case '\n': script_.push_back(Key::enter()); break;
            case '\b': script_.push_back(Key::backspace()); break;
            case '\x1b': script_.push_back(Key::escape()); break;
            default: script_.push_back(Key::character(ch)); break;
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
    script_.push_back(Key::enter());
    return *this;
}

void ScriptedBackend::present(const Framebuffer& frame) {
    last_ = frame;
    ++presents_;
}

std::optional<Key> ScriptedBackend::pollKey() {
    if (script_.empty()) throw ScriptExhausted{};
    std::optional<Key> key = script_.front();
    script_.pop_front();
    return key;
}

void ScriptedBackend::beep(int, int) { ++beeps_; }

}  // namespace ineq
