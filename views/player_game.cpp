/*
 * Runs one puzzle: an event comes in through handle, changes the cursor, the mode or the position,
 * and leaves a message for draw to show. Changes of the position pass through moved, which alone
 * decides when the hint and the check on show have gone stale and when the puzzle counts as just
 * solved. The hint and the check are never on show together, as asking for one drops the other. A
 * press is first translated to a cell or to a key, and a key then takes the same path as a typed
 * one.
 */
#include "views/player_game.h"

#include <deque>
#include <filesystem>
#include <system_error>

#include "generate/filter.h"
#include "model/game_id.h"
#include "model/puzzle_file.h"
#include "play/position_file.h"

namespace ineq {

using namespace player_layout;

// Rates a copy, so the caller's board keeps its state whatever the rating does to its own.
std::string levelLine(const Board& puzzle) {
    Board b = puzzle;
    Switches rating;
    return ratePuzzle(b, rating) ? std::string("level: ") + levelName(rating) : "level: beyond logic";
}

namespace {

std::string hintsText(int n) { return n == 0 ? "no hints" : n == 1 ? "1 hint" : std::to_string(n) + " hints"; }

// "b3, d4" for the cells flagged.
std::string cellList(const bool (&cells)[5][5]) {
    // Goes row by row, though the array is indexed by column first, so the names come out in
    // reading order.
    std::string out;
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c)
            if (cells[c][r]) out.append(out.empty() ? "" : ", ").append(cellName(c, r));
    return out;
}

}  // namespace

// play_ is declared before solved_, so it is ready when solved_ is read from it. A start that is
// solved already thus stops the clock at once and brings no "solved" message. The outlet may be
// null; it is not owned and must outlive the game.
PlayerGame::PlayerGame(const Board& puzzle, const Position& start, std::string level, PlayerOutlet* outlet)
    : play_(puzzle, start), level_(std::move(level)), outlet_(outlet), solved_(play_.isSolved()) {}

std::string PlayerGame::solvedText() const {
    const Position& p = play_.position();
    return "solved in " + clockText(p.elapsedMs) + " with " + hintsText(p.hintsUsed);
}

// An empty text clears the area without telling the outlet.
void PlayerGame::say(const std::string& text) {
    pages_ = MessagePages(text, kTextColumns, kMessageRows);
    if (outlet_ != nullptr && !text.empty()) outlet_->said(text);
}

// From 1900 ms, adding 150 gives 2050 and returns true, as the second goes from 1 to 2; from 1200
// ms, adding 300 is counted but returns false. Time alone does not set unsaved_.
bool PlayerGame::addTime(std::int64_t ms) {
    if (solved_ || ms <= 0) return false;
    const std::int64_t before = play_.position().elapsedMs / 1000;
    play_.addTime(ms);
    return play_.position().elapsedMs / 1000 != before;
}

// When nothing changed, the hint, the check and an old message stay, unless there is a text to
// show. After a change even an empty text is shown, which clears the message of the move before.
void PlayerGame::moved(bool changed, const std::string& text) {
    if (!changed) {
        if (!text.empty()) say(text);
        return;
    }
    hint_.reset();
    check_.reset();
    unsaved_ = true;
    const bool wasSolved = solved_;
    solved_ = play_.isSolved();
    // Only the step from unsolved to solved brings the solved text. Undoing out of a solved
    // position resets solved_, so the clock runs again.
    say(solved_ && !wasSolved ? solvedText() : text);
}

void PlayerGame::moveCursor(int dc, int dr) {
    // Adding kSize keeps the remainder from going negative: on 5 columns, left from column 0 gives
    // (0 - 1 + 5) % 5 = 4.
    col_ = (col_ + dc + kSize) % kSize;
    row_ = (row_ + dr + kSize) % kSize;
}

void PlayerGame::digit(int d, bool mark) {
    if (mark) {
        moved(play_.toggleMark(col_, row_, d));
    } else {
        moved(play_.enter(col_, row_, d));
    }
}

void PlayerGame::clearCell() { moved(play_.clear(col_, row_)); }

PlayerGame::Next PlayerGame::press(const Key& key) {
    const PressTarget t = pressTarget(key.x, key.y);
    // The targets' keys are characters, never presses, so this goes back into handle only once.
    if (t.kind == PressTarget::Kind::Key) return handle(t.key);
    if (t.kind != PressTarget::Kind::Cell) return Next::Play;
    col_ = t.col;
    row_ = t.row;
    // On an empty cell a press on a pencil place turns that mark, and the secondary press the mark
    // whose place is nearest.
    const int place = key.alternate ? t.nearestPlace : t.place;
    if (place != 0 && play_.digit(col_, row_) == 0) moved(play_.toggleMark(col_, row_, place));
    return Next::Play;
}

