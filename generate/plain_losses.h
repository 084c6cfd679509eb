// Which single clue losses the singles and the sign pruning make up for, all of a board's at once.
#pragma once

#include "model/board.h"

namespace ineq {

// For each of the count clues at place (column, row, and -1 for the given or the sign's direction),
// each one b holds: plain[i] is whether plainlySolved holds for b without that clue alone. b has at
// least one solution (a reduction keeps one).
void plainLosses(const Board& b, const int (*place)[3], int count, bool* plain);

}  // namespace ineq
