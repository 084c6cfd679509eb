/*
 * Runs stroke strings and the digit and sign routines built on them through a Screen on a scripted
 * backend, then compares the resulting framebuffer with expected pixels. Two forms of comparison
 * are used: litPixels maps the whole screen, so a stray pixel anywhere fails, while region and
 * paint turn a small box into text that can be read as a picture. The pen is the frame's curX and
 * curY, and a circle of radius 0 places it in most tests. Loops call setGraphicsMode first, so
 * each case starts from a blank screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "screen/scripted_backend.h"
#include "screen/strokes.h"

namespace ineq {
namespace {

using Pixels = std::map<std::pair<int, int>, int>;  // (x, y) -> colour of every non-zero pixel

// Pixels of colour 0 are left out, so comparing two maps checks both that the expected pixels are
// lit and that no others are.
Pixels litPixels(const Framebuffer& fb) {
    Pixels lit;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            if (int colour = fb.at(x, y); colour != 0) lit[{x, y}] = colour;
    return lit;
}

// The pixels of a rectangle as text, one line per row: '.' for colour 0, else the colour in hex.
std::string region(const Framebuffer& fb, int left, int top, int width, int height) {
    std::string text;
    for (int y = top; y < top + height; ++y) {
        // The colour indexes the digit string, so it must be 0 to 15: colour 12 becomes 'c'.
        for (int x = left; x < left + width; ++x) text += "0123456789abcdef"[fb.at(x, y)];
        text += '\n';
    }
    // Done after the lookup so that blank pixels match the '.' that paint writes.
    for (char& ch : text)
        if (ch == '0') ch = '.';
    return text;
}

// A picture of '#' and '.' rows in the text form of region(), with '#' in the given colour.
std::string paint(const std::vector<std::string>& rows, int colour) {
    std::string text;
    for (const std::string& row : rows) {
        // The colour must be 1 to 15. Colour 0 would give '0' here, while region shows it as '.',
        // and the two texts would differ.
        for (char ch : row) text += ch == '#' ? "0123456789abcdef"[colour] : '.';
        text += '\n';
    }
    return text;
}

class Strokes : public ::testing::Test {
protected:
    // Moves the pen without touching a pixel, unlike circle, which also plots its centre.
    void penAt(int x, int y) {
        screen.frame().curX = x;
        screen.frame().curY = y;
    }

    // Declared before screen, which is built from it, so it is constructed first and destroyed
    // last.
    ScriptedBackend backend;
    Screen screen{backend};
};

// A move lights its starting pixel as well, so r4 lights five pixels, x = 10 to 14. The table also
// fixes that a missing count means 1, that upper and lower case are equal, that spaces, commas and
// semicolons may separate commands, and that b moves without drawing for the one move after it:
// bu2r2 goes up to (10, 8) unseen, then lights x = 10 to 12.
TEST_F(Strokes, MovementsDrawFromTheCurrentPointAndMoveIt) {
    struct Case {
        const char* strokes;
        std::vector<std::pair<int, int>> lit;  // every pixel drawn, all in colour 15
        int endX, endY;
    };
    const Case cases[] = {
        {"r4", {{10, 10}, {11, 10}, {12, 10}, {13, 10}, {14, 10}}, 14, 10},
        {"l2", {{8, 10}, {9, 10}, {10, 10}}, 8, 10},
        {"u2", {{10, 8}, {10, 9}, {10, 10}}, 10, 8},
        {"d2", {{10, 10}, {10, 11}, {10, 12}}, 10, 12},
        {"e2", {{10, 10}, {11, 9}, {12, 8}}, 12, 8},
        {"f2", {{10, 10}, {11, 11}, {12, 12}}, 12, 12},
        {"g2", {{10, 10}, {9, 11}, {8, 12}}, 8, 12},
        {"h2", {{10, 10}, {9, 9}, {8, 8}}, 8, 8},
        {"r", {{10, 10}, {11, 10}}, 11, 10},
        {"r12", {{10, 10}, {11, 10}, {12, 10}, {13, 10}, {14, 10}, {15, 10}, {16, 10},
                 {17, 10}, {18, 10}, {19, 10}, {20, 10}, {21, 10}, {22, 10}}, 22, 10},
        {"R1D1", {{10, 10}, {11, 10}, {11, 11}}, 11, 11},
        {"r1 d1,l1;u1", {{10, 10}, {11, 10}, {11, 11}, {10, 11}}, 10, 10},
        {"bu2r2", {{10, 8}, {11, 8}, {12, 8}}, 12, 8},
        {"br2r1", {{12, 10}, {13, 10}}, 13, 10},
        {"Bd2bR1", {}, 11, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strokes);
        screen.setGraphicsMode();
        // The colour has to be set before penAt and the strokes under test, which carry no colour
        // command of their own.
        screen.render("c15");
        penAt(10, 10);
        screen.render(c.strokes);
        Pixels expected;
        for (auto p : c.lit) expected[p] = 15;
        EXPECT_EQ(litPixels(screen.frame()), expected);
        EXPECT_EQ(screen.frame().curX, c.endX);
        EXPECT_EQ(screen.frame().curY, c.endY);
    }
}

TEST_F(Strokes, ColourCommandLastsAcrossStrings) {
    // Radius 0 in colour 0 puts the pen at (100, 50) without lighting a pixel.
    screen.circle(100, 50, 0, 0);
    screen.render("c3");
    // Goes down five and back up, lighting the six pixels y = 50 to 55 and returning the pen to
    // (100, 50), where the r1 below starts.
    screen.render("d5u5");
    Pixels expected;
    for (int y = 50; y <= 55; ++y) expected[{100, y}] = 3;
    EXPECT_EQ(litPixels(screen.frame()), expected);
    EXPECT_EQ(screen.strokeColour(), 3);

    screen.render("C12");
    screen.render("r1");
    EXPECT_EQ(screen.frame().at(101, 50), 12);
    EXPECT_EQ(screen.strokeColour(), 12);
}

TEST_F(Strokes, CircleOfRadiusZeroSetsOnePixelAndThePen) {
    screen.setGraphicsMode();
    screen.circle(50, 60, 0, 9);
    EXPECT_EQ(litPixels(screen.frame()), (Pixels{{{50, 60}, 9}}));
    EXPECT_EQ(screen.frame().curX, 50);
    EXPECT_EQ(screen.frame().curY, 60);
    // Starts from the circle's centre with no move between, so a pixel at (51, 60) shows that
    // strokes pick up the pen circle left.
    screen.render("c2r1");
    EXPECT_EQ(screen.frame().at(51, 60), 2);
}

// The big digits as they look in their 5x6 box, whose top right corner is the pen start.
const std::vector<std::string> kBigPictures[10] = {
    {},
    {"....#", "....#", "....#", "....#", "....#", "....#"},
    {"#####", "....#", "#####", "#....", "#....", "#####"},
    {"#####", "....#", "#####", "....#", "....#", "#####"},
    {"#...#", "#...#", "#####", "....#", "....#", "....#"},
    {"#####", "#....", "#####", "....#", "....#", "#####"},
    {"#####", "#....", "#####", "#...#", "#...#", "#####"},
    {"#####", "....#", "....#", "....#", "....#", "....#"},
    {"#####", "#...#", "#####", "#...#", "#...#", "#####"},
    {"#####", "#...#", "#####", "....#", "....#", "#####"},
};

// The small digits as they look in their 5x5 box around the pen start.
const std::vector<std::string> kSmallPictures[10] = {
    {},
    {"...#.", "...#.", "...#.", "...#.", "...#."},
    {"#####", "....#", "#####", "#....", "#####"},
    {"#####", "....#", "#####", "....#", "#####"},
    {"#...#", "#...#", "#####", "....#", "....#"},
    {"#####", "#....", "#####", "....#", "#####"},
    {"#####", "#....", "#####", "#...#", "#####"},
    {"#####", "....#", "....#", "....#", "....#"},
    {"#####", "#...#", "#####", "#...#", "#####"},
    {"#####", "#...#", "#####", "....#", "#####"},
};

TEST_F(Strokes, BigDigitsFillTheirBoxAndEndAtThePenStart) {
    for (int digit = 1; digit <= 9; ++digit) {
        SCOPED_TRACE("digit " + std::to_string(digit));
        screen.setGraphicsMode();
        screen.circle(100, 50, 0, 0);
        drawBigDigit(screen, digit, "c6");
        // The pen start (100, 50) is the top right corner, so the box covers x = 96 to 100 and y =
        // 50 to 55.
        const std::string box = region(screen.frame(), 96, 50, 5, 6);
        EXPECT_EQ(box, paint(kBigPictures[digit], 6));
        // Every lit pixel of the screen is inside the box.
        EXPECT_EQ(litPixels(screen.frame()).size(), size_t(std::count(box.begin(), box.end(), '6')));
        // Big digits must bring the pen back to where it started; the small digit test below makes
        // no such check.
        EXPECT_EQ(screen.frame().curX, 100);
        EXPECT_EQ(screen.frame().curY, 50);
    }
}

TEST_F(Strokes, SmallDigitsFillTheirBoxAroundThePenStart) {
    for (int digit = 1; digit <= 9; ++digit) {
        SCOPED_TRACE("digit " + std::to_string(digit));
        screen.setGraphicsMode();
        screen.circle(100, 50, 0, 0);
        drawSmallDigit(screen, digit, "c1");
        // Here the pen start is the centre, so the box reaches two pixels each way: x = 98 to 102
        // and y = 48 to 52.
        const std::string box = region(screen.frame(), 98, 48, 5, 5);
        EXPECT_EQ(box, paint(kSmallPictures[digit], 1));
        // Every lit pixel of the screen is inside the box.
        EXPECT_EQ(litPixels(screen.frame()).size(), size_t(std::count(box.begin(), box.end(), '1')));
    }
}

TEST_F(Strokes, DigitsOutsideOneToNineDrawNothing) {
    // Covers both sides of the valid range; the two routines share one screen because neither may
    // light anything.
    for (int digit : {0, 10, -1}) {
        SCOPED_TRACE("digit " + std::to_string(digit));
        screen.setGraphicsMode();
        screen.circle(100, 50, 0, 0);
        drawBigDigit(screen, digit, "c7");
        drawSmallDigit(screen, digit, "c7");
        EXPECT_TRUE(litPixels(screen.frame()).empty());
    }
}

TEST_F(Strokes, BigDigitOnBlankClearsItsBoxAndDrawsGrey) {
    for (int digit : {8, 1, 0}) {
        SCOPED_TRACE("digit " + std::to_string(digit));
        screen.setGraphicsMode();
        // A non-zero background makes cleared pixels stand out from untouched ones.
        screen.fillBox(90, 40, 110, 60, 5);
        // Leaves another stroke colour in force, so the grey has to come from the routine itself
        // and not from the lasting colour.
        screen.render("c3");
        // Plots in the background colour 5, so placing the pen leaves the filled area unchanged.
        screen.circle(100, 50, 0, 5);
        drawBigDigitOnBlank(screen, digit);
        std::vector<std::string> expected(6, ".....");
        // Digit 0 has an empty picture, so for it the expected result is the cleared box of six
        // blank rows.
        if (digit != 0) expected = kBigPictures[digit];
        EXPECT_EQ(region(screen.frame(), 96, 50, 5, 6), paint(expected, 7));
        // Everything around the box keeps its colour 5.
        int outside = 0;
        // Counts wrong pixels in the 21 by 21 filled area less the 5 by 6 box, 411 in all, so a
        // failure gives one number instead of a message per pixel.
        for (int y = 40; y <= 60; ++y)
            for (int x = 90; x <= 110; ++x)
                if ((x < 96 || x > 100 || y < 50 || y > 55) && screen.frame().at(x, y) != 5) ++outside;
        EXPECT_EQ(outside, 0);
    }
}

TEST_F(Strokes, SignsClearTheirSquareAndDrawTheirShape) {
    struct Case {
        const char* name;
        // The across and down routines share this signature, so one table can drive both.
        void (*draw)(Screen&, int, const char*);
        int code;
        std::vector<std::string> picture;  // the 5x5 square around the pen start
    };
    // Codes other than 1 and 2 must still clear the square, even though no shape is drawn.
    const std::vector<std::string> blank(5, ".....");
    const Case cases[] = {
        {"across <", drawAcrossSign, 1, {"...#.", "..#..", ".#...", "..#..", "...#."}},
        {"across >", drawAcrossSign, 2, {".#...", "..#..", "...#.", "..#..", ".#..."}},
        {"down ^", drawDownSign, 1, {".....", "..#..", ".#.#.", "#...#", "....."}},
        {"down v", drawDownSign, 2, {".....", "#...#", ".#.#.", "..#..", "....."}},
        {"across none", drawAcrossSign, 0, blank},
        {"across bad code", drawAcrossSign, 7, blank},
        {"down none", drawDownSign, 0, blank},
        {"down bad code", drawDownSign, 3, blank},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen.setGraphicsMode();
        screen.fillBox(20, 27, 34, 41, 5);
        // Puts the pen in the middle of the 15 by 15 filled area, in the fill colour so that
        // nothing changes yet. The sign's square is then x = 25 to 29 and y = 32 to 36.
        screen.circle(27, 34, 0, 5);
        c.draw(screen, c.code, "c1");
        EXPECT_EQ(region(screen.frame(), 25, 32, 5, 5), paint(c.picture, 1));
        int outside = 0;
        // Checks the 225 filled pixels less the 25 of the square, so clearing too wide an area is
        // caught.
        for (int y = 27; y <= 41; ++y)
            for (int x = 20; x <= 34; ++x)
                if ((x < 25 || x > 29 || y < 32 || y > 36) && screen.frame().at(x, y) != 5) ++outside;
        EXPECT_EQ(outside, 0);
    }
}

}  // namespace
}  // namespace ineq
