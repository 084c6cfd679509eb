// The solver's space and e steps as a whole program: singles entered in the lower grid in their
// colours, the contradiction message, and the step a typed-ahead h repeats.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "check/check_puzzle.h"
#include "engine/techniques.h"
#include "screen/board_view.h"
#include "screen/strokes.h"
#include "tests/solver/solver_run.h"
#include "tests/support/brute_force.h"
#include "tests/support/session.h"

namespace ineq::test {
namespace {

// The Latin square (c + r) % 5 + 1 with five cells of its top left corner blank, and four signs.
// Step 1: hidden singles (0,0)=1 (only 1 of column 0) and (1,1)=3 (only 3 of row 1), naked singles
// (2,0)=3 and (0,1)=2; (1,0) keeps {2,3} until then. Step 2: the naked single (1,0)=2.
const std::string kTwoSteps = puzzleFile({"00045", "00451", "34512", "45123", "51234",  //
                                          "00000", "00000", "10000", "02000", "00010",  //
                                          "00010", "00000", "00000", "00000", "00000"});

// kEntered: the digit in whatever colour.
enum Colour { kEntered = -1, kBlank = 0, kGreen = 2, kRed = 4, kGrey = 7 };

// The pixels inside one cell of the lower grid, a letter per colour, '.' for colour 0.
std::string enteredCell(const Framebuffer& fb, int c, int r) {
    std::string cell;
    for (int y = 119 + 18 * r; y <= 126 + 18 * r; ++y)
        for (int x = 171 + 18 * c; x <= 178 + 18 * c; ++x) cell += fb.at(x, y) ? char('a' + fb.at(x, y)) : '.';
    return cell;
}

// Every lit pixel as '#', for comparing shapes whatever their colour.
std::string shape(std::string cell) {
    for (char& ch : cell)
        if (ch != '.') ch = '#';
    return cell;
}

// The same cell holding only digit in colour, drawn from the pen start of the lower grid.
std::string expectedCell(int c, int r, int digit, int colour) {
    NullBackend none;
    Screen s(none);
    if (colour != kBlank) {
        Point p = enteredPoint(c, r);
        s.frame().curX = p.x;
        s.frame().curY = p.y;
        char command[4];
        std::snprintf(command, sizeof command, "c%d", colour == kEntered ? 15 : colour);
        drawBigDigit(s, digit, command);
    }
    return enteredCell(s.frame(), c, r);
}

Solution onlySolution(const std::string& fileText) {
    Solution sol;
    EXPECT_EQ(countSolutions(puzzleBoard(fileText), 2, &sol), 1);
    return sol;
}

TEST(SolverSteps, SpaceEntersSinglesInTheirColours) {
    const Solution sol = onlySolution(kTwoSteps);
    // Colours of the blank cells (0,0) (1,0) (2,0) (0,1) (1,1) after each stage; givens stay grey.
    const Colour none[5] = {kBlank, kBlank, kBlank, kBlank, kBlank};
    const Colour step1[5] = {kRed, kBlank, kGreen, kGreen, kRed};
    const Colour step2[5] = {kGrey, kGreen, kGrey, kGrey, kGrey};
    const Colour solved[5] = {kEntered, kEntered, kEntered, kEntered, kEntered};
    const int blanks[5][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}};
    struct Case {
        const char* what;
        const char* keys;
        const char* typedAhead;  // waiting at the first poll after the keys
        const Colour* colours;
    };
    const Case cases[] = {
        {"switches and previews only", "nap", "", none},
        {"one step", " ", "", step1},
        {"two steps", "  ", "", step2},
        {"steps after the board is solved", "     ", "", solved},
        {"a step with every switch on", "a ", "", step1},
        {"h after an empty poll only redraws", " h", "", step1},
        {"h typed ahead of the step repeats it", " ", "h", step2},
        {"a switch between steps", " x ", "", step2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        dir.write("two.txt", kTwoSteps);
        SolverRun s;
        s.backend.line("two").keys(c.keys).typeAhead(c.typedAhead).keys("e");
        s.run();
        ASSERT_FALSE(s.pollsAfterScript);
        EXPECT_EQ(s.status, 0);
        EXPECT_EQ(s.backend.beeps(), 0);
        EXPECT_TRUE(s.backend.scriptDone());
        EXPECT_EQ(textRow(s.frame(), 1), "");
        EXPECT_EQ(textRow(s.frame(), 3), "press space for next solutions");
        for (int c0 = 0; c0 < 5; ++c0)
            for (int r0 = 0; r0 < 5; ++r0) {
                Colour colour = kGrey;
                for (int i = 0; i < 5; ++i)
                    if (blanks[i][0] == c0 && blanks[i][1] == r0) colour = c.colours[i];
                std::string actual = enteredCell(s.frame(), c0, r0);
                std::string expected = expectedCell(c0, r0, sol.digit[c0][r0], colour);
                if (colour == kEntered) {
                    actual = shape(actual);
                    expected = shape(expected);
                }
                EXPECT_EQ(actual, expected) << "cell (" << c0 << ", " << r0 << ") expected colour " << colour;
            }
    }
}

// A sample puzzle that only the colour test cracks: with every switch on, space keys solve it, and
// the lower grid ends showing the one solution; without the colour test the engine leaves it open.
TEST(SolverSteps, AllTechniquesSolveAPuzzleThatNeedsTheColourTest) {
    ScratchDir dir;
    std::ifstream in(INEQ_SOURCE_DIR "/puzzles/colours.txt", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Solution sol = onlySolution(text);
    {
        Board b = puzzleBoard(text);
        Engine e;
        std::string unknown;
        parseTechniqueList("cc,np,hp,xw,ch,ii,lc", e, unknown);
        checkPuzzle(b, e);
        ASSERT_EQ(checkStatus(e), CheckStatus::Open) << "the sample no longer needs the colour test";
    }
    dir.write("colours.txt", text);
    SolverRun s;
    s.backend.line("colours").keys("a").keys(std::string(12, ' ')).keys("e");
    s.run();
    ASSERT_FALSE(s.pollsAfterScript);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.backend.beeps(), 0);
    EXPECT_EQ(textRow(s.frame(), 1), "");
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r)
            EXPECT_EQ(shape(enteredCell(s.frame(), c, r)), shape(expectedCell(c, r, sol.digit[c][r], kEntered)))
                << "cell (" << c << ", " << r << ")";
}

// Puzzles that have no solution: a repeated given, and two cells of a row that must both hold 1.
const std::string kRepeatedGiven = puzzleFile({"11000", "00000", "00000", "00000", "23450",  //
                                               "00000", "00000", "00000", "00000", "00000",  //
                                               "00000", "00000", "00000", "00000", "00000"});
const std::string kTwoOnes = puzzleFile({"00000", "23000", "34000", "45000", "52000",  //
                                         "00000", "00000", "00000", "00000", "00000",  //
                                         "00000", "00000", "00000", "00000", "00000"});

TEST(SolverSteps, ContradictionEndsTheSession) {
    ASSERT_EQ(countSolutions(puzzleBoard(kRepeatedGiven)), 0);
    ASSERT_EQ(countSolutions(puzzleBoard(kTwoOnes)), 0);
    {
        // The second puzzle shows its contradiction only after singles are entered.
        Board b = puzzleBoard(kTwoOnes);
        setUpFromGivens(b);
        ASSERT_FALSE(hasContradiction(b));
    }
    struct Case {
        const char* what;
        const std::string& puzzle;
        const char* keys;
        const char* row3;
    };
    const Case cases[] = {
        {"space, repeated given", kRepeatedGiven, " xn a", "press e to finish"},
        {"space, two ones", kTwoOnes, " q ", "press e to finish"},
        // e takes the same step and ends at once, leaving row 3 as it was.
        {"e, repeated given", kRepeatedGiven, "", "press space for next solutions"},
        {"e, two ones", kTwoOnes, "", "press space for next solutions"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        dir.write("bad.txt", c.puzzle);
        SolverRun s;
        s.backend.line("bad").keys(c.keys).keys("e");
        s.run();
        ASSERT_FALSE(s.pollsAfterScript);
        EXPECT_EQ(s.status, 0);
        EXPECT_EQ(s.backend.beeps(), 1);
        EXPECT_TRUE(s.backend.scriptDone());
        EXPECT_EQ(textRow(s.frame(), 1), "this puzzle has no solution");
        EXPECT_EQ(textRow(s.frame(), 3), c.row3);
        // The board is not drawn again after the contradicting step, and the keys read while waiting
        // for e switch nothing: outside rows 1 and 3 the screen is the first one.
        auto rows1And3 = [](int x, int y) { return textArea(1, 1)(x, y) || textArea(3, 3)(x, y); };
        EXPECT_EQ(frameDifference(s.frame(), startFrame(c.puzzle), rows1And3), "");
    }
}

}  // namespace
}  // namespace ineq::test
