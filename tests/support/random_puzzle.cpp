#include "tests/support/random_puzzle.h"

#include <algorithm>
#include <string>

namespace ineq::test {

namespace {

bool fill(Solution& s, int cell, std::mt19937& rng) {
    if (cell == 25) return true;
    int c = cell % 5, r = cell / 5;
    int digits[5] = {1, 2, 3, 4, 5};
    std::shuffle(digits, digits + 5, rng);
    for (int d : digits) {
        bool free = true;
        for (int i = 0; i < 5 && free; ++i)
            free = !(i < r && s.digit[c][i] == d) && !(i < c && s.digit[i][r] == d);
        if (!free) continue;
        s.digit[c][r] = d;
        if (fill(s, cell + 1, rng)) return true;
    }
    s.digit[c][r] = 0;
    return false;
}

}  // namespace

Solution randomLatinSquare(std::mt19937& rng) {
    Solution s;
    fill(s, 0, rng);
    return s;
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

std::string lostTrueCandidate(const Board& b, const Solution& s) {
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r)
            if (b.cand[c][r][s.digit[c][r]] != 1)
                return std::to_string(c) + "," + std::to_string(r) + "=" + std::to_string(s.digit[c][r]);
    return "";
}

}  // namespace ineq::test
