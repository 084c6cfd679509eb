// The exhaustive solution counter: how many fillings satisfy a puzzle's givens and signs.
#pragma once

#include "model/board.h"

namespace ineq {

// Counts the Latin squares that agree with the givens and the relations of puzzle, stopping as soon
// as limit are found, so the result is min(true count, limit); a limit below 1 returns 0 at once.
// Only givens and relation codes are read (candidates are ignored). A given outside 0..5 can hold
// no digit, so such a puzzle has no solution. Uses no heap memory and is safe to call from threads.
int verifyPuzzle(const Board& puzzle, int limit);
// The same count; where it is at least 1, solution[c][r] holds the digits of the first solution found.
int verifyPuzzle(const Board& puzzle, int limit, Int (&solution)[kSize][kSize]);
// True when the puzzle has a solution in which cell (col, row) does not hold digit.
bool hasSolutionWithout(const Board& puzzle, int col, int row, int digit);

}  // namespace ineq
