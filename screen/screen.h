// The screen the programs draw on: graphics, the text grid with its cursor, keys and presses, the
// beep, the clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/puzzle_file.h"
#include "screen/backend.h"
#include "screen/framebuffer.h"

namespace ineq {

class Screen final : public LineConsole {
public:
    explicit Screen(Backend& backend) : backend_(backend) {}

    Framebuffer& frame() { return fb_; }
    const Framebuffer& frame() const { return fb_; }

    // Clears the screen to colour 0, cursor to row 1, column 1, text colour 15.
    void setGraphicsMode();
    void clear();
    void setTextColour(int colour) { textColour_ = colour; }
    int textColour() const { return textColour_; }
    void locate(int row, int column);
    // Each character drawn as a full cell; wraps after column 40 and scrolls below row 25.
    void print(std::string_view text);
    void printText(std::string_view text) override { print(text); }
    void endLine() override;
    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }

    void box(int x1, int y1, int x2, int y2, int colour) { fb_.box(x1, y1, x2, y2, colour); }
    void fillBox(int x1, int y1, int x2, int y2, int colour) { fb_.fillBox(x1, y1, x2, y2, colour); }
    // Radius 0 sets one pixel; the current point becomes the centre.
    void circle(int x, int y, int radius, int colour);

    // Returns at once: "" when no key waits, else the key (one character, case kept; Enter is "\r").
    // The arrows, Delete and pointer presses are no keys here: they give "", and a shifted digit
    // gives the character the keyboard typed for it.
    std::string pollKey();
    // Returns at once: the next event of every kind, or nothing when none waits.
    std::optional<Key> pollInput();
    // Prints "? " and reads a line with echo; Backspace deletes, Enter ends.
    std::string readLine() override;
    // Reads keys without echo until this one is pressed.
    void waitForKey(char key);
    // About 800 Hz for 0.44 s; returns when it has ended.
    void beep();
    // Tells the backend the puzzle file just read or saved.
    void puzzleOpened(const std::string& path) { backend_.puzzleOpened(path); }
    // The backend's steady clock in milliseconds (a script's own clock in a scripted session).
    std::int64_t milliseconds() { return backend_.milliseconds(); }

    // Interprets a stroke string from the current point.
    void render(std::string_view strokes);
    int strokeColour() const { return strokeColour_; }

private:
    void show();
    // The next key as the programs without the newer kinds of input read it, or nothing.
    std::optional<Key> nextPlainKey();

    Backend& backend_;
    Framebuffer fb_;
    int row_ = 1, column_ = 1;
    int textColour_ = 15;
    int strokeColour_ = 15;
};

}  // namespace ineq
