// The exhaustive solution counter: how many fillings satisfy a puzzle's givens and signs.
#pragma once

#include "engine/plain_settle.h"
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
// True when b, which has just lost the clue at (col, row) whose code was saved (a given, dir < 0, or
// the sign of direction dir), has a solution that breaks that clue: the given's cell another digit,
// or the sign turned round. Where b had a solution with the clue, it then has two. Only a sign
// between two cells of the board, < or >, is turned round; b is left as it came.
bool hasSolutionBreaking(Board& b, int col, int row, int dir, Int saved);

// The same count over the solutions within some candidates, under the signs as planes: those of a
// puzzle that a sound step (the singles and the sign pruning, say) has narrowed hold all of its
// solutions, so the count is the puzzle's.
// Where solutions is given, it gets each solution found as planes ([i][k]: the cells of digit k),
// room for limit of them.
int countWithin(const DigitPlanes& within, const SignPlanes& signs, int limit, std::uint32_t (*solutions)[6] = nullptr);
// True when a Latin square, as planes, lies within the candidates and keeps every sign.
bool keepsClues(const std::uint32_t (&solution)[6], const DigitPlanes& within, const SignPlanes& signs);
// True when each candidate within is the digit of its cell in some solution within (under the signs).
bool everyCandidateInASolution(const DigitPlanes& within, const SignPlanes& signs);

}  // namespace ineq
