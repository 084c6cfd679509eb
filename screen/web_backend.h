// The browser backend (emscripten): the frame on the page's canvas, the page's keys and presses on
// the canvas, the beep through Web Audio, and the puzzle folder kept in the browser's storage.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "model/board.h"
#include "screen/backend.h"
#include "screen/screen.h"

namespace ineq {

class WebBackend final : public Backend {
public:
    void present(const Framebuffer& frame) override;
    // Waits (the page runs on meanwhile) until a key or a press comes or a quarter of a second has
    // passed; before that, stores the puzzle folder if a file in it has changed since it was last
    // stored.
    std::optional<Key> pollKey() override;
    // The tone through Web Audio where the page may play sound; the pause happens either way.
    void beep(int hertz, int milliseconds) override;
    // The page's list of saved puzzles selects it, so that Download takes the open puzzle.
    void puzzleOpened(const std::string& path) override;
};

namespace web {

// The codes the page's script (web/ineq.js) queues for the program, one number an event.
namespace page_code {
constexpr int kEnter = 256, kBackspace = 257, kEscape = 258, kDelete = 259;
constexpr int kUp = 260, kDown = 261, kLeft = 262, kRight = 263;
constexpr int kShiftedDigit = 1 << 16;  // + the typed character * 256 + the digit
constexpr int kPress = 1 << 30;         // + (1 << 29 when secondary) + y * 4096 + x
}  // namespace page_code

// The event a page code stands for; nothing for -1 (no event came) or a code the page never sends.
inline std::optional<Key> pageInput(int code) {
    using namespace page_code;
    if (code >= 0x20 && code < 0x7F) return Key::character(char(code));
    switch (code) {
        case kEnter: return Key::enter();
        case kBackspace: return Key::backspace();
        case kEscape: return Key::escape();
        case kDelete: return Key::of(Key::Kind::Delete);
        case kUp: return Key::of(Key::Kind::Up);
        case kDown: return Key::of(Key::Kind::Down);
        case kLeft: return Key::of(Key::Kind::Left);
        case kRight: return Key::of(Key::Kind::Right);
        default: break;
    }
    if (code >= kShiftedDigit && code < 2 * kShiftedDigit) {
        const int digit = code & 0xFF, typed = (code >> 8) & 0xFF;
        if (digit < '0' || digit > '9' || (typed != 0 && (typed < 0x20 || typed >= 0x7F))) return std::nullopt;
        return Key::shiftedDigit(char(digit), char(typed));
    }
    if (code >= kPress) {
        const int x = code & 0xFFF, y = (code >> 12) & 0xFFF;
        if (x >= kScreenWidth || y >= kScreenHeight || (code & ~(kPress | (1 << 29) | 0xFFFFFF)) != 0) return std::nullopt;
        return Key::press(x, y, (code & (1 << 29)) != 0);
    }
    return std::nullopt;
}

// The puzzle the page's link names after '#' as a game ID; nothing when there is none, and a note
// under the canvas when it cannot be read.
std::optional<Board> linkedPuzzle();

// The file name the name dialogue makes of a typed line, or "" where it would ask again or refuse it
// as a bad filename.
std::string dialogueName(const std::string& typed);

// Keeps the state folder of the programs (XDG_STATE_HOME, where the player keeps its positions) in
// the browser's storage as the puzzle folder is kept: mounts it, reads back what it holds and points
// XDG_STATE_HOME at it; from then on it is stored whenever a file in it has changed by the time the
// program next asks for a key. To be called before runOnPage.
void keepStateFolder();

// Writes the text into the page's live region, which a screen reader reads out.
void announce(const std::string& text);

// Makes the page's address the link to the puzzle of this game ID (without loading the page again),
// so that a reload comes back to it, and shows the link for sharing.
void linkPuzzle(const std::string& gameId);

// Runs a program on the page: mounts the stored puzzle folder, adds the sample puzzles it lacks,
// makes it the current folder, runs the program, stores the folder and tells the page the status.
// The page hears of each puzzle file the program reads or writes, its open puzzle.
int runOnPage(const char* name, const std::function<int(Screen&)>& program);

}  // namespace web

}  // namespace ineq
