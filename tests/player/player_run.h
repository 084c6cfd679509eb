// Helpers for running the whole player on a scripted backend, its positions in a scratch state
// folder, and for reading its screen back: the cells' boxes, large digits and pencil marks, the
// signs, the panel and the message area, at the view's own coordinates.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/puzzle_file.h"
#include "player/player_app.h"
#include "views/player_view.h"
#include "screen/scaled_strokes.h"
#include "screen/scripted_backend.h"
#include "screen/strokes.h"
#include "tests/editor/editor_run.h"
#include "tests/support/session.h"

namespace ineq::test {

// A scratch folder as the current folder, and XDG_STATE_HOME in it, so that the positions a session
// keeps are the test's own.
class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("XDG_STATE_HOME")) oldState_ = old;
        setenv("XDG_STATE_HOME", (scratch_.path() / "state").c_str(), 1);
    }
    void TearDown() override {
        if (oldState_) {
            setenv("XDG_STATE_HOME", oldState_->c_str(), 1);
        } else {
            unsetenv("XDG_STATE_HOME");
        }
    }
    const ScratchDir& scratch() const { return scratch_; }
    // Every position kept so far gone, for a session that must start afresh.
    void forgetPositions() const { std::filesystem::remove_all(scratch_.path() / "state"); }
    // A session on the puzzle from a fresh start, of these events each after an empty poll.
    template <typename Run>
    void playFresh(Run& run, const std::vector<Key>& keys, const Board& puzzle) const {
        forgetPositions();
        run.events(keys).run(&puzzle);
    }
    // A sample puzzle from the source tree.
    static Board sample(const std::string& name) {
        Board b;
        readPuzzle(std::string(INEQ_SOURCE_DIR) + "/puzzles/" + name + ".txt", b);
        return b;
    }

private:
    ScratchDir scratch_;
    std::optional<std::string> oldState_;
};

// What the player told its outlet.
struct HeardOutlet final : PlayerOutlet {
    std::vector<std::string> messages, games;
    void said(const std::string& text) override { messages.push_back(text); }
    void playing(const std::string& gameId) override { games.push_back(gameId); }
};

// One player session: the script goes into script() before run().
struct PlayerRun {
    RecordingBackend backend;
    Screen screen{backend};
    HeardOutlet heard;
    PlayerOptions options{1, &heard};
    int status = -1;
    bool pollsAfterScript = false;  // the program asked for more than the script had
    bool endedByClose = false;

    ScriptedBackend& script() { return backend.script; }
    // Each event after an empty poll.
    PlayerRun& events(const std::vector<Key>& keys) {
        for (const Key& k : keys) backend.script.key(k);
        return *this;
    }
    PlayerRun& run(const Board* puzzle = nullptr) {
        try {
            status = runPlayer(screen, puzzle, options);
        } catch (const ScriptExhausted&) {
            pollsAfterScript = true;
        }
        return *this;
    }
    const Framebuffer& frame() const { return screen.frame(); }
    // The message area's lines, trailing blanks dropped, empty lines left out at the end.
    std::vector<std::string> message() const {
        std::vector<std::string> lines;
        for (int row = player_layout::kMessageRow; row < player_layout::kMessageRow + player_layout::kMessageRows; ++row)
            lines.push_back(textRow(frame(), row));
        while (!lines.empty() && lines.back().empty()) lines.pop_back();
        return lines;
    }
    // The message area's lines joined by blanks.
    std::string messageText() const {
        std::string text;
        for (const std::string& l : message()) text += (text.empty() ? "" : " ") + l;
        return text;
    }
    // A row of the panel, from its column on.
    std::string panel(int row) const {
        std::string text = textCells(frame(), row, player_layout::kPanelColumn, kTextColumns);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }
};

