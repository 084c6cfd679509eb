// The soundness oracle: on random puzzles whose solutions are all known, no engine run may ever remove
// a digit that some solution puts in a cell, and checkPuzzle must agree with the truth.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/soundness.h"

namespace ineq {
namespace {

int puzzleCount() {
    const char* n = std::getenv("INEQ_SOAK_PUZZLES");
    return n ? std::atoi(n) : 1500;
}

TEST(Soundness, NoRunRemovesATrueCandidate) {
    const int puzzles = puzzleCount();
    int unique = 0;
    for (int n = 0; n < puzzles; ++n) {
        const test::SoundnessCase c = test::soundnessCase(424242, std::uint64_t(n));
        const test::SoundnessResult r = test::checkSoundness(c);
        ASSERT_FALSE(r.violation) << "puzzle " << n << ": " << test::describe(c.puzzle, *r.violation);
        if (r.solutions == 1) ++unique;
    }
    // The mix must include puzzles with one solution, or the solved branch tests nothing.
    EXPECT_GT(unique, puzzles / 10);
}

}  // namespace
}  // namespace ineq

namespace ineq {
namespace {

// The table truth must name the same digits and count as an exhaustive search, on puzzles from
// one solution to many.
TEST(Soundness, TableTruthAgreesWithTheSearch) {
    int many = 0;
    for (std::uint64_t n = 0; n < 300; ++n) {
        const test::SoundnessCase c = test::soundnessCase(7, n);
        const test::Truth truth = test::exactTruth(c.puzzle);
        Int seen[5][5][6];
        ASSERT_EQ(test::solutionDigits(c.puzzle, seen, 1 << 20), truth.solutions) << "puzzle " << n;
        for (int col = 0; col < 5; ++col)
            for (int row = 0; row < 5; ++row)
                for (int k = 1; k <= 5; ++k)
                    ASSERT_EQ(seen[col][row][k], truth.digits[col][row][k])
                        << "puzzle " << n << ", " << k << " in " << test::cellName(col, row);
        if (truth.solutions > 4096) ++many;
    }
    // Both ways the table reads the digits must be taken.
    EXPECT_GE(many, 5);
}

}  // namespace
}  // namespace ineq
