/*
 * Checks how givens and placed digits thin out the candidate table, and when a board counts as
 * contradictory. The tests change givens or candidates, run one board function, and compare cells
 * as strings of the digits still possible, where "-" is a cell with none left.
 */
#include <gtest/gtest.h>

#include "model/board.h"
#include "tests/support/board_builder.h"

namespace ineq {
namespace {

TEST(Board, SetUpWithoutGivensLeavesEveryCandidate) {
    Board b;
    setUpFromGivens(b);
    EXPECT_EQ(candidateCount(b), 125);
    EXPECT_FALSE(hasContradiction(b));
}

TEST(Board, GivenClearsItsDigitFromItsLinesOnly) {
    Board b;
    b.givens[0][0] = 3;
    setUpFromGivens(b);
    EXPECT_EQ(test::candidatesOf(b, 0, 0), "3");
    EXPECT_EQ(b.cand[0][0][0], 3);
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(test::candidatesOf(b, 0, i), "1245") << "column cell " << i;
        EXPECT_EQ(test::candidatesOf(b, i, 0), "1245") << "row cell " << i;
    }
    EXPECT_EQ(test::candidatesOf(b, 3, 3), "12345");
    // Of the 5 * 5 * 5 = 125 flags, the given's own cell loses 4 and the eight other cells of its
    // row and column lose the 3, which leaves 113.
    EXPECT_EQ(candidateCount(b), 125 - 4 - 8);
}

TEST(Board, RepeatedGivenInARowEmptiesTheCellPlacedFirst) {
    Board b;
    b.givens[1][2] = 4;
    b.givens[3][2] = 4;
    setUpFromGivens(b);
    EXPECT_EQ(test::candidatesOf(b, 1, 2), "-");
    // Entry 0 keeps the placed 4 although the flag for 4 is gone, so a placed digit alone does not
    // prove that its cell is still possible.
    EXPECT_EQ(b.cand[1][2][0], 4);
    EXPECT_EQ(test::candidatesOf(b, 3, 2), "4");
    EXPECT_TRUE(hasContradiction(b));
}

TEST(Board, PlaceDigitRestoresItsOwnFlag) {
    Board b;
    resetCandidates(b);
    // With the 5 struck out beforehand, the result shows that placing sets the flag and does not
    // merely clear the others.
    b.cand[2][2][5] = 0;
    placeDigit(b, 2, 2, 5);
    EXPECT_EQ(test::candidatesOf(b, 2, 2), "5");
}

TEST(Board, ContradictionWhenADigitHasNoPlaceInALine) {
    struct Case {
        const char* name;
        const char* rows[5];
        bool contradiction;
    };
    // In the last two cases each cell still has candidates, so looking for empty cells alone would
    // miss them.
    const Case cases[] = {
        {"full board", {"12345 12345 12345 12345 12345", "12345 12345 12345 12345 12345", "12345 12345 12345 12345 12345",
                        "12345 12345 12345 12345 12345", "12345 12345 12345 12345 12345"}, false},
        {"empty cell", {"12345 12345 12345 12345 12345", "12345 - 12345 12345 12345", "12345 12345 12345 12345 12345",
                        "12345 12345 12345 12345 12345", "12345 12345 12345 12345 12345"}, true},
        {"no 5 in row 0", {"1234 1234 1234 1234 1234", "12345 12345 12345 12345 12345", "12345 12345 12345 12345 12345",
                           "12345 12345 12345 12345 12345", "12345 12345 12345 12345 12345"}, true},
        {"no 1 in column 4", {"12345 12345 12345 12345 2345", "12345 12345 12345 12345 2345", "12345 12345 12345 12345 2345",
                              "12345 12345 12345 12345 2345", "12345 12345 12345 12345 2345"}, true},
    };
    for (const Case& c : cases) {
        Board b = test::candidatesBoard(c.rows);
        EXPECT_EQ(hasContradiction(b), c.contradiction) << c.name;
    }
}

}  // namespace
}  // namespace ineq
