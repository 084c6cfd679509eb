#include <gtest/gtest.h>

#include "check/check_puzzle.h"
#include "engine/techniques.h"
#include "tests/support/board_builder.h"

namespace ineq {
namespace {

Engine withAll() {
    Engine e;
    std::string unknown;
    parseTechniqueList("all", e, unknown);
    return e;
}

TEST(CheckPuzzle, Verdicts) {
    struct Case {
        const char* name;
        const char* givens;  // the five given lines, row by row
        CheckStatus status;
        int candidates;
    };
    const Case cases[] = {
        {"empty board", "00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n", CheckStatus::Open, 125},
        {"full valid board", "12345\r\n23451\r\n34512\r\n45123\r\n51234\r\n", CheckStatus::Solved, 25},
        {"repeated given in a row", "10100\r\n00000\r\n00000\r\n00000\r\n00000\r\n", CheckStatus::Contradiction, -1},
        {"singles finish it", "12340\r\n23400\r\n34000\r\n40000\r\n00000\r\n", CheckStatus::Solved, 25},
    };
    for (const Case& c : cases) {
        std::string text = c.givens;
        for (int i = 0; i < 10; ++i) text += "00000\r\n";
        Board b = test::puzzleBoard(text);
        Engine e = withAll();
        int total = checkPuzzle(b, e);
        EXPECT_EQ(checkStatus(e), c.status) << c.name;
        EXPECT_EQ(total, candidateCount(b)) << c.name;
        if (c.candidates >= 0) {
            EXPECT_EQ(total, c.candidates) << c.name;
        }
    }
}

TEST(CheckPuzzle, StartsFromTheGivensEveryTime) {
    Board b = test::puzzleBoard(
        "12345\r\n21453\r\n34512\r\n45231\r\n53124\r\n" "00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n"
        "00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n");
    Engine e = withAll();
    checkPuzzle(b, e);
    b.givens[0][0] = 0;  // a changed puzzle is checked afresh, not from the solved candidates
    b.givens[1][0] = 0;
    b.givens[0][1] = 0;
    b.givens[1][1] = 0;
    EXPECT_EQ(checkPuzzle(b, e), 25 + 4);  // the 1-2 swap in the corner is left open: both ways solve it
    EXPECT_EQ(checkStatus(e), CheckStatus::Open);
}

TEST(CheckPuzzle, SignsAloneCanSolve) {
    // A chain of four "<" across row 0 fixes it to 1 2 3 4 5 by the bound pruning.
    std::string text = "00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n11110\r\n";
    for (int i = 0; i < 9; ++i) text += "00000\r\n";
    Board b = test::puzzleBoard(text);
    Engine e;
    checkPuzzle(b, e);
    for (int c = 0; c < 5; ++c) EXPECT_EQ(test::candidatesOf(b, c, 0), std::string(1, char('1' + c)));
}

}  // namespace
}  // namespace ineq
