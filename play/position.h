// The player's position on a puzzle, and what its rules say of it: the digits entered and the pencil
// marks shown, which rules they break, whether the puzzle is solved, and the check against the one
// solution. The puzzle is a Board of which only the givens and the signs are read.
#pragma once

#include <cstdint>
#include <string>

#include "model/board.h"

namespace ineq {

struct Position {
    Int entered[5][5]{};     // [c][r]: the digit the player entered, 0 for none; never on a given's cell
    unsigned marks[5][5]{};  // [c][r]: bit k for pencil mark k, 0 when the cell shows no marks
    std::int64_t elapsedMs = 0;  // the time played
    int hintsUsed = 0;
    bool operator==(const Position&) const = default;
};

// The digit a cell holds: its given, else the player's entry, else 0.
inline int digitAt(const Board& puzzle, const Position& p, int c, int r) {
    return puzzle.givens[c][r] != 0 ? puzzle.givens[c][r] : p.entered[c][r];
}

// The rules a position breaks, which need no solution: a digit (given or entered) that repeats in
// its column or row, and a sign whose two cells hold digits against it.
struct RuleBreaks {
    bool repeats[5][5]{};   // [c][r]: the cell's digit stands again in its column or row
    bool signs[5][5][2]{};  // [c][r][kAcross / kDown]: the sign there is broken by its two digits
    bool cells[5][5]{};     // [c][r]: the cell repeats or is one of a broken sign's two cells
    bool any = false;
};
RuleBreaks ruleBreaks(const Board& puzzle, const Position& p);

// Every cell holds a digit and no rule is broken.
bool solved(const Board& puzzle, const Position& p);

// The marks the rules leave each empty cell: the givens and entries placed, then the signs' bounds
// pruned until they change nothing (no technique, no singles); 0 on cells that hold a digit.
void marksFromRules(const Board& puzzle, const Position& p, unsigned (&marks)[5][5]);

// How many solutions the puzzle's givens and signs allow, as far as the check needs to know.
enum class SolutionCount { None, One, Several };
// "no solution", "one solution", "several solutions".
const char* solutionCountName(SolutionCount n);

// The puzzle's solutions counted up to two; with exactly one, solution[c][r] holds it.
struct PuzzleSolution {
    SolutionCount count = SolutionCount::None;
    Int solution[5][5]{};
};
PuzzleSolution solvePuzzle(const Board& puzzle);

// The check of a position against the one solution: the entries that differ from it and the cells
// whose shown marks lack its digit. Without exactly one solution, nothing is marked and count says
// which (none or several).
struct PositionCheck {
    SolutionCount count = SolutionCount::None;
    bool wrongEntries[5][5]{};
    bool lostMarks[5][5]{};
    int wrongCount = 0, lostCount = 0;
};
PositionCheck checkPosition(const Board& puzzle, const PuzzleSolution& solution, const Position& p);

// The entries a hint calls wrong: with one solution those that differ from it, otherwise those that
// take part in a broken rule. wrong[c][r] is set for each; returns how many.
int wrongEntries(const Board& puzzle, const PuzzleSolution& solution, const Position& p, bool (&wrong)[5][5]);
// The words for one wrong entry: "b3 is not 4", or without one solution the rule it breaks
// ("b3 = 4 breaks a rule: b5 holds 4 too").
std::string wrongEntryText(const Board& puzzle, const PuzzleSolution& solution, const Position& p, int c, int r);

// True when the position can stand on the puzzle: entries 0..5 and none on a given's cell, marks
// within bits 1..5 and none on a cell that holds a digit.
bool fitsPuzzle(const Board& puzzle, const Position& p);

}  // namespace ineq
