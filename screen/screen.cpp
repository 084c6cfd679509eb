/*
 * Keeps the text cursor, draws text and circles into the frame and takes keys from the backend.
 * Polling shows a changed frame first, so a program that draws and then polls needs no separate
 * call to present it. pollKey and readLine get their keys through nextPlainKey, while pollInput
 * passes on every event untouched.
 */
#include "screen/screen.h"

namespace ineq {

void Screen::setGraphicsMode() {
    clear();
    textColour_ = 15;
}

void Screen::clear() {
    fb_.clear();
    row_ = 1;
    column_ = 1;
}

void Screen::locate(int row, int column) {
    row_ = row;
    column_ = column;
}

void Screen::print(std::string_view text) {
    for (char ch : text) {
        // Wraps before the next character, not after the 40th: a full row leaves the cursor at
        // column 41, and an endLine then moves down one row, not two.
        if (column_ > kTextColumns) endLine();
        fb_.drawChar(row_, column_, static_cast<unsigned char>(ch), textColour_);
        ++column_;
    }
}

void Screen::endLine() {
    column_ = 1;
    if (++row_ > kTextRows) {
        fb_.scrollTextUp();
        row_ = kTextRows;
    }
}

void Screen::circle(int x, int y, int radius, int colour) {
    // Midpoint circle outline.
    int dx = radius, dy = 0, err = 1 - radius;
    // Walks one eighth of the outline, from (radius, 0) to the diagonal, and mirrors each point
    // eight ways. With radius 2, err starts at -1, so dx stays 2 and (2, 1) follows (2, 0); err is
    // then 2, dx drops to 1 below dy 2, and the loop ends.
    while (dx >= dy) {
        const int pts[8][2] = {{dx, dy}, {dy, dx}, {-dy, dx}, {-dx, dy}, {-dx, -dy}, {-dy, -dx}, {dy, -dx}, {dx, -dy}};
        for (const auto& p : pts) fb_.pset(x + p[0], y + p[1], colour);
        ++dy;
        if (err < 0) {
            err += 2 * dy + 1;
        } else {
            --dx;
            err += 2 * (dy - dx) + 1;
        }
    }
    fb_.curX = x;
    fb_.curY = y;
}

void Screen::show() {
    if (!fb_.changed) return;
    backend_.present(fb_);
    fb_.changed = false;
}

std::optional<Key> Screen::pollInput() {
    show();
    return backend_.pollKey();
}

std::optional<Key> Screen::nextPlainKey() {
    std::optional<Key> key = backend_.pollKey();
    if (!key) return std::nullopt;
    switch (key->kind) {
        case Key::Kind::Char:
            if (!key->alternate) return key;
            // A shifted digit with no typed character is used up and gives nothing.
            if (key->typed == 0) return std::nullopt;
            return Key::character(key->typed);
        case Key::Kind::Enter:
        case Key::Kind::Backspace:
        case Key::Kind::Escape:
            return key;
        // These events are taken from the backend and dropped, so the caller cannot tell them from
        // an empty poll.
        case Key::Kind::Delete:
        case Key::Kind::Up:
        case Key::Kind::Down:
        case Key::Kind::Left:
        case Key::Kind::Right:
        case Key::Kind::Press:
            return std::nullopt;
    }
    return std::nullopt;
}

std::string Screen::pollKey() {
    show();
    const std::optional<Key> key = nextPlainKey();
    if (!key) return "";
    switch (key->kind) {
        case Key::Kind::Char: return std::string(1, key->ch);
        case Key::Kind::Enter: return "\r";
        case Key::Kind::Backspace: return "\b";
        case Key::Kind::Escape: return "\x1b";
        default: return "";
    }
}

std::string Screen::readLine() {
    print("? ");
    std::string line;
    // Characters beyond this length are neither stored nor echoed; Backspace and Enter still work.
    constexpr std::size_t kMaxLine = 200;
    for (;;) {
        // The input cursor: an underscore where the next character goes.
        if (column_ > kTextColumns) endLine();
        fb_.drawChar(row_, column_, '_', textColour_);
        // Drawn once per key: drawing it again on every empty poll would present a frame each time.
        std::optional<Key> key;
        do {
            show();
            key = nextPlainKey();
        } while (!key);
        fb_.drawChar(row_, column_, ' ', textColour_);
        if (key->kind == Key::Kind::Enter) break;
        if (key->kind == Key::Kind::Backspace) {
            if (line.empty()) continue;
            line.pop_back();
            if (column_ > 1) {
                --column_;
            } else if (row_ > 1) {
                // The character to delete ended the row above, before the wrap.
                --row_;
                column_ = kTextColumns;
            }
            fb_.drawChar(row_, column_, ' ', textColour_);
        } else if (key->kind == Key::Kind::Char && line.size() < kMaxLine) {
            line += key->ch;
            print(std::string_view(&key->ch, 1));
        }
    }
    endLine();
    return line;
}

void Screen::waitForKey(char key) {
    for (;;) {
        // Other keys are discarded, and case counts. Without this key, only an exception from the
        // backend ends the wait.
        std::string k = pollKey();
        if (k.size() == 1 && k[0] == key) return;
    }
}

void Screen::beep() {
    // What was drawn before the beep must be visible while it sounds.
    show();
    backend_.beep(800, 440);
}

}  // namespace ineq
