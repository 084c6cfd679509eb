// Random puzzles built around a known solution, for the soundness oracle.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "model/board.h"
#include "tests/support/brute_force.h"

namespace ineq::test {

// All 161,280 Latin squares of order 5, in the order a backtracking fill over the cells row by row
// (column fastest, digits upwards) finds them; made once, then shared by every thread.
const std::vector<Solution>& allLatinSquares();
// One of the 161,280 Latin squares of order 5, each equally likely.
Solution randomLatinSquare(std::mt19937& rng);
// A puzzle that the solution satisfies: each cell given with probability giveChance, each inner
// neighbour pair related (by its true sign) with probability signChance.
Board puzzleFor(const Solution& s, std::mt19937& rng, double giveChance, double signChance);
// Givens and signs at random, most such boards without a solution: each cell given a random digit
// with a chance drawn below 0.35, each inner neighbour pair a random sign with one drawn below 0.8.
Board freeBoard(std::mt19937& rng);
// The first cell and digit of the solution that is no longer a candidate, as "c,r=d", or "" when none.
std::string lostTrueCandidate(const Board& b, const Solution& s);

}  // namespace ineq::test
