// The hint from the player's position: a wrong entry first, else the first step of the explained
// path from the givens and the player's entries that tells the player something new.
#pragma once

#include <string>

#include "check/explain.h"
#include "engine/techniques.h"
#include "play/position.h"

namespace ineq {

enum class HintKind {
    WrongEntry,  // an entry to take back: the first wrong one in cell order (columns outer)
    Step,        // a step of the path: a digit to enter, or marks to take off
    None,        // no step is left; status says why
};

struct Hint {
    HintKind kind = HintKind::None;
    std::string text;  // the words to show: "b3 is not 4", the step's words, or why none is left
    // WrongEntry: the cell and its digit. wrong is set for every entry called wrong (wrongEntries),
    // in any kind of hint: wrongCount of them.
    int col = -1, row = -1, digit = 0;
    bool wrong[5][5]{};
    int wrongCount = 0;
    // Step: the step as the path has it (pattern with its preview colours, every removal, the entry,
    // the words); seen holds the removals the player's marks show (a cell without marks shows
    // all five), and remaining the candidates the path leaves each cell once the step is made.
    ExplainedStep step;
    unsigned seen[5][5]{};
    unsigned remaining[5][5]{};
    // The path's board where the hint stands: the givens and the entries set up and the steps
    // walked past made (for None, the path's end), and its verdict.
    Board board;
    CheckStatus status = CheckStatus::Open;
    // The position it was made from: a hint applies only there.
    Position from;
};

// The givens and the entries placed on the puzzle's board, its candidates set up: where the hint's
// path starts.
Board positionBoard(const Board& puzzle, const Position& p);

// The hint for a position, with the techniques switched on in switches (every one by default).
// solution is solvePuzzle(puzzle), which a caller making many hints keeps.
Hint hintFor(const Board& puzzle, const PuzzleSolution& solution, const Position& p,
             const Switches& switches = everyTechnique());

// The position with the hint applied: a wrong entry cleared; a step's digit entered (its cell's marks
// cleared) and its removals taken off the marks, a cell without marks (or left without any) given
// the marks that remain. Elapsed time and hints are not touched. A None hint changes nothing.
Position appliedHint(const Position& p, const Hint& hint);

}  // namespace ineq
