// The game: a puzzle and the player's position, every change to it a move that unlimited undo and
// redo walk. A move that would change nothing is refused (returns false) and not recorded; a new
// move after undos drops what redo would have brought back.
#pragma once

#include <cstdint>
#include <vector>

#include "play/hint.h"
#include "play/position.h"

namespace ineq {

class Play {
public:
    // The puzzle's givens and signs, and the position to resume (fitsPuzzle must hold; else throws
    // std::invalid_argument). Counts the puzzle's solutions once, for the check and the hints.
    explicit Play(const Board& puzzle, const Position& start = {});

    const Board& puzzle() const { return puzzle_; }
    const Position& position() const { return position_; }
    const PuzzleSolution& solution() const { return solution_; }
    // The digit the cell holds (given or entered, 0 for none), and whether it is a given.
    int digit(int c, int r) const { return digitAt(puzzle_, position_, c, r); }
    bool given(int c, int r) const { return puzzle_.givens[c][r] != 0; }

    // Enters digit 1..5 in a cell that is not a given; the cell's marks go with it.
    bool enter(int c, int r, int digit);
    // Takes the entry and the marks off a cell.
    bool clear(int c, int r);
    // Turns mark 1..5 of a cell without a digit on or off.
    bool toggleMark(int c, int r, int digit);
    // Every cell without a digit gets the marks the rules leave it (marksFromRules).
    bool fillMarks();
    // Every mark off.
    bool clearMarks();
    // The hint's change (appliedHint), only for a hint made from the position as it stands.
    bool applyHint(const Hint& hint);

    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < history_.size(); }
    bool undo();
    bool redo();

    // Time and hints are kept with the position but are no moves: undo leaves them.
    void addTime(std::int64_t ms) { position_.elapsedMs += ms; }
    // Counts one hint used; the program calls it when it shows a hint.
    void countHint() { ++position_.hintsUsed; }

    // The rules broken now, whether the puzzle is solved, the check, and the hint (all eleven
    // techniques unless told otherwise).
    RuleBreaks breaks() const { return ruleBreaks(puzzle_, position_); }
    bool isSolved() const { return ineq::solved(puzzle_, position_); }
    PositionCheck check() const { return checkPosition(puzzle_, solution_, position_); }
    Hint hint(const Switches& switches = everyTechnique()) const { return hintFor(puzzle_, solution_, position_, switches); }

private:
    // The entries and marks before and after a move; undo puts back the first, redo the second.
    struct Move {
        Int enteredBefore[5][5], enteredAfter[5][5];
        unsigned marksBefore[5][5], marksAfter[5][5];
    };
    // Records the change from position_ to next as a move and makes it; false when nothing changes.
    bool make(const Position& next);

    Board puzzle_;
    Position position_;
    PuzzleSolution solution_;
    std::vector<Move> history_;
    std::size_t done_ = 0;  // the moves of history_ made; those after them are redo's
};

}  // namespace ineq
