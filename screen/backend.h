// What a platform must do for the screen: show a frame, deliver input, sound a beep, tell the time
// (and hear which puzzle file is open, where it cares).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "screen/framebuffer.h"

namespace ineq {

// One event of input: a key, or a press of the pointer on the picture.
struct Key {
    enum class Kind { Char, Enter, Backspace, Escape, Delete, Up, Down, Left, Right, Press };
    Kind kind = Kind::Char;
    char ch = 0;  // Char: the character, case kept
    // Char: a digit of the top row typed with Shift held (ch is the digit, whatever the layout);
    // Press: the secondary press (the right button, or a long touch on a web page).
    bool alternate = false;
    // Char with alternate: what the keyboard typed for that key ('!' for Shift+1 on many layouts),
    // which is what a program that knows no alternate digits reads; 0 when it typed nothing printable.
    char typed = 0;
    int x = 0, y = 0;  // Press: framebuffer coordinates, 0..319 and 0..199

    static Key of(Kind kind) { return {.kind = kind}; }
    static Key character(char c) { return {.kind = Kind::Char, .ch = c}; }
    static Key shiftedDigit(char digit, char typedChar) {
        return {.kind = Kind::Char, .ch = digit, .alternate = true, .typed = typedChar};
    }
    static Key enter() { return of(Kind::Enter); }
    static Key backspace() { return of(Kind::Backspace); }
    static Key escape() { return of(Kind::Escape); }
    static Key press(int px, int py, bool secondary = false) {
        return {.kind = Kind::Press, .alternate = secondary, .x = px, .y = py};
    }

    bool operator==(const Key&) const = default;
};

// Thrown by a backend when the user closes the program's window: the program ends with this status.
// Deliberately not a std::exception, so no failure trap of a program swallows it.
struct SessionEnded {
    int status = 0;
};

struct Backend {
    virtual void present(const Framebuffer& frame) = 0;  // show the current frame
    // An event if one is waiting, else nothing; never blocks for long, idles the CPU when nothing waits.
    virtual std::optional<Key> pollKey() = 0;
    virtual void beep(int hertz, int milliseconds) = 0;  // returns when the tone has ended
    // Told the puzzle file the program has just read or saved, the one it has open; a web page
    // offers that one for download. Nothing else needs to know.
    virtual void puzzleOpened(const std::string& /*path*/) {}
    // A steady clock in milliseconds from some fixed moment: for timing, never for the date.
    virtual std::int64_t milliseconds() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    virtual ~Backend() = default;
};

// Shows nothing and has no keys: for drawing a frame to a file.
struct NullBackend final : Backend {
    void present(const Framebuffer&) override {}
    std::optional<Key> pollKey() override { return std::nullopt; }
    void beep(int, int) override {}
};

}  // namespace ineq