// A blank frame with one large digit (or one small one) drawn where a cell of the board has it.
inline Framebuffer largeDigitFrame(int c, int r, int digit, int colour) {
    const Point p = largeDigitPoint(c, r);
    return glyphFrame(p.x, p.y, [&](Screen& s) { drawLargeDigit(s, digit, colour); });
}
inline Framebuffer markFrame(int c, int r, int k, int colour) {
    const Point p = markPoint(c, r, k);
    std::string command = "c";
    command += std::to_string(colour);
    return glyphFrame(p.x, p.y, [&](Screen& s) { drawSmallDigit(s, k, command.c_str()); });
}

// Adds "k:colour" to a list of marks as cellMarks writes it; colour "?" for none it knows.
inline void addMark(std::string& marks, int k, const std::string& colour) {
    if (!marks.empty()) marks += ' ';
    marks += std::to_string(k);
    marks += ':';
    marks += colour;
}

// The inside of a cell, within its cursor box: where the digit or the marks stand.
inline std::string cellInside(const Framebuffer& fb, int c, int r) {
    const Point p = cellCorner(c, r);
    return pixels(fb, p.x + 3, p.y + 3, p.x + player_layout::kCellSize - 3, p.y + player_layout::kCellSize - 3);
}

// The large digit a cell shows and its colour ("4 in 11"), "empty", or "marks" when it holds
// anything else.
inline std::string cellDigit(const Framebuffer& fb, int c, int r) {
    const std::string inside = cellInside(fb, c, r);
    if (inside.find_first_not_of(".\n") == std::string::npos) return "empty";
    for (int colour = 1; colour < 16; ++colour)
        for (int d = 1; d <= 5; ++d)
            if (cellInside(largeDigitFrame(c, r, d, colour), c, r) == inside)
                return std::to_string(d) + " in " + std::to_string(colour);
    return "marks";
}

// The 5x5 square of a cell's mark place k.
inline std::string markSquare(const Framebuffer& fb, int c, int r, int k) {
    const Point p = markPoint(c, r, k);
    return pixels(fb, p.x - 2, p.y - 2, p.x + 2, p.y + 2);
}

// The pencil marks a cell shows, with their colours: "1:7 3:2" (mark 1 in colour 7, mark 3 in 2);
// "" for none, "?" for a place that shows something else.
inline std::string cellMarks(const Framebuffer& fb, int c, int r) {
    std::string out;
    for (int k = 1; k <= 5; ++k) {
        const std::string seen = markSquare(fb, c, r, k);
        if (seen.find_first_not_of(".\n") == std::string::npos) continue;
        std::string found = "?";
        for (int colour = 1; colour < 16; ++colour)
            if (markSquare(markFrame(c, r, k, colour), c, r, k) == seen) found = std::to_string(colour);
        addMark(out, k, found);
    }
    return out;
}

// The colours of a cell's box and of the box just inside it (0 where there is none).
inline std::pair<int, int> cellBoxes(const Framebuffer& fb, int c, int r) {
    const Point p = cellCorner(c, r);
    return {fb.at(p.x, p.y + player_layout::kCellSize / 2), fb.at(p.x + 1, p.y + player_layout::kCellSize / 2)};
}

// The colour of the sign centred there, 0 where none is drawn.
inline int signColour(const Framebuffer& fb, Point centre) {
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (const int colour = fb.at(centre.x + dx, centre.y + dy); colour != 0) return colour;
    return 0;
}

// A press on the middle of a cell (no pencil place there), and on a cell's pencil place k.
inline Key pressOnCell(int c, int r, bool secondary = false) {
    const Point p = cellCorner(c, r);
    return Key::press(p.x + 12, p.y + 3, secondary);
}
inline Key pressOnMark(int c, int r, int k, bool secondary = false) {
    const Point p = markPoint(c, r, k);
    return Key::press(p.x, p.y, secondary);
}

// The keys that take the cursor from (c, r) to (tc, tr) by k and m (right and down, wrapping).
inline std::string cursorKeys(int& c, int& r, int tc, int tr) {
    std::string keys;
    for (; c != tc; c = (c + 1) % kSize) keys += 'k';
    for (; r != tr; r = (r + 1) % kSize) keys += 'm';
    return keys;
}

}  // namespace ineq::test
