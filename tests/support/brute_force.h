// Exhaustive search over all fillings of a puzzle: the independent truth the tests compare against.
#pragma once

#include "model/board.h"

namespace ineq::test {

struct Solution {
    int digit[5][5]{};  // [column][row]
};

// Counts the solutions of the givens and relations of b, stopping at limit; the first found goes to first.
int countSolutions(const Board& b, int limit = 2, Solution* first = nullptr);

}  // namespace ineq::test

namespace ineq::test {

// Every digit that some solution puts in each cell, over the first `limit` solutions found:
// seen[c][r][k] = 1 for such a digit. Returns the number of solutions visited.
int solutionDigits(const Board& b, Int seen[5][5][6], int limit);

}  // namespace ineq::test