void PlayerGame::hintKey() {
    // The second press applies the hint on show: every move puts it away, so it is from the
    // position as it stands.
    if (hint_ && hint_->kind != HintKind::None) {
        const Hint h = *hint_;
        moved(play_.applyHint(h), "applied: " + h.text);
        return;
    }
    check_.reset();
    hint_ = play_.hint();
    // A result of kind None is shown but not counted, and the next press searches again instead of
    // applying it. The count is part of the position, so raising it leaves something to save.
    if (hint_->kind != HintKind::None) {
        play_.countHint();
        unsaved_ = true;
    }
    say(hint_->text);
}

void PlayerGame::checkKey() {
    hint_.reset();
    check_ = play_.check();
    const PositionCheck& ch = *check_;
    // Wrong entries and lost marks are reported only against a single solution.
    if (ch.count != SolutionCount::One) {
        say(std::string("check: the puzzle has ") + solutionCountName(ch.count));
        return;
    }
    if (ch.wrongCount == 0 && ch.lostCount == 0) {
        say("check: nothing is wrong so far");
        return;
    }
    // With one wrong entry and two cells of lost marks this reads "check: wrong entry b3; marks
    // without the digit in c1, d4".
    std::string text = "check:";
    if (ch.wrongCount != 0) text += (ch.wrongCount == 1 ? " wrong entry " : " wrong entries ") + cellList(ch.wrongEntries);
    if (ch.wrongCount != 0 && ch.lostCount != 0) text += ";";
    if (ch.lostCount != 0) text += " marks without the digit in " + cellList(ch.lostMarks);
    say(text);
}

PlayerGame::Next PlayerGame::handle(const Key& key) {
    switch (key.kind) {
        case Key::Kind::Up: moveCursor(0, -1); return Next::Play;
        case Key::Kind::Down: moveCursor(0, 1); return Next::Play;
        case Key::Kind::Left: moveCursor(-1, 0); return Next::Play;
        case Key::Kind::Right: moveCursor(1, 0); return Next::Play;
        case Key::Kind::Delete:
        case Key::Kind::Backspace: clearCell(); return Next::Play;
        case Key::Kind::Escape:
            hint_.reset();
            check_.reset();
            say("");
            return Next::Play;
        case Key::Kind::Press: return press(key);
        case Key::Kind::Enter: return Next::Play;
        case Key::Kind::Char: break;
    }
    const char ch = key.ch;
    if (ch >= '1' && ch <= '5') {
        // The alternate key marks in both modes; it does not turn marks mode back to digits.
        digit(ch - '0', key.alternate || mode_ == EntryMode::Marks);
        return Next::Play;
    }
    if (key.alternate) return Next::Play;
    switch (ch) {
        case '0': clearCell(); break;
        case 'i': moveCursor(0, -1); break;
        case 'm': moveCursor(0, 1); break;
        case 'j': moveCursor(-1, 0); break;
        case 'k': moveCursor(1, 0); break;
        case 'p': mode_ = mode_ == EntryMode::Digits ? EntryMode::Marks : EntryMode::Digits; break;
        case 'u':
        case 'z':
            if (const bool done = play_.undo(); done) moved(true, "undone");
            else say("nothing to undo");
            break;
        case 'r':
        case 'y':
            // Redoing the solving move shows the solved text in place of "redone", since moved()
            // sees the puzzle become solved.
            if (const bool done = play_.redo(); done) moved(true, "redone");
            else say("nothing to redo");
            break;
        case 'f':
            if (const bool done = play_.fillMarks(); done) moved(true, "marks filled from the rules");
            else say("the marks are those the rules leave already");
            break;
        case 'x':
            if (const bool done = play_.clearMarks(); done) moved(true, "marks cleared");
            else say("no marks to clear");
            break;
        case 'c': checkKey(); break;
        case 'h': hintKey(); break;
        case 'g': say("game " + gameIdOf(play_.puzzle())); break;
        case ' ': pages_.turn(); break;
        case 'n': return Next::Menu;
        case 'e': return Next::End;
        default: break;
    }
    return Next::Play;
}

void PlayerGame::draw(Screen& s) const {
    // The view points into this object and is used up within the call, so nothing is left pointing
    // at a hint that a later move drops.
    PlayerView v;
    v.play = &play_;
    v.cursorCol = col_;
    v.cursorRow = row_;
    v.mode = mode_;
    v.hint = hint_ ? &*hint_ : nullptr;
    v.check = check_ ? &*check_ : nullptr;
    v.level = level_;
    v.message = pages_.shown();
    v.pageLine = pages_.paged();
    drawPlayer(s, v);
}

}  // namespace ineq
