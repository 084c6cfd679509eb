/*
 * Checks the picture drawBoard makes of a Board by reading back the pixels of an in-memory frame.
 * Expected glyphs are drawn alone on a scratch screen and cropped, then compared with the
 * same-sized crop of the board's frame, so a test depends on place and colour and not on glyph
 * shape. Whole frames are compared as well, to catch stray pixels outside the crops. Boards are
 * first filled by setUpFromGivens and then altered by hand, which gives states the givens alone
 * would not produce.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "model/board.h"
#include "screen/board_view.h"
#include "screen/scripted_backend.h"
#include "screen/strokes.h"

namespace ineq {
namespace {

// The pixels of a rectangle as text, one line per row: '.' for colour 0, else the colour in hex.
std::string region(const Framebuffer& fb, int left, int top, int width, int height) {
    // Rows end in a newline, so a failed string comparison prints both crops as small pictures.
    std::string text;
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) text += fb.at(x, y) == 0 ? '.' : "0123456789abcdef"[fb.at(x, y)];
        text += '\n';
    }
    return text;
}

// The 5x5 square around a small glyph's pen start, and the 5x6 box left of and below a big digit's.
std::string smallAt(const Framebuffer& fb, int x, int y) { return region(fb, x - 2, y - 2, 5, 5); }
std::string bigAt(const Framebuffer& fb, int x, int y) { return region(fb, x - 4, y, 5, 6); }

// Same shape as a smallAt crop, five rows of five; the big one below adds the sixth row that bigAt
// reads. A change to either crop's size must be made here too.
const std::string kBlankSmall = ".....\n.....\n.....\n.....\n.....\n";
const std::string kBlankBig = kBlankSmall + ".....\n";

// Indexed by colour number, so one int serves both as the drawing command and as the colour
// expected in the frame.
const char* const kColourCommand[16] = {"c0", "c1", "c2",  "c3",  "c4",  "c5",  "c6",  "c7",
                                        "c8", "c9", "c10", "c11", "c12", "c13", "c14", "c15"};

// How a glyph looks, drawn alone on a scratch screen; the glyph shapes themselves are checked elsewhere.
std::string smallDigit(int digit, int colour) {
    NullBackend none;
    Screen s(none);
    // The glyph functions take no position and draw from the screen's pen, so a circle of radius 0
    // in background colour puts the pen at 100,50 first. The crop below must be taken around that
    // same point.
    s.circle(100, 50, 0, 0);
    drawSmallDigit(s, digit, kColourCommand[colour]);
    return smallAt(s.frame(), 100, 50);
}

std::string bigDigit(int digit, int colour) {
    NullBackend none;
    Screen s(none);
    s.circle(100, 50, 0, 0);
    drawBigDigit(s, digit, kColourCommand[colour]);
    return bigAt(s.frame(), 100, 50);
}

// The code is the one Board::relation holds: 1 gives < or ^, 2 gives > or v.
std::string sign(bool across, int code, int colour) {
    NullBackend none;
    Screen s(none);
    s.circle(100, 50, 0, 0);
    across ? drawAcrossSign(s, code, kColourCommand[colour]) : drawDownSign(s, code, kColourCommand[colour]);
    return smallAt(s.frame(), 100, 50);
}

// Up to five differing pixels of two frames as "(x,y) a/b", or "" when they are equal.
std::string differences(const Framebuffer& a, const Framebuffer& b) {
    std::ostringstream text;
    // Counts every differing pixel, though just the first five are written: total++ runs for each
    // difference because it stands after the && and before the comparison with 5. Seven
    // differences give five entries and "... 7 in all".
    int total = 0;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            if (a.at(x, y) != b.at(x, y) && total++ < 5)
                text << "(" << x << "," << y << ") " << int(a.at(x, y)) << "/" << int(b.at(x, y)) << " ";
    if (total) text << "... " << total << " in all";
    return text.str();
}

// The centre of candidate k (1..5) of cell (c, r) in the large grid.
Point candidateCentre(int c, int r, int k) {
    // Slot 0 is filler, as k starts at 1. The numbers are written out here and not taken from
    // candidatePoint, so a wrong layout cannot agree with itself. Cell (3, 2) candidate 5 is at
    // 36*3+15 = 123, 36*2+40 = 112.
    const int dx[6] = {0, 3, 15, 9, 3, 15}, dy[6] = {0, 28, 28, 34, 40, 40};
    return {36 * c + dx[k], 36 * r + dy[k]};
}

class BoardView : public ::testing::Test {
protected:
    void SetUp() override { screen.setGraphicsMode(); }

    // The frame of a board drawn on a fresh cleared screen.
    static Framebuffer freshDrawing(const Board& b, const BoardViewState& view = {}) {
        // Uses its own screen and returns the frame by value, so nothing drawn earlier in a test
        // can show in it and it outlives the local Screen.
        NullBackend none;
        Screen s(none);
        s.setGraphicsMode();
        drawBoard(s, b, view);
        return s.frame();
    }

    static Board emptyPuzzle() {
        Board b;
        setUpFromGivens(b);
        return b;
    }

    const Framebuffer& fb() const { return screen.frame(); }

    // Must stay declared before screen, which is constructed with a reference to it and has to be
    // destroyed first.
    ScriptedBackend backend;
    Screen screen{backend};
};

TEST_F(BoardView, EmptyBoardShowsBoxesAndEveryCandidateInBlue) {
    drawBoard(screen, emptyPuzzle(), {});

    // The expected picture built pixel by pixel: outlines in grey, candidate glyphs in blue, nothing else.
    Framebuffer expected;
    // Both ends are inclusive: a large box from 0 to 18 is 19 pixels wide, which leaves 17 clear
    // before the next one at 36.
    auto outline = [&](int x1, int y1, int x2, int y2) {
        for (int x = x1; x <= x2; ++x) expected.pset(x, y1, 7), expected.pset(x, y2, 7);
        for (int y = y1; y <= y2; ++y) expected.pset(x1, y, 7), expected.pset(x2, y, 7);
    };
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r) {
            outline(36 * c, 25 + 36 * r, 36 * c + 18, 43 + 36 * r);
            // The small grids step by 18 with boxes 10 pixels wide; the lower grid is the upper
            // one moved down 93, from 25 to 118.
            outline(170 + 18 * c, 25 + 18 * r, 179 + 18 * c, 34 + 18 * r);
            outline(170 + 18 * c, 118 + 18 * r, 179 + 18 * c, 127 + 18 * r);
            for (int k = 1; k <= 5; ++k) {
                // Each glyph gets its own screen, and just its non-zero pixels are copied, so its
                // background never overwrites the expected picture.
                NullBackend none;
                Screen glyph(none);
                Point p = candidateCentre(c, r, k);
                glyph.circle(p.x, p.y, 0, 0);
                drawSmallDigit(glyph, k, "c1");
                for (int y = p.y - 2; y <= p.y + 2; ++y)
                    for (int x = p.x - 2; x <= p.x + 2; ++x)
                        if (glyph.frame().at(x, y)) expected.pset(x, y, glyph.frame().at(x, y));
            }
        }
    EXPECT_EQ(differences(fb(), expected), "");

    // The same candidates read one by one, for a readable failure.
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r)
            for (int k = 1; k <= 5; ++k) {
                Point p = candidateCentre(c, r, k);
                EXPECT_EQ(smallAt(fb(), p.x, p.y), smallDigit(k, 1)) << "cell " << c << "," << r << " candidate " << k;
            }
}

TEST_F(BoardView, GivenShowsInBothSmallGridsAndAsTheOnlyCandidate) {
    Board b;
    b.givens[2][1] = 4;
    setUpFromGivens(b);
    drawBoard(screen, b, {});

    // Cell (2, 1) has its pen start at 176+18*2 = 212, 27+18*1 = 45 in the upper grid, and 93
    // lower, at 138, in the other.
    EXPECT_EQ(bigAt(fb(), 212, 45), bigDigit(4, 7));
    EXPECT_EQ(bigAt(fb(), 212, 138), bigDigit(4, 7));
    EXPECT_EQ(smallAt(fb(), 75, 76), smallDigit(4, 1));
    // Candidates 1, 2, 3 and 5 of the cell holding the given.
    for (Point p : {Point{75, 64}, Point{87, 64}, Point{81, 70}, Point{87, 76}})
        EXPECT_EQ(smallAt(fb(), p.x, p.y), kBlankSmall) << "erased candidate at " << p.x << "," << p.y;
    // The 4 is gone from its row and column, and stays elsewhere.
    EXPECT_EQ(smallAt(fb(), 3, 76), kBlankSmall);
    // Column 2 is read at cell (2, 3), and row 1 above at cell (0, 1). Cell (1, 2), next, shares
    // neither with the given, so its 4 must remain.
    EXPECT_EQ(smallAt(fb(), 75, 148), kBlankSmall);
    EXPECT_EQ(smallAt(fb(), 39, 112), smallDigit(4, 1));
    // No other cell shows a digit in the small grids.
    EXPECT_EQ(bigAt(fb(), 176, 27), kBlankBig);
    EXPECT_EQ(bigAt(fb(), 248, 192), kBlankBig);
}

TEST_F(BoardView, SignsShowInAllThreeGridsAndNowhereElse) {
    struct Case {
        const char* name;
        int dir, code, c, r;
        Point large, upper, lower;
    };
    // Signs sit midway between two boxes. In the large grid, boxes end at 18 and begin at 36, so x
    // is 27; in the small ones the edges are 179 and 188, and 183.5 is taken as 183.
    const Case cases[] = {
        {"across < at 0,0", kAcross, 1, 0, 0, {27, 34}, {183, 29}, {183, 122}},
        {"across > at 3,4", kAcross, 2, 3, 4, {135, 178}, {237, 101}, {237, 194}},
        {"down ^ at 4,0", kDown, 1, 4, 0, {153, 52}, {246, 38}, {246, 131}},
        {"down v at 1,3", kDown, 2, 1, 3, {45, 160}, {192, 92}, {192, 185}},
    };
    const Framebuffer plain = freshDrawing(emptyPuzzle());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board b = emptyPuzzle();
        // Set after setUpFromGivens has run, so the candidates stay those of the plain board and
        // the sign is the one difference.
        b.relation[c.c][c.r][c.dir] = Int(c.code);
        const Framebuffer drawn = freshDrawing(b);
        const bool across = c.dir == kAcross;
        EXPECT_EQ(smallAt(drawn, c.large.x, c.large.y), sign(across, c.code, 1));
        EXPECT_EQ(smallAt(drawn, c.upper.x, c.upper.y), sign(across, c.code, 7));
        EXPECT_EQ(smallAt(drawn, c.lower.x, c.lower.y), sign(across, c.code, 7));

        // Outside the three squares the picture is that of the board without the sign.
        Framebuffer rest = drawn;
        // Pastes the plain board over the three squares already checked; whatever still differs
        // was drawn where no sign belongs.
        for (Point p : {c.large, c.upper, c.lower})
            for (int y = p.y - 2; y <= p.y + 2; ++y)
                for (int x = p.x - 2; x <= p.x + 2; ++x) rest.pset(x, y, plain.at(x, y));
        EXPECT_EQ(differences(rest, plain), "");
    }
}

TEST_F(BoardView, RelationsPastTheBoardEdgeDrawNothing) {
    Board b = emptyPuzzle();
    // Column 4 has no right neighbour and row 4, below, none underneath, yet the array has room
    // for both relations.
    for (int r = 0; r < 5; ++r) b.relation[4][r][kAcross] = kSmaller;
    for (int c = 0; c < 5; ++c) b.relation[c][4][kDown] = kLarger;
    EXPECT_EQ(differences(freshDrawing(b), freshDrawing(emptyPuzzle())), "");
}

TEST_F(BoardView, CandidateColourFollowsTheView) {
    struct Case {
        const char* name;
        int cand, mark;
        const char* colour;  // candColour of the candidate
        bool showElims;
        int expected;  // 0 = erased
    };
    // Exclusion wins over everything. Otherwise the pattern view uses the candidate's own colour,
    // with null and "" both meaning blue, and the eliminations view ignores that colour and shows
    // red for a mark, blue without one.
    const Case cases[] = {
        {"pattern default", 1, 0, nullptr, false, 1},
        {"pattern empty colour", 1, 0, "", false, 1},
        {"pattern own colour", 1, 0, "c3", false, 3},
        {"pattern ignores marks", 1, 1, "c5", false, 5},
        {"pattern excluded", 0, 0, "c3", false, 0},
        {"elims unmarked ignores colour", 1, 0, "c3", true, 1},
        {"elims marked", 1, 1, "c3", true, 4},
        {"elims marked but excluded", 0, 1, nullptr, true, 0},
    };
    for (int k = 1; k <= 5; ++k)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", candidate " + std::to_string(k));
            screen.setGraphicsMode();
            Board b = emptyPuzzle();
            drawBoard(screen, b, {});
            // The same screen drawn again after the change, so an erased candidate must be wiped.
            b.cand[3][2][k] = Int(c.cand);
            b.elimMark[3][2][k] = Int(c.mark);
            b.candColour[3][2][k] = c.colour;
            drawBoard(screen, b, {0, 0, c.showElims});
            Point p = candidateCentre(3, 2, k);
            EXPECT_EQ(smallAt(fb(), p.x, p.y), c.expected ? smallDigit(k, c.expected) : kBlankSmall);
            // A neighbouring candidate of the same cell is untouched.
            Point q = candidateCentre(3, 2, k == 1 ? 2 : 1);
            EXPECT_EQ(smallAt(fb(), q.x, q.y), smallDigit(k == 1 ? 2 : 1, 1));
        }
}

TEST_F(BoardView, EliminationsViewWithoutMarksEqualsPlainPattern) {
    Board b;
    b.givens[1][1] = 2;
    b.givens[3][4] = 5;
    b.relation[0][2][kAcross] = kLarger;
    b.relation[2][0][kDown] = kSmaller;
    setUpFromGivens(b);
    // One candidate is excluded by hand so that the comparison covers an erased place too.
    b.cand[4][0][3] = 0;
    Board coloured = b;
    for (int r = 0; r < 5; ++r)
        for (int k = 1; k <= 5; ++k) coloured.candColour[r][r][k] = (k % 2) ? "c3" : "c12";
    Board plain = b;
    // An empty colour string must draw just as the null ones around it.
    plain.candColour[0][0][1] = "";

    const Framebuffer elims = freshDrawing(coloured, {0, 0, true});
    EXPECT_EQ(differences(elims, freshDrawing(plain, {0, 0, false})), "");
    // The colours do show in the pattern view, so the equality above is not trivially true.
    EXPECT_NE(differences(elims, freshDrawing(coloured, {0, 0, false})), "");
}

TEST_F(BoardView, PlacedDigitsRedAndGreenUpToTheirCounts) {
    Board b = emptyPuzzle();
    struct Entry {
        int c, r, digit;
    };
    // The digits share no row or column with an equal one, so every placement is legal.
    const Entry entries[5] = {{3, 0, 4}, {0, 0, 3}, {1, 2, 5}, {4, 4, 1}, {2, 3, 2}};  // [0] is never read
    for (int n = 0; n < 5; ++n) {
        placeDigit(b, entries[n].c, entries[n].r, entries[n].digit);
        b.placedList[n][0] = Int(entries[n].c);
        b.placedList[n][1] = Int(entries[n].r);
        b.placedList[n][2] = Int(entries[n].digit);
    }
    drawBoard(screen, b, {1, 3, false});

    // With counts 1 and 3, entry 1 is red, entries 2 and 3 are green, and entry 4 lies past both
    // and keeps the ordinary 7. Entry 0 is placed on the board as well, so it shows, but
    // uncoloured.
    const int expectedColour[5] = {7, 4, 2, 2, 7};
    for (int n = 0; n < 5; ++n) {
        const Entry& e = entries[n];
        const int x = 176 + 18 * e.c, y = 120 + 18 * e.r;
        EXPECT_EQ(bigAt(fb(), x, y), bigDigit(e.digit, expectedColour[n])) << "placed entry " << n;
        // The upper grid holds givens only.
        EXPECT_EQ(bigAt(fb(), x, y - 93), kBlankBig) << "placed entry " << n;
    }
}

TEST_F(BoardView, RedrawWipesRemovedSignsAndCandidates) {
    Board b = emptyPuzzle();
    b.relation[1][1][kAcross] = kSmaller;
    b.relation[2][3][kDown] = kLarger;
    drawBoard(screen, b, {});
    b.relation[1][1][kAcross] = 0;
    b.relation[2][3][kDown] = 0;
    b.cand[0][4][2] = 0;
    b.cand[4][4][5] = 0;
    drawBoard(screen, b, {});
    // Equality over the whole frame proves that the second drawing left no trace of the first.
    EXPECT_EQ(differences(fb(), freshDrawing(b)), "");
}

TEST_F(BoardView, LeavesTheTextColourWhite) {
    // Starts from another colour, so the 15 found afterwards must have been set by drawBoard.
    screen.setTextColour(3);
    drawBoard(screen, emptyPuzzle(), {});
    EXPECT_EQ(screen.textColour(), 15);
}

// These points are where the pen starts, not box corners: candidate 3 of cell (4, 3) is at 36*4+9
// = 153, 36*3+34 = 142.
TEST(BoardLayout, PenStartHelpersMatchTheDrawing) {
    struct Case {
        int c, r, k;
        Point candidate;
    };
    const Case cases[] = {
        {0, 0, 1, {3, 28}}, {0, 0, 2, {15, 28}}, {0, 0, 3, {9, 34}}, {0, 0, 4, {3, 40}}, {0, 0, 5, {15, 40}},
        {4, 3, 3, {153, 142}}, {2, 4, 5, {87, 184}},
    };
    for (const Case& c : cases) {
        Point p = candidatePoint(c.c, c.r, c.k);
        EXPECT_EQ(p.x, c.candidate.x) << c.c << "," << c.r << " k " << c.k;
        EXPECT_EQ(p.y, c.candidate.y) << c.c << "," << c.r << " k " << c.k;
    }
    EXPECT_EQ(givenPoint(2, 1).x, 212);
    EXPECT_EQ(givenPoint(2, 1).y, 45);
    // Entered digits belong to the lower grid: 176+18*4 = 248 and 120+18*3 = 174.
    EXPECT_EQ(enteredPoint(4, 3).x, 248);
    EXPECT_EQ(enteredPoint(4, 3).y, 174);
}

}  // namespace
}  // namespace ineq
