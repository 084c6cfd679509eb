// The rules a position breaks, solved, and the marks the rules leave, on small boards.
#include <gtest/gtest.h>

#include <string>

#include "play/position.h"
#include "tests/play/play_fixtures.h"

namespace ineq::test {
namespace {

// The broken signs as "a1>" (across) and "c2v" (down), in cell order.
std::string signsOf(const RuleBreaks& b) {
    std::string out;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            for (int dir : {kAcross, kDown})
                if (b.signs[c][r][dir]) out.append(out.empty() ? "" : " ").append(cellName(c, r)).append(dir == kAcross ? ">" : "v");
    return out;
}

TEST(RuleBreaks, RepeatsAndSignsAgainstTheirDigits) {
    struct Case {
        const char* name;
        const char* givens;
        const char* signs;
        const char* entered;
        const char* repeats;  // the cells that repeat
        const char* broken;   // the broken signs
        const char* cells;    // every cell at fault
    };
    const Case cases[] = {
        {"nothing entered", "a1=3", "a1<b1", "", "", "", ""},
        {"an entry repeats a given in its row", "a1=3", "", "c1=3 c2=3", "a1 c1 c2", "", "a1 c1 c2"},
        {"two entries repeat in a column", "", "", "b2=4 b5=4 c5=4", "b2 b5 c5", "", "b2 b5 c5"},
        {"a pair against a sign across", "", "a1<b1", "a1=4 b1=2", "", "a1>", "a1 b1"},
        {"a given and an entry against a sign down", "c2=1", "c2>c3", "c3=5", "", "c2v", "c2 c3"},
        {"equal digits across a sign repeat and break it", "", "a1<b1", "a1=3 b1=3", "a1 b1", "a1>", "a1 b1"},
        {"a kept sign", "", "a1<b1 b1>b2", "a1=2 b1=4 b2=1", "", "", ""},
        {"a sign with one digit", "", "a1<b1", "a1=5", "", "", ""},
        {"equal digits in different lines", "", "", "a1=2 b2=2 c3=2", "", "", ""},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        const Board puzzle = puzzleOf(t.givens, t.signs);
        const RuleBreaks b = ruleBreaks(puzzle, positionOf(puzzle, t.entered));
        EXPECT_EQ(cellsOf(b.repeats), t.repeats);
        EXPECT_EQ(signsOf(b), t.broken);
        EXPECT_EQ(cellsOf(b.cells), t.cells);
        EXPECT_EQ(b.any, *t.cells != '\0');
    }
}

// A puzzle file keeps a code where no neighbour is, and any code; only 1 and 2 between two cells count.
TEST(RuleBreaks, CodesWithoutANeighbourOrMeaningAreNoSigns) {
    Board puzzle;
    puzzle.relation[4][0][kAcross] = kSmaller;  // e1, at the right edge
    puzzle.relation[0][4][kDown] = kLarger;     // a5, at the bottom
    puzzle.relation[0][0][kAcross] = 3;          // a1 to b1, no sign
    const Position p = positionOf(puzzle, "e1=2 a5=1 a1=5 b1=4 d1=1");
    EXPECT_FALSE(ruleBreaks(puzzle, p).any);
}

TEST(Solved, OnlyAFullBoardThatBreaksNothing) {
    // The rows of a Latin square; it keeps a1 < b1 and e4 < e5.
    const std::string square[5] = {"12345", "23451", "34512", "45123", "51234"};
    std::string full;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            if (!(c == 0 && r == 0) && !(c == 2 && r == 2))
                full += std::string(full.empty() ? "" : " ") + cellName(c, r) + "=" + square[r][c];
    struct Case {
        const char* name;
        const char* signs;
        std::string entered;
        bool solved;
    };
    const Case cases[] = {
        {"full and right", "a1<b1 e4<e5", full, true},
        {"one cell empty", "a1<b1 e4<e5", full.substr(0, full.rfind(' ')), false},
        {"full, a sign broken", "a1<b1 e4>e5", full, false},
        {"full, a digit repeated", "a1<b1 e4<e5", std::string(full).replace(full.find("b1=2"), 4, "b1=3"), false},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        const Board puzzle = puzzleOf("a1=1 c3=5", t.signs);
        EXPECT_EQ(solved(puzzle, positionOf(puzzle, t.entered)), t.solved);
    }
}

// The marks the rules leave: the digits of the lines gone, then the bounds of the signs carried along
// a chain until they change nothing.
TEST(MarksFromRules, LinesThenTheSignsToTheirEnd) {
    const Board puzzle = puzzleOf("c1=2", "a1<a2 a2<a3");
    const Position p = positionOf(puzzle, "b1=1 e5=3");
    unsigned marks[5][5];
    marksFromRules(puzzle, p, marks);
    auto digits = [&](const char* cell) {
        int c = 0, r = 0;
        readCellName(cell, c, r);
        std::string out;
        for (int k = 1; k <= 5; ++k)
            if (marks[c][r] >> k & 1u) out += char('0' + k);
        return out;
    };
    EXPECT_EQ(digits("a1"), "3");    // not 1 or 2 (row 1), below a2 and a3
    EXPECT_EQ(digits("a2"), "4");    // above a1's 3, below a3
    EXPECT_EQ(digits("a3"), "5");
    EXPECT_EQ(digits("d1"), "345");  // row 1 has 1 and 2
    EXPECT_EQ(digits("e4"), "1245");
    EXPECT_EQ(digits("b1"), "");     // a digit, no marks
    EXPECT_EQ(digits("c1"), "");
}

}  // namespace
}  // namespace ineq::test
