// How far the engine gets on a puzzle alone: from the givens until the techniques change nothing.
#pragma once

#include "engine/engine.h"

namespace ineq {

enum class CheckStatus { Solved, Open, Contradiction };
// The word the command-line tool prints for a status: "solved", "open" or "contradiction".
const char* statusName(CheckStatus s);

// Sets the candidates up from the givens and makes whole apply runs of solveStep until a run removes
// nothing, then evaluates the board. Reads the switches of e; returns the candidate count. Where that
// end state is provably the same, it gets there by a faster way (each technique alone, cheapest first);
// tells no observer; leaves no pattern colours.
int checkPuzzle(Board& b, Engine& e);
// The same by the whole runs alone, with nothing skipped: the reference that checkPuzzle must equal.
int checkPuzzleByRuns(Board& b, Engine& e);
// The verdict of the last evaluation: a contradiction first, then solved, else open.
CheckStatus checkStatus(const RunReport& e);
// The verdict on a board's candidates as they stand.
CheckStatus boardStatus(const Board& b);

}  // namespace ineq
