// What a platform must do for the screen: show a frame, deliver keys, sound a beep (and hear which
// puzzle file is open, where it cares).
#pragma once

#include <optional>
#include <string>

#include "screen/framebuffer.h"

namespace ineq {

struct Key {
    enum class Kind { Char, Enter, Backspace, Escape };
    Kind kind = Kind::Char;
    char ch = 0;  // for Kind::Char, case kept

    static Key character(char c) { return {Kind::Char, c}; }
    static Key enter() { return {Kind::Enter, 0}; }
    static Key backspace() { return {Kind::Backspace, 0}; }
    static Key escape() { return {Kind::Escape, 0}; }
};

// Thrown by a backend when the user closes the program's window: the program ends with this status.
// Deliberately not a std::exception, so no failure trap of a program swallows it.
struct SessionEnded {
    int status = 0;
};

struct Backend {
    virtual void present(const Framebuffer& frame) = 0;  // show the current frame
    // A key if one is waiting, else nothing; never blocks for long, idles the CPU when nothing waits.
    virtual std::optional<Key> pollKey() = 0;
    virtual void beep(int hertz, int milliseconds) = 0;  // returns when the tone has ended
    // Told the puzzle file the program has just read or saved, the one it has open; a web page
    // offers that one for download. Nothing else needs to know.
    virtual void puzzleOpened(const std::string& /*path*/) {}
    virtual ~Backend() = default;
};

// Shows nothing and has no keys: for drawing a frame to a file.
struct NullBackend final : Backend {
    void present(const Framebuffer&) override {}
    std::optional<Key> pollKey() override { return std::nullopt; }
    void beep(int, int) override {}
};

}  // namespace ineq
