// The player's screens: the game (the board with large digits and pencil marks, the panel of the
// time, the hints and the keys, the message area) and the start menu; where each thing stands, for
// drawing, for the pointer and for tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "play/game.h"
#include "screen/backend.h"
#include "screen/board_view.h"
#include "screen/screen.h"

namespace ineq {

namespace player_layout {
// Cell (c, r)'s box runs from cellCorner(c, r) kCellSize pixels right and down; the next cell's
// box starts kCellPitch further on, and the signs stand in the gaps between.
inline constexpr int kBoardLeft = 8, kBoardTop = 4, kCellPitch = 32, kCellSize = 24;
inline constexpr int kPanelColumn = 22;  // the panel: text columns 22 to 40 of rows 1 to 20
inline constexpr int kTimeRow = 2, kHintsRow = 3, kModeRow = 4, kButtonRow = 6;
inline constexpr int kMessageRow = 21, kMessageRows = 5;  // the message area: rows 21 to 25, all 40 columns
}  // namespace player_layout

namespace player_colour {
inline constexpr int kBox = 7, kGiven = 15, kEntered = 11, kMark = 7, kSign = 7;
inline constexpr int kCursor = 14, kCursorMarks = 13;  // the cursor in the digit mode and in the mark mode
inline constexpr int kError = 12;          // a broken rule, and what the check finds wrong
inline constexpr int kRemoval = 4;         // what a hint takes off, in the eliminations view's red
inline constexpr int kPathCandidate = 8;   // a hint's cell without marks: the digits the path leaves it
inline constexpr int kKey = 15, kLabel = 7, kMessage = 15, kPageLine = 14;
}  // namespace player_colour

// The top left pixel of a cell's box.
Point cellCorner(int c, int r);
// The centre of the place of pencil mark k (1..5) in a cell, as on a die: 1 and 2 at the top, 3 in
// the middle, 4 and 5 at the bottom.
Point markPoint(int c, int r, int k);
// The pen start (top right corner) of a cell's large digit.
Point largeDigitPoint(int c, int r);
// The centres of the sign between a cell and its right neighbour, and between it and the one below.
Point acrossSignPoint(int c, int r);
Point downSignPoint(int c, int r);

enum class EntryMode { Digits, Marks };

// What the game screen shows.
struct PlayerView {
    const Play* play = nullptr;
    int cursorCol = 0, cursorRow = 0;
    EntryMode mode = EntryMode::Digits;
    // A hint on show: a step's pattern in its preview colours and the removals the marks show, or
    // the wrong entry.
    const Hint* hint = nullptr;
    // The check's finds: wrong entries and cells whose marks lack the solution's digit.
    const PositionCheck* check = nullptr;
    std::string level;                 // the panel's first line
    std::vector<std::string> message;  // the message area's lines, at most kMessageRows
    bool pageLine = false;             // the last of them tells the page of a longer message
};

// The whole game screen, cleared first.
void drawPlayer(Screen& s, const PlayerView& v);
// Only the panel's time line.
void drawPlayerTime(Screen& s, std::int64_t elapsedMs);
// "0:05", "12:34", "1:02:03".
std::string clockText(std::int64_t elapsedMs);

// What a press on the game screen is on: a cell (and the pencil place there), a button of the
// panel, or the message area (which turns its page, as space does).
struct PressTarget {
    enum class Kind { Nothing, Cell, Key };
    Kind kind = Kind::Nothing;
    int col = -1, row = -1;
    int place = 0;         // Cell: the pencil place the press is on, 0 for none
    int nearestPlace = 0;  // Cell: the place nearest to it
    Key key{};             // Key: the key the press stands for
};
PressTarget pressTarget(int x, int y);

// The start menu: load a file or make a puzzle of a level, continue the last puzzle where one is
// kept, go back to the one open; the note (an error, "making a puzzle") under the choices.
struct StartMenu {
    bool canContinue = false;
    bool canReturn = false;
    std::string note;
};
void drawStartMenu(Screen& s, const StartMenu& m);
// The key a press on the start menu stands for: the choice on that row, if any.
std::optional<Key> startMenuPress(const StartMenu& m, int x, int y);
// The text row where the start menu's note begins.
inline constexpr int kStartNoteRow = 16;

}  // namespace ineq
