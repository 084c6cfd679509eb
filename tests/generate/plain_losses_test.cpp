// plainLosses against plainlySolved of each board with one clue taken away, over boards with many
// clues to spare (a made puzzle with clues of its solution added) and few (the puzzle itself).
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "check/verify.h"
#include "engine/plain_settle.h"
#include "generate/generate.h"
#include "generate/plain_losses.h"

namespace ineq::test {
namespace {

using Place = int[3];

std::vector<std::array<int, 3>> cluesOf(const Board& b) {
    std::vector<std::array<int, 3>> clues;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            if (b.givens[c][r] != 0) clues.push_back({c, r, -1});
            for (int dir = 0; dir < 2; ++dir)
                if (b.relation[c][r][dir] != 0) clues.push_back({c, r, dir});
        }
    return clues;
}

// plainLosses over the clues of b at every step-th place from first, against plainlySolved.
void expectPlainlySolvedLosses(const Board& b, int first, int step, int& plain, int& not_) {
    const auto all = cluesOf(b);
    Place place[65];
    int count = 0;
    for (std::size_t i = std::size_t(first); i < all.size(); i += std::size_t(step), ++count)
        for (int j = 0; j < 3; ++j) place[count][j] = all[i][std::size_t(j)];
    bool got[65];
    plainLosses(b, place, count, got);
    for (int i = 0; i < count; ++i) {
        Board without = b;
        const int c = place[i][0], r = place[i][1], what = place[i][2];
        (what < 0 ? without.givens[c][r] : without.relation[c][r][what]) = 0;
        const bool want = plainlySolved(without);
        EXPECT_EQ(got[i], want) << "clue " << c << "," << r << "," << what;
        (want ? plain : not_) += 1;
    }
}

TEST(PlainLosses, SayWhatPlainlySolvedSaysOfEachLoss) {
    int plain = 0, notPlain = 0;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        SeededRandom random(seed);
        Board b;
        Switches rating;
        generatePuzzle(random, b, rating);
        Int solution[kSize][kSize];
        ASSERT_EQ(verifyPuzzle(b, 2, solution), 1);
        expectPlainlySolvedLosses(b, 0, 1, plain, notPlain);
        // Clues of the solution added, a given or a sign in turn, until the singles and signs
        // solve it, and some more.
        int extra = 0;
        for (int k = 0; k < 200 && extra < 6; ++k) {
            const int c = random.below(5), r = random.below(5), dir = random.below(2);
            if (k % 3 == 0) {
                b.givens[c][r] = solution[c][r];
            } else if ((dir == kAcross ? c : r) < 4) {
                const int c2 = dir == kAcross ? c + 1 : c, r2 = dir == kAcross ? r : r + 1;
                b.relation[c][r][dir] = solution[c][r] < solution[c2][r2] ? kSmaller : kLarger;
            }
            extra += plainlySolved(b);
        }
        for (int step = 1; step <= 3; ++step)
            for (int first = 0; first < step; ++first) expectPlainlySolvedLosses(b, first, step, plain, notPlain);
    }
    // Both answers come up often.
    EXPECT_GT(plain, 500);
    EXPECT_GT(notPlain, 500);
}

}  // namespace
}  // namespace ineq::test
