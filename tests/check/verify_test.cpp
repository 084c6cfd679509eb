// The solution counter against the brute-force search, on random puzzles and on boards with known counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "check/verify.h"
#include "tests/support/board_builder.h"
#include "tests/support/brute_force.h"
#include "tests/support/random_puzzle.h"

namespace ineq {
namespace {

constexpr int kLatinSquares = 161280;

std::string describe(const Board& b) {
    std::string text;
    for (int r = 0; r < kSize; ++r) {
        for (int c = 0; c < kSize; ++c) text += char('0' + b.givens[c][r]);
        text += " ";
        for (int c = 0; c < kSize; ++c) text += char('0' + b.relation[c][r][kAcross]);
        text += " ";
        for (int c = 0; c < kSize; ++c) text += char('0' + b.relation[c][r][kDown]);
        text += "\n";
    }
    return text;
}

// Row 0 and column 0 both 1..5: the reduced Latin squares, of which order 5 has 56.
Board reducedBoard() {
    Board b;
    for (int i = 0; i < kSize; ++i) {
        b.givens[i][0] = Int(i + 1);
        b.givens[0][i] = Int(i + 1);
    }
    return b;
}

struct Batch {
    const char* name;
    double giveChance, signChance;
    int limit;
    int puzzles;
};

// Random puzzles built around a true solution, so each has at least one; the thin ones have many.
TEST(VerifyPuzzle, AgreesWithBruteForceOnRandomPuzzles) {
    const Batch batches[] = {
        {"dense", 0.4, 0.6, 2, 300},
        {"signs only", 0.0, 0.7, 10, 200},
        {"givens only", 0.35, 0.0, 10, 200},
        {"thin", 0.15, 0.3, 40, 150},
    };
    std::mt19937 rng(2024);
    for (const Batch& batch : batches) {
        int unique = 0, several = 0;
        for (int n = 0; n < batch.puzzles; ++n) {
            const Board b = test::puzzleFor(test::randomLatinSquare(rng), rng, batch.giveChance, batch.signChance);
            const int expected = test::countSolutions(b, batch.limit);
            ASSERT_EQ(verifyPuzzle(b, batch.limit), expected) << batch.name << " limit " << batch.limit << "\n" << describe(b);
            unique += expected == 1;
            several += expected > 1;
        }
        // Each batch is meant to mix puzzles the counter must prove unique with ones it must count on.
        EXPECT_GT(unique, 0) << batch.name;
        EXPECT_GT(several, 0) << batch.name;
    }
}

// The solution handed back is one: given as all 25 digits with the puzzle's signs, it still holds.
TEST(VerifyPuzzle, HandsBackASolutionWhereItFindsOne) {
    std::mt19937 rng(7);
    int unique = 0;
    for (int n = 0; n < 300; ++n) {
        const Board b = test::puzzleFor(test::randomLatinSquare(rng), rng, 0.2, 0.4);
        Int solution[kSize][kSize]{};
        const int count = verifyPuzzle(b, 2, solution);
        ASSERT_EQ(count, test::countSolutions(b, 2)) << describe(b);
        Board filled = b;
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r) {
                if (b.givens[c][r] != 0) {
                    ASSERT_EQ(solution[c][r], b.givens[c][r]) << describe(b);
                }
                filled.givens[c][r] = solution[c][r];
            }
        ASSERT_EQ(test::countSolutions(filled, 2), 1) << describe(b);
        unique += count == 1;
    }
    EXPECT_GT(unique, 0);
    EXPECT_LT(unique, 300);
}

// Barred from one digit of one cell, the counter finds a solution where the brute force finds one
// with another digit there: the true digit and others, in given cells and open ones.
TEST(VerifyPuzzle, TellsWhetherASolutionAvoidsADigitInACell) {
    std::mt19937 rng(31);
    int some = 0, none = 0;
    for (int n = 0; n < 400; ++n) {
        const test::Solution truth = test::randomLatinSquare(rng);
        const Board b = test::puzzleFor(truth, rng, 0.1 + 0.3 * (n % 4) / 3, 0.2 + 0.5 * (n % 3) / 2);
        const int c = int(rng() % 5), r = int(rng() % 5);
        const int digit = n % 2 == 0 ? truth.digit[c][r] : 1 + int(rng() % 5);
        bool expected = false;
        if (b.givens[c][r] != 0) {
            expected = b.givens[c][r] != digit && test::countSolutions(b, 1) != 0;
        } else {
            for (int other = 1; other <= 5 && !expected; ++other) {
                Board with = b;
                with.givens[c][r] = Int(other);
                expected = other != digit && test::countSolutions(with, 1) != 0;
            }
        }
        ASSERT_EQ(hasSolutionWithout(b, c, r, digit), expected) << describe(b) << " cell " << c << "," << r << " digit " << digit;
        (expected ? some : none) += 1;
    }
    EXPECT_GT(some, 50);
    EXPECT_GT(none, 50);
}

// Within the candidates the singles and the sign pruning leave, the count is the puzzle's, and a
// candidate is in some solution exactly where the brute force puts its digit there in one.
TEST(VerifyPuzzle, CountsAndCoversWithinSettledCandidates) {
    std::mt19937 rng(57);
    int covered = 0, uncovered = 0;
    for (int n = 0; n < 400; ++n) {
        const Board b = n % 4 == 3 ? test::freeBoard(rng)
                                   : test::puzzleFor(test::randomLatinSquare(rng), rng, 0.05 + 0.1 * (n % 3), 0.1 + 0.2 * (n % 4));
        DigitPlanes p;
        const SignPlanes signs(b);
        if (!p.setUp(b) || !p.settle(signs)) continue;
        ASSERT_EQ(countWithin(p, signs, 3), test::countSolutions(b, 3)) << describe(b);
        Int seen[5][5][6]{};
        test::solutionDigits(b, seen, kLatinSquares);
        bool all = true;
        for (int k = 1; k <= 5; ++k)
            for (int at = 0; at < 25; ++at)
                if ((p.has[k] >> at & 1u) != 0 && seen[at / 5][at % 5][k] == 0) all = false;
        ASSERT_EQ(everyCandidateInASolution(p, signs), all) << describe(b);
        (all ? covered : uncovered) += 1;
    }
    EXPECT_GT(covered, 50);
    EXPECT_GT(uncovered, 50);
}

// One true sign turned round, or one given changed, usually leaves no solution.
TEST(VerifyPuzzle, AgreesWithBruteForceOnBrokenPuzzles) {
    std::mt19937 rng(99);
    int none = 0, some = 0;
    for (int n = 0; n < 400; ++n) {
        const test::Solution s = test::randomLatinSquare(rng);
        Board b = test::puzzleFor(s, rng, 0.3, 0.6);
        const int c = int(rng() % 4), r = int(rng() % 4), d = int(rng() % 2);
        if (n % 2 == 0) {
            b.relation[c][r][d] = s.digit[c][r] < s.digit[c + (d == kAcross)][r + (d == kDown)] ? kLarger : kSmaller;
        } else {
            b.givens[c][r] = Int(s.digit[c][r] % 5 + 1);
        }
        const int expected = test::countSolutions(b, 5);
        ASSERT_EQ(verifyPuzzle(b, 5), expected) << describe(b);
        (expected == 0 ? none : some) += 1;
    }
    EXPECT_GT(none, 0);
    EXPECT_GT(some, 0);
}

TEST(VerifyPuzzle, ContradictoryPuzzlesHaveNoSolution) {
    struct Case {
        const char* name;
        const char* text;  // a puzzle file
    };
    const Case cases[] = {
        {"same given twice in a row", "10001\r\n00000\r\n00000\r\n00000\r\n00000\r\n"},
        {"same given twice in a column", "00300\r\n00000\r\n00000\r\n00000\r\n00300\r\n"},
        {"5 given left of a larger cell", "50000\r\n00000\r\n00000\r\n00000\r\n00000\r\n10000\r\n"},
        {"1 given above a smaller cell", "00000\r\n00100\r\n00000\r\n00000\r\n00000\r\n"
                                         "00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n"
                                         "00000\r\n00200\r\n"},
        // A row rising left to right must read 1 to 5, so a 2 at its start leaves no solution.
        {"rising row starting with 2", "00000\r\n00000\r\n00000\r\n00000\r\n20000\r\n"
                                       "00000\r\n00000\r\n00000\r\n00000\r\n11110\r\n"},
        // (0,0) < (1,0) < (1,1) < (0,1) < (0,0), with no given at all.
        {"signs in a cycle", "00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n"
                             "10000\r\n20000\r\n00000\r\n00000\r\n00000\r\n"
                             "21000\r\n"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        for (int lines = int(std::count(text.begin(), text.end(), '\n')); lines < 15; ++lines) text += "00000\r\n";
        const Board b = test::puzzleBoard(text);
        ASSERT_EQ(test::countSolutions(b, 1), 0) << c.name;  // the case is what it says
        EXPECT_EQ(verifyPuzzle(b, 10), 0) << c.name;
    }
}

TEST(VerifyPuzzle, GivensOutsideOneToFiveLeaveNoSolution) {
    for (Int bad : {Int(6), Int(9), Int(-1)}) {
        Board b;
        b.givens[2][3] = bad;
        EXPECT_EQ(verifyPuzzle(b, 2), 0) << bad;
    }
}

// The count stops exactly at the limit, wherever the limit falls against the true count.
TEST(VerifyPuzzle, StopsExactlyAtTheLimit) {
    struct Case {
        const char* name;
        Board board;
        int limit, expected;
    };
    const Case cases[] = {
        {"empty, limit 1", Board{}, 1, 1},
        {"empty, limit 2", Board{}, 2, 2},
        {"empty, limit 7", Board{}, 7, 7},
        {"empty, limit 0", Board{}, 0, 0},
        {"empty, limit -4", Board{}, -4, 0},
        {"reduced, limit 55", reducedBoard(), 55, 55},
        {"reduced, limit 56", reducedBoard(), 56, 56},
        {"reduced, limit 57", reducedBoard(), 57, 56},
        {"reduced, limit 1000", reducedBoard(), 1000, 56},
    };
    for (const Case& c : cases) EXPECT_EQ(verifyPuzzle(c.board, c.limit), c.expected) << c.name;
}

TEST(VerifyPuzzle, CountsEveryLatinSquareOfTheEmptyBoard) {
    EXPECT_EQ(verifyPuzzle(Board{}, 200000), kLatinSquares);
    EXPECT_EQ(verifyPuzzle(Board{}, kLatinSquares), kLatinSquares);
}

// Entries past the right and bottom edges, and codes other than 1 and 2, relate nothing.
TEST(VerifyPuzzle, IgnoresEdgeEntriesAndUnknownCodes) {
    std::mt19937 rng(5);
    for (int n = 0; n < 50; ++n) {
        Board b = test::puzzleFor(test::randomLatinSquare(rng), rng, 0.2, 0.4);
        const int clean = verifyPuzzle(b, 20);
        ASSERT_EQ(clean, test::countSolutions(b, 20));
        for (int i = 0; i < kSize; ++i) {
            b.relation[4][i][kAcross] = Int(1 + (i + n) % 2);
            b.relation[i][4][kDown] = Int(1 + (i + n + 1) % 2);
        }
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                for (int d = kAcross; d <= kDown; ++d)
                    if (b.relation[c][r][d] == 0 && rng() % 3 == 0) b.relation[c][r][d] = Int(3 + rng() % 7);
        EXPECT_EQ(verifyPuzzle(b, 20), clean) << describe(b);
    }
}

}  // namespace
}  // namespace ineq
