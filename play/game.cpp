/*
 * Runs the player's changes to a puzzle as moves on a history that undo and redo walk. The editing
 * methods copy position_, change the copy and hand it to make, which compares the grids and
 * records both states, so a refused edit leaves nothing behind. done_ parts the history: moves
 * before it are made, those from it on can be redone. Elapsed time and the hint count stay out of
 * the moves.
 */
#include "play/game.h"

#include <cstring>
#include <stdexcept>

namespace ineq {

Play::Play(const Board& puzzle, const Position& start) : puzzle_(puzzle), position_(start), solution_(solvePuzzle(puzzle)) {
    if (!fitsPuzzle(puzzle_, position_)) throw std::invalid_argument("the position does not fit the puzzle");
    history_.reserve(256);
}

bool Play::make(const Position& next) {
    if (std::memcmp(next.entered, position_.entered, sizeof next.entered) == 0 &&
        std::memcmp(next.marks, position_.marks, sizeof next.marks) == 0)
        return false;
    Move m;
    std::memcpy(m.enteredBefore, position_.entered, sizeof m.enteredBefore);
    std::memcpy(m.marksBefore, position_.marks, sizeof m.marksBefore);
    std::memcpy(m.enteredAfter, next.entered, sizeof m.enteredAfter);
    std::memcpy(m.marksAfter, next.marks, sizeof m.marksAfter);
    // Moves undone are dropped here: with five recorded and done_ at 3, the fourth and fifth go
    // and the new move becomes the fourth.
    history_.resize(done_);
    history_.push_back(m);
    ++done_;
    std::memcpy(position_.entered, next.entered, sizeof next.entered);
    std::memcpy(position_.marks, next.marks, sizeof next.marks);
    return true;
}

bool Play::enter(int c, int r, int digit) {
    if (digit < 1 || digit > 5 || given(c, r)) return false;
    Position next = position_;
    next.entered[c][r] = Int(digit);
    next.marks[c][r] = 0;
    return make(next);
}

bool Play::clear(int c, int r) {
    // A given needs no test: its entry and marks are already 0, so the copy equals position_ and
    // make refuses it.
    Position next = position_;
    next.entered[c][r] = 0;
    next.marks[c][r] = 0;
    return make(next);
}

bool Play::toggleMark(int c, int r, int digit) {
    if (digit < 1 || digit > 5 || this->digit(c, r) != 0) return false;
    Position next = position_;
    next.marks[c][r] ^= digitBit(digit);
    return make(next);
}

bool Play::fillMarks() {
    Position next = position_;
    marksFromRules(puzzle_, position_, next.marks);
    return make(next);
}

bool Play::clearMarks() {
    Position next = position_;
    std::memset(next.marks, 0, sizeof next.marks);
    return make(next);
}

bool Play::applyHint(const Hint& hint) {
    if (hint.kind == HintKind::None) return false;
    // Time and the hint count are left out of the comparison, so a hint stays usable while the
    // clock runs.
    if (std::memcmp(hint.from.entered, position_.entered, sizeof position_.entered) != 0 ||
        std::memcmp(hint.from.marks, position_.marks, sizeof position_.marks) != 0)
        return false;
    return make(appliedHint(position_, hint));
}

bool Play::undo() {
    if (!canUndo()) return false;
    const Move& m = history_[--done_];
    std::memcpy(position_.entered, m.enteredBefore, sizeof position_.entered);
    std::memcpy(position_.marks, m.marksBefore, sizeof position_.marks);
    return true;
}

bool Play::redo() {
    if (!canRedo()) return false;
    const Move& m = history_[done_++];
    std::memcpy(position_.entered, m.enteredAfter, sizeof position_.entered);
    std::memcpy(position_.marks, m.marksAfter, sizeof position_.marks);
    return true;
}

}  // namespace ineq
