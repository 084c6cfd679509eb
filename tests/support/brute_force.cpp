/*
 * Solves a puzzle by plain backtracking over the 25 cells, using only its givens and signs and
 * never its candidates. One recursive search serves both entry points: it counts fillings up to a
 * limit and, as asked, copies the first one or marks the digits each one uses.
 */
#include "tests/support/brute_force.h"

namespace ineq::test {

namespace {

struct Search {
    const Board& b;
    int limit;
    Solution* first;
    Int (*seen)[5][6] = nullptr;
    int grid[5][5]{};
    int found = 0;

    // True when digit d at (c, r) agrees with its lines and with every sign to an already filled cell.
    bool fits(int c, int r, int d) const {
        for (int i = 0; i < kSize; ++i) {
            // The cell itself is skipped; blank cells hold 0 and so never clash with a digit.
            if (i != r && grid[c][i] == d) return false;
            if (i != c && grid[i][r] == d) return false;
        }
        // code relates a (the cell that owns the entry) to b, its right or lower neighbour; 0 = not filled.
        auto agrees = [](Int code, int a, int other) {
            if (a == 0 || other == 0) return true;
            if (code == kSmaller) return a < other;
            if (code == kLarger) return a > other;
            return true;
        };
        // Each sign is stored once, at its left or upper cell, so the left and upper neighbours'
        // entries are read with the operands swapped. The bounds keep every lookup inside the
        // grid.
        if (c < 4 && !agrees(b.relation[c][r][kAcross], d, grid[c + 1][r])) return false;
        if (c > 0 && !agrees(b.relation[c - 1][r][kAcross], grid[c - 1][r], d)) return false;
        if (r < 4 && !agrees(b.relation[c][r][kDown], d, grid[c][r + 1])) return false;
        if (r > 0 && !agrees(b.relation[c][r - 1][kDown], grid[c][r - 1], d)) return false;
        return true;
    }

    void run(int cell) {
        // Stops the whole recursion once enough solutions are found; a limit of 0 visits none.
        if (found >= limit) return;
        if (cell == 25) {
            if (found == 0 && first)
                for (int c = 0; c < kSize; ++c)
                    for (int r = 0; r < kSize; ++r) first->digit[c][r] = grid[c][r];
            if (seen)
                for (int c = 0; c < kSize; ++c)
                    for (int r = 0; r < kSize; ++r) seen[c][r][grid[c][r]] = 1;
            ++found;
            return;
        }
        // Cells go row by row: cell 7 is column 2, row 1.
        int c = cell % 5, r = cell / 5;
        int given = b.givens[c][r];
        for (int d = 1; d <= 5; ++d) {
            // A given still has to pass fits, so two equal givens in a line yield no solution.
            if (given != 0 && d != given) continue;
            if (!fits(c, r, d)) continue;
            grid[c][r] = d;
            run(cell + 1);
            // Blank the cell again before backing up, or fits would test earlier cells against a
            // leftover digit.
            grid[c][r] = 0;
        }
    }
};

}  // namespace

int countSolutions(const Board& b, int limit, Solution* first) {
    Search s{b, limit, first};
    s.run(0);
    return s.found;
}

int solutionDigits(const Board& b, Int seen[5][5][6], int limit) {
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            for (int k = 0; k <= 5; ++k) seen[c][r][k] = 0;
    Search s{b, limit, nullptr, seen};
    s.run(0);
    return s.found;
}

}  // namespace ineq::test
