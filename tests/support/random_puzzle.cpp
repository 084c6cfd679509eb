/*
 * Lists all Latin squares once by backtracking, then picks from that list and derives puzzles from
 * a square. The random functions draw from the caller's generator, so a fixed seed and call order
 * repeat the same boards. The last check compares a board's candidates with the square it was
 * built from.
 */
#include "tests/support/random_puzzle.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ineq::test {

namespace {

// Every Latin square of order 5, in the order a plain backtracking fill finds them.
void enumerate(Solution& s, int cell, std::vector<Solution>& all) {
    if (cell == 25) {
        all.push_back(s);
        return;
    }
    int c = cell % 5, r = cell / 5;
    for (int d = 1; d <= 5; ++d) {
        bool free = true;
        // Only the cells above and to the left are compared, as they are the ones already filled
        // in this order.
        for (int i = 0; i < 5 && free; ++i) free = !(i < r && s.digit[c][i] == d) && !(i < c && s.digit[i][r] == d);
        if (!free) continue;
        s.digit[c][r] = d;
        enumerate(s, cell + 1, all);
    }
    s.digit[c][r] = 0;
}

}  // namespace

const std::vector<Solution>& allLatinSquares() {
    // A local static is initialised once even when several threads arrive together, and is only
    // read afterwards.
    static const std::vector<Solution> all = [] {
        std::vector<Solution> v;
        // Reserving the known total avoids regrowing and copying the list while it fills.
        v.reserve(161280);
        Solution s;
        enumerate(s, 0, v);
        return v;
    }();
    return all;
}

Solution randomLatinSquare(std::mt19937& rng) {
    const auto& all = allLatinSquares();
    return all[std::uniform_int_distribution<std::size_t>(0, all.size() - 1)(rng)];
}

Board freeBoard(std::mt19937& rng) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    Board b;
    // The two chances are drawn once per board, so boards range from nearly empty to dense.
    const double give = 0.35 * u(rng), sign = 0.8 * u(rng);
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r) {
            // Adding or reordering draws here changes every later board of a seed. The column and
            // row tests come first, so edge cells use no draw for a missing neighbour.
            if (u(rng) < give) b.givens[c][r] = Int(1 + rng() % 5);
            if (c < 4 && u(rng) < sign) b.relation[c][r][kAcross] = Int(1 + rng() % 2);
            if (r < 4 && u(rng) < sign) b.relation[c][r][kDown] = Int(1 + rng() % 2);
        }
    return b;
}

Board puzzleFor(const Solution& s, std::mt19937& rng, double giveChance, double signChance) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    Board b;
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r) {
            if (u(rng) < giveChance) b.givens[c][r] = Int(s.digit[c][r]);
            if (c < 4 && u(rng) < signChance)
                b.relation[c][r][kAcross] = s.digit[c][r] < s.digit[c + 1][r] ? kSmaller : kLarger;
            if (r < 4 && u(rng) < signChance)
                b.relation[c][r][kDown] = s.digit[c][r] < s.digit[c][r + 1] ? kSmaller : kLarger;
        }
    return b;
}

// Columns are scanned first, then rows, and a candidate counts as present only when its entry is
// exactly 1.
std::string lostTrueCandidate(const Board& b, const Solution& s) {
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r)
            if (b.cand[c][r][s.digit[c][r]] != 1)
                return std::to_string(c) + "," + std::to_string(r) + "=" + std::to_string(s.digit[c][r]);
    return "";
}

}  // namespace ineq::test
