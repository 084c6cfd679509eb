/*
 * Lays out the player's screens and maps presses on them back to cells and keys. Drawing and press
 * handling read the same geometry functions and tables, so a button, panel row or menu choice that
 * moves there moves for both. drawPlayer paints a whole frame from a PlayerView on a cleared
 * screen: cells, signs, panel, then message. The start menu works the same way from a StartMenu,
 * with its rows built anew for each drawing and each press.
 */
#include "views/player_view.h"

#include <cstdlib>

#include "generate/filter.h"
#include "views/message_area.h"
#include "screen/scaled_strokes.h"
#include "screen/strokes.h"

namespace ineq {

using namespace player_layout;

Point cellCorner(int c, int r) { return {kBoardLeft + kCellPitch * c, kBoardTop + kCellPitch * r}; }

Point markPoint(int c, int r, int k) {
    // Place 0 is unused, so digits index the table directly: 1 and 2 at the top, 3 in the middle,
    // 4 and 5 at the bottom.
    static constexpr Point kPlace[6] = {{0, 0}, {6, 6}, {18, 6}, {12, 12}, {6, 18}, {18, 18}};
    const Point p = cellCorner(c, r);
    return {p.x + kPlace[k].x, p.y + kPlace[k].y};
}

Point largeDigitPoint(int c, int r) {
    const Point p = cellCorner(c, r);
    return {p.x + 17, p.y + 4};
}

Point acrossSignPoint(int c, int r) {
    const Point p = cellCorner(c, r);
    // The gap runs from kCellSize to kCellPitch, so half their sum is its middle; the sign stands
    // there, level with the middle of the cell.
    return {p.x + (kCellSize + kCellPitch) / 2, p.y + kCellSize / 2};
}

Point downSignPoint(int c, int r) {
    const Point p = cellCorner(c, r);
    return {p.x + kCellSize / 2, p.y + (kCellSize + kCellPitch) / 2};
}

std::string clockText(std::int64_t elapsedMs) {
    // Part seconds are cut off: 185000 ms shows as "3:05", and 3725000 ms as "1:02:05". Hours
    // appear only from 3600 seconds on.
    const std::int64_t seconds = elapsedMs / 1000;
    auto two = [](std::int64_t n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
    if (seconds >= 3600) return std::to_string(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60);
    return std::to_string(seconds / 60) + ":" + two(seconds % 60);
}

namespace {

const char* colourCommand(int colour) {
    static constexpr const char* kCommands[16] = {"c0", "c1", "c2",  "c3",  "c4",  "c5",  "c6",  "c7",
                                                  "c8", "c9", "c10", "c11", "c12", "c13", "c14", "c15"};
    // The mask keeps the index inside the 16 entries for every int.
    return kCommands[colour & 15];
}

// A preview colour command ("c3") as its colour.
int colourOf(const char* command) {
    // Reads "c12" as 12; a null pointer or a command that does not start with 'c' gives the colour
    // of a plain mark.
    return command != nullptr && command[0] == 'c' ? std::atoi(command + 1) & 15 : player_colour::kMark;
}

// The digit and sign drawers are given no position, so the drawing point has to be set before each
// of them.
void moveTo(Screen& s, Point p) {
    s.frame().curX = p.x;
    s.frame().curY = p.y;
}

// Leaves the text colour changed; the public drawing functions set it back to 15 when they are
// done.
void printAt(Screen& s, int row, int column, const std::string& text, int colour) {
    s.setTextColour(colour);
    s.locate(row, column);
    s.print(text);
}

// The panel's keys: a row each, the key's letter and what it does.
struct PanelLine {
    int row;
    char key;
    const char* label;
};
// Both drawPanel and pressTarget read this table, so a row's label and its press stay together.
// Each letter must also be a case in PlayerGame::handle, or its row does nothing.
constexpr PanelLine kPanelLines[] = {
    {8, 'p', "mode"},         {9, 'u', "undo"},   {10, 'r', "redo"},    {11, 'f', "fill marks"},
    {12, 'x', "clear marks"}, {13, 'c', "check"}, {14, 'h', "hint"},    {15, 'g', "game id"},
    {16, 'n', "new puzzle"},  {17, 'e', "end"},
};
// The buttons of the digits and of clearing, in a row; each a text cell in a box.
constexpr char kButtons[] = {'1', '2', '3', '4', '5', '0'};
// Three columns are 24 pixels and a box is 12 wide, which leaves 12 free pixels between buttons.
int buttonColumn(int i) { return kPanelColumn + 3 * i; }

// The pixels of a button's box.
struct Box {
    int x1, y1, x2, y2;
    bool holds(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};
Box buttonBox(int i) {
    // Text rows and columns count from 1 and are 8 pixels each. The box stands 2 pixels outside
    // the character on every side, hence -2 and 7 + 2 = 9.
    const int x = (buttonColumn(i) - 1) * 8, y = (kButtonRow - 1) * 8;
    return {x - 2, y - 2, x + 9, y + 9};
}

// With k 0 any entry of the cell matches, and the first one gives the colour. On false, colour is
// left as it was.
bool inPattern(const Hint* h, int c, int r, int k, int& colour) {
    if (h == nullptr || h->kind != HintKind::Step) return false;
    for (const FindingEntry& e : h->step.pattern)
        if (e.col == c && e.row == r && (k == 0 || e.digit == k)) {
            colour = colourOf(e.colour);
            return true;
        }
    return false;
}

void drawMarks(Screen& s, const PlayerView& v, int c, int r) {
    using namespace player_colour;
    const Hint* h = v.hint != nullptr && v.hint->kind == HintKind::Step ? v.hint : nullptr;
    const unsigned marks = v.play->position().marks[c][r];
    int patternColour = 0;
    // Here patternColour is only scratch: it is not even set when seen is nonzero, and below it is
    // read only after a digit's own match.
    const bool involved = h != nullptr && (h->seen[c][r] != 0 || inPattern(h, c, r, 0, patternColour));
    // A cell the hint speaks of shows what it speaks of: its marks, or without them the path's digits.
    const unsigned base = marks != 0 || !involved ? marks : cellMask(h->board.cand[c][r]);
    const int baseColour = marks != 0 ? kMark : kPathCandidate;
    for (int k = 1; k <= 5; ++k) {
        // Digit k is bit k, so a base of 10 (binary 1010) holds the digits 1 and 3. The pattern's
        // colour overrides the mark's, and a removal overrides both; either one draws its digit
        // even where base lacks it. Colour 0 means there is nothing to draw.
        int colour = (base >> k & 1u) != 0 ? baseColour : 0;
        if (involved && inPattern(h, c, r, k, patternColour)) colour = patternColour;
        if (involved && (h->seen[c][r] >> k & 1u) != 0) colour = kRemoval;
        if (colour == 0) continue;
        moveTo(s, markPoint(c, r, k));
        drawSmallDigit(s, k, colourCommand(colour));
    }
}

void drawCell(Screen& s, const PlayerView& v, const RuleBreaks& breaks, int c, int r) {
    using namespace player_colour;
    const Play& play = *v.play;
    const Point p = cellCorner(c, r);
    const bool cursor = c == v.cursorCol && r == v.cursorRow;
    const bool found = v.check != nullptr && (v.check->wrongEntries[c][r] || v.check->lostMarks[c][r]);
    const int cursorColour = v.mode == EntryMode::Marks ? kCursorMarks : kCursor;
    s.box(p.x, p.y, p.x + kCellSize, p.y + kCellSize, found ? kError : cursor ? cursorColour : kBox);
    // The frame is two pixels thick here. Where the cursor stands on a cell the check found, the
    // outer line shows the error and the inner one the cursor, so neither hides the other.
    if (cursor || found) s.box(p.x + 1, p.y + 1, p.x + kCellSize - 1, p.y + kCellSize - 1, cursor ? cursorColour : kError);
    const int digit = play.digit(c, r);
    if (digit == 0) {
        drawMarks(s, v, c, r);
        return;
    }
    // Later tests win: an error replaces the given or entered colour, and the hint's wrong entry
    // replaces the error.
    int colour = play.given(c, r) ? kGiven : kEntered;
    if (breaks.cells[c][r] || (v.check != nullptr && v.check->wrongEntries[c][r])) colour = kError;
    if (v.hint != nullptr && v.hint->kind == HintKind::WrongEntry && v.hint->col == c && v.hint->row == r) colour = kRemoval;
    // A digit's cell in the hint's pattern: a box inside, in the pattern's colour.
    if (int patternColour = 0; inPattern(v.hint, c, r, 0, patternColour))
        s.box(p.x + 2, p.y + 2, p.x + kCellSize - 2, p.y + kCellSize - 2, patternColour);
    moveTo(s, largeDigitPoint(c, r));
    drawLargeDigit(s, digit, colour);
}

void drawSigns(Screen& s, const Board& puzzle, const RuleBreaks& breaks) {
    using namespace player_colour;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            for (const int d : {kAcross, kDown}) {
                const Int code = puzzle.relation[c][r][d];
                // The last column has no neighbour across and the last row none below, so codes
                // stored there are passed over.
                if ((code != kSmaller && code != kLarger) || (d == kAcross ? c : r) == kSize - 1) continue;
                moveTo(s, d == kAcross ? acrossSignPoint(c, r) : downSignPoint(c, r));
                (d == kAcross ? drawAcrossSign : drawDownSign)(s, code, colourCommand(breaks.signs[c][r][d] ? kError : kSign));
            }
}

void drawPanel(Screen& s, const PlayerView& v) {
    using namespace player_colour;
    const Play& play = *v.play;
    printAt(s, 1, kPanelColumn, v.level, kLabel);
    drawPlayerTime(s, play.position().elapsedMs);
    printAt(s, kHintsRow, kPanelColumn, "hints " + std::to_string(play.position().hintsUsed), kLabel);
    printAt(s, kModeRow, kPanelColumn, "mode ", kLabel);
    printAt(s, kModeRow, kPanelColumn + 5, v.mode == EntryMode::Marks ? "marks" : "digits",
            v.mode == EntryMode::Marks ? kCursorMarks : kCursor);
    for (int i = 0; i < int(sizeof kButtons); ++i) {
        const Box b = buttonBox(i);
        s.box(b.x1, b.y1, b.x2, b.y2, kBox);
        printAt(s, kButtonRow, buttonColumn(i), std::string(1, kButtons[i]), kKey);
    }
    // While a hint is on show the next press of h applies it, and the label says so.
    const bool hintShown = v.hint != nullptr && v.hint->kind != HintKind::None;
    for (const PanelLine& l : kPanelLines) {
        printAt(s, l.row, kPanelColumn, std::string(1, l.key), kKey);
        printAt(s, l.row, kPanelColumn + 3, l.key == 'h' && hintShown ? "apply the hint" : l.label, kLabel);
    }
    printAt(s, 19, kPanelColumn, "arrows, ijkm: move", kLabel);
    printAt(s, 20, kPanelColumn, "shift+digit: mark", kLabel);
}

}  // namespace

// Can also be called by itself over a standing frame, as it needs no clearing and restores the
// text colour.
void drawPlayerTime(Screen& s, std::int64_t elapsedMs) {
    // Blanks after it, so that a shorter time leaves nothing of a longer one.
    printAt(s, kTimeRow, kPanelColumn, "time " + clockText(elapsedMs) + "    ", player_colour::kLabel);
    s.setTextColour(15);
}

void drawPlayer(Screen& s, const PlayerView& v) {
    s.clear();
    // The broken rules are worked out once for the frame and shared by the cells and the signs.
    const RuleBreaks breaks = v.play->breaks();
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) drawCell(s, v, breaks, c, r);
    drawSigns(s, v.play->puzzle(), breaks);
    drawPanel(s, v);
    // Lines past the area are dropped. The page line is recognised by being the last, so it has to
    // come last in v.message.
    for (std::size_t i = 0; i < v.message.size() && int(i) < kMessageRows; ++i) {
        const bool pageLine = v.pageLine && i + 1 == v.message.size();
        printAt(s, kMessageRow + int(i), 1, v.message[i], pageLine ? player_colour::kPageLine : player_colour::kMessage);
    }
    s.setTextColour(15);
}

PressTarget pressTarget(int x, int y) {
    PressTarget t;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            const Point p = cellCorner(c, r);
            // The edges belong to the cell, so a press on its box counts.
            if (x < p.x || x > p.x + kCellSize || y < p.y || y > p.y + kCellSize) continue;
            t.kind = PressTarget::Kind::Cell;
            t.col = c;
            t.row = r;
            int nearest = 1 << 30;
            for (int k = 1; k <= 5; ++k) {
                const Point m = markPoint(c, r, k);
                const int dx = std::abs(x - m.x), dy = std::abs(y - m.y);
                // A tie goes to the lower digit: 12 right and 6 down from the corner is 36 from
                // places 1, 2 and 3 alike, and 1 is taken.
                if (dx * dx + dy * dy < nearest) {
                    nearest = dx * dx + dy * dy;
                    t.nearestPlace = k;
                }
            }
            // On a place: within the 5x5 glyph and a pixel round it.
            const Point m = markPoint(c, r, t.nearestPlace);
            if (std::abs(x - m.x) <= 3 && std::abs(y - m.y) <= 3) t.place = t.nearestPlace;
            return t;
        }
    // Button boxes reach 2 pixels into the rows next to them; tried before the panel's rows, they
    // win there.
    for (int i = 0; i < int(sizeof kButtons); ++i)
        if (buttonBox(i).holds(x, y)) {
            t.kind = PressTarget::Kind::Key;
            t.key = Key::character(kButtons[i]);
            return t;
        }
    // The pixel's text cell, from 1: y 100 is row 13, the check row. A panel row answers anywhere
    // from kPanelColumn rightwards, beyond its label too.
    const int row = y / 8 + 1, column = x / 8 + 1;
    if (column >= kPanelColumn)
        for (const PanelLine& l : kPanelLines)
            if (l.row == row) {
                t.kind = PressTarget::Kind::Key;
                t.key = Key::character(l.key);
                return t;
            }
    if (row >= kMessageRow) {
        t.kind = PressTarget::Kind::Key;
        // A press in the message area acts as the blank, which turns the page.
        t.key = Key::character(' ');
    }
    return t;
}

namespace {

// The start menu's choices, a row each: the key, what it does, and when it is offered.
struct MenuLine {
    int row;
    Key key;
    std::string keyText, label;
};

// A choice that is not offered gets no line, so it can be neither seen nor pressed.
std::vector<MenuLine> menuLines(const StartMenu& m) {
    std::vector<MenuLine> lines;
    if (m.canContinue) lines.push_back({3, Key::character('c'), "c", "continue the last puzzle"});
    lines.push_back({4, Key::character('l'), "l", "load a puzzle file"});
    // The third level is on row 9 with key 3. Rows 7 to 12 have room for six levels before the
    // fixed rows 13 and 14.
    for (int i = 0; i < int(std::size(kLevels)); ++i)
        lines.push_back({7 + i, Key::character(char('1' + i)), std::string(1, char('1' + i)), kLevels[i].name});
    if (m.canReturn) lines.push_back({13, Key::escape(), "escape", "back to the puzzle"});
    lines.push_back({14, Key::character('e'), "e", "end"});
    return lines;
}

}  // namespace

void drawStartMenu(Screen& s, const StartMenu& m) {
    using namespace player_colour;
    s.clear();
    printAt(s, 1, 1, "play a puzzle", kMessage);
    printAt(s, 6, 1, "or a new puzzle of a level:", kLabel);
    for (const MenuLine& l : menuLines(m)) {
        printAt(s, l.row, 1, l.keyText, kKey);
        // Leaves two blanks after the key: "c" puts its label in column 4, "escape" in column 9.
        printAt(s, l.row, int(l.keyText.size()) + 3, l.label, kLabel);
    }
    const std::vector<std::string> note = wrapWords(m.note, kTextColumns);
    for (std::size_t i = 0; i < note.size() && kStartNoteRow + int(i) <= kTextRows; ++i)
        printAt(s, kStartNoteRow + int(i), 1, note[i], kMessage);
    s.setTextColour(15);
}

// The column is ignored, so a choice answers along its whole row.
std::optional<Key> startMenuPress(const StartMenu& m, int, int y) {
    for (const MenuLine& l : menuLines(m))
        if (l.row == y / 8 + 1) return l.key;
    return std::nullopt;
}

}  // namespace ineq
