// The editor's key loop as a whole program: the cursor on cells and gaps with its boxes, the sign
// legend, digits and signs reaching the saved file, refused digits, "Fatal", and the switch panel.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "model/puzzle_file.h"
#include "tests/editor/editor_run.h"
#include "tests/support/session.h"

namespace ineq::test {
namespace {

struct Pos {
    int x, y;
};

struct Rect {
    int x1, y1, x2, y2;
};

// The three boxes of a lattice position: large grid, upper small grid, lower small grid.
std::array<Rect, 3> latticeBoxes(Pos p) {
    return {{{18 * p.x, 25 + 18 * p.y, 18 * p.x + 18, 43 + 18 * p.y},
             {170 + 9 * p.x, 25 + 9 * p.y, 179 + 9 * p.x, 34 + 9 * p.y},
             {170 + 9 * p.x, 118 + 9 * p.y, 179 + 9 * p.x, 127 + 9 * p.y}}};
}

bool onOutline(const Rect& b, int x, int y) {
    bool vertical = (x == b.x1 || x == b.x2) && y >= b.y1 && y <= b.y2;
    bool horizontal = (y == b.y1 || y == b.y2) && x >= b.x1 && x <= b.x2;
    return vertical || horizontal;
}

// On the outline of some cell's box in one of the three grids (the boxes at even lattice positions).
bool onCellOutline(int x, int y) {
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r)
            for (const Rect& b : latticeBoxes({2 * c, 2 * r}))
                if (onOutline(b, x, y)) return true;
    return false;
}

template <typename Each>
void forOutline(const Rect& b, Each each) {
    for (int x = b.x1; x <= b.x2; ++x) {
        each(x, b.y1);
        each(x, b.y2);
    }
    for (int y = b.y1 + 1; y < b.y2; ++y) {
        each(b.x1, y);
        each(b.x2, y);
    }
}

// "" when the cursor stands at `at` and only there (green large box, red small boxes, no such
// pixels anywhere else), and every box of an earlier position is repaired: grey where a cell's
// outline runs, black elsewhere.
std::string cursorDifference(const Framebuffer& fb, Pos at, const std::vector<Pos>& earlier) {
    const auto current = latticeBoxes(at);
    std::ostringstream out;
    auto onCurrent = [&](int x, int y) {
        return onOutline(current[0], x, y) || onOutline(current[1], x, y) || onOutline(current[2], x, y);
    };
    for (int i = 0; i < 3; ++i)
        forOutline(current[i], [&](int x, int y) {
            int want = i == 0 ? 2 : 4;
            if (out.str().empty() && fb.at(x, y) != want)
                out << "cursor box pixel (" << x << ", " << y << ") is " << int(fb.at(x, y)) << ", expected " << want;
        });
    if (!out.str().empty()) return out.str();
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            int colour = fb.at(x, y);
            if ((colour == 2 && !onOutline(current[0], x, y)) ||
                (colour == 4 && !onOutline(current[1], x, y) && !onOutline(current[2], x, y))) {
                out << "stray cursor colour " << colour << " at (" << x << ", " << y << ")";
                return out.str();
            }
        }
    for (Pos p : earlier)
        for (const Rect& b : latticeBoxes(p))
            forOutline(b, [&](int x, int y) {
                if (!out.str().empty() || onCurrent(x, y)) return;
                int want = onCellOutline(x, y) ? 7 : 0;
                if (fb.at(x, y) != want)
                    out << "old box of (" << p.x << ", " << p.y << ") at pixel (" << x << ", " << y << ") is "
                        << int(fb.at(x, y)) << ", expected " << want;
            });
    return out.str();
}

// The corner where the legend glyphs stand, right of the legend texts.
std::string legendGlyphs(const Framebuffer& fb) { return pixels(fb, 296, 112, 319, 143); }

std::string expectedLegendGlyphs(bool across) {
    NullBackend none;
    Screen s(none);
    auto sign = across ? drawAcrossSign : drawDownSign;
    s.circle(305, 124, 0, 0);
    sign(s, 1, "c7");
    s.circle(305, 132, 0, 0);
    sign(s, 2, "c7");
    return legendGlyphs(s.frame());
}

TEST(EditorCursor, MovesOnCellsAndGapsAndRepairsTheBoxesItLeaves) {
    struct Case {
        const char* keys;
        std::vector<Pos> after;  // the position after each key
    };
    const Case cases[] = {
        {"i", {{0, 8}}},
        {"j", {{8, 0}}},
        {"k", {{1, 0}}},
        {"ki", {{1, 0}, {1, 8}}},
        // Down an across gap by two, and from the last row round to the first.
        {"kmmmmm", {{1, 0}, {1, 2}, {1, 4}, {1, 6}, {1, 8}, {1, 0}}},
        {"kj", {{1, 0}, {0, 0}}},
        {"mk", {{0, 1}, {2, 1}}},
        {"mj", {{0, 1}, {8, 1}}},
        {"mjk", {{0, 1}, {8, 1}, {0, 1}}},
        {"mi", {{0, 1}, {0, 0}}},
        {"jk", {{8, 0}, {0, 0}}},
        {"im", {{0, 8}, {0, 0}}},
        {"ijjm", {{0, 8}, {8, 8}, {7, 8}, {7, 0}}},
        {"jiii", {{8, 0}, {8, 8}, {8, 7}, {8, 6}}},
        {"kmkm", {{1, 0}, {1, 2}, {2, 2}, {2, 3}}},
        // Keys that are not accepted move nothing: upper case, other letters, digits above 5, Enter.
        {"KIz6\nk", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0}}},
    };
    const std::string across = expectedLegendGlyphs(true), down = expectedLegendGlyphs(false);
    const std::string blankGlyphs = legendGlyphs(Framebuffer{});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("keys \"") + c.keys + "\"");
        ScratchDir dir;
        EditorRun e;
        e.script().keys("n").keys(c.keys).keys("e").keys("n");
        e.run();
        ASSERT_FALSE(e.pollsAfterScript);
        EXPECT_EQ(e.status, 0);
        EXPECT_EQ(e.beeps(), 0);
        std::vector<Pos> earlier{{0, 0}};
        for (std::size_t i = 0; i < c.after.size(); ++i) {
            const Pos at = c.after[i];
            SCOPED_TRACE("after key " + std::to_string(i + 1) + " at (" + std::to_string(at.x) + ", " +
                         std::to_string(at.y) + ")");
            // The screen as shown when the next key was read.
            const Framebuffer& fb = e.key(i + 2).frame;
            EXPECT_EQ(cursorDifference(fb, at, earlier), "");
            earlier.push_back(at);
            const bool acrossGap = at.x % 2 == 1, downGap = at.y % 2 == 1;
            if (acrossGap || downGap) {
                EXPECT_EQ(textCells(fb, 16, 33, 37), "1 for");
                EXPECT_EQ(textCells(fb, 17, 33, 37), "2 for");  // the glyph "v" reaches into column 38
                EXPECT_EQ(textColourAt(fb, 16, 33), 15);
                EXPECT_EQ(textColourAt(fb, 17, 33), 15);
                EXPECT_EQ(legendGlyphs(fb), acrossGap ? across : down);
            } else {
                EXPECT_EQ(textCells(fb, 16, 33, 40), "        ");
                EXPECT_EQ(textCells(fb, 17, 33, 40), "        ");
                EXPECT_EQ(legendGlyphs(fb), blankGlyphs);
            }
        }
        // Nothing was saved.
        EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    }
}

// One entry of the expected board: a given, an across or a down relation.
enum Layer { kGiven, kAcrossSign, kDownSign };
struct Entry {
    Layer layer;
    int c, r, value;
};

Board boardWith(const std::vector<Entry>& entries) {
    Board b;
    for (const Entry& en : entries) {
        if (en.layer == kGiven) b.givens[en.c][en.r] = Int(en.value);
        if (en.layer == kAcrossSign) b.relation[en.c][en.r][kAcross] = Int(en.value);
        if (en.layer == kDownSign) b.relation[en.c][en.r][kDown] = Int(en.value);
    }
    return b;
}

TEST(EditorEdits, DigitsAndSignsReachTheSavedFile) {
    struct Case {
        const char* what;
        const char* keys;
        std::vector<Entry> saved;
        int ignoredAt;  // index of a key that must change nothing on screen, -1 for none
    };
    const Case cases[] = {
        {"2 on the across gap (3, 4)", "kkkmm2", {{kAcrossSign, 1, 2, 2}}, -1},
        {"1 on the down gap (4, 3)", "kkkkmmm1", {{kDownSign, 2, 1, 1}}, -1},
        {"2 on the down gap (0, 1)", "m2", {{kDownSign, 0, 0, 2}}, -1},
        {"1 on the down gap (8, 1)", "jm1", {{kDownSign, 4, 0, 1}}, -1},
        {"2 on the across gap (7, 8)", "ijj2", {{kAcrossSign, 3, 4, 2}}, -1},
        {"3 to 5 on a gap change nothing", "k345", {}, -1},
        {"3 to 5 keep a sign", "k2345", {{kAcrossSign, 0, 0, 2}}, -1},
        {"0 removes a sign", "k20", {}, -1},
        {"a sign replaced", "k21", {{kAcrossSign, 0, 0, 1}}, -1},
        {"a digit in the top left cell", "3", {{kGiven, 0, 0, 3}}, -1},
        {"a digit given in the same row is refused", "3kk3", {{kGiven, 0, 0, 3}}, 3},
        {"a digit given in the same column is refused", "5mm5", {{kGiven, 0, 0, 5}}, 3},
        {"accepted once the given is cleared", "3kk3jj0kk3", {{kGiven, 1, 0, 3}}, 3},
        {"another digit on a given is refused", "34", {{kGiven, 0, 0, 3}}, 1},
        {"a given replaced through 0", "304", {{kGiven, 0, 0, 4}}, -1},
        {"a digit a sign excludes is refused", "k1j5", {{kAcrossSign, 0, 0, 1}}, 3},
        {"a digit a sign allows", "k1j4", {{kAcrossSign, 0, 0, 1}, {kGiven, 0, 0, 4}}, -1},
        {"digits above 5 are ignored", "6789", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", keys \"" + c.keys + "\"");
        ScratchDir dir;
        EditorRun e;
        e.script().keys("n").keys(c.keys).keys("e").keys("y").line("p");
        e.run();
        ASSERT_FALSE(e.pollsAfterScript);
        EXPECT_EQ(e.status, 0);
        EXPECT_EQ(e.beeps(), 0);
        EXPECT_TRUE(e.script().scriptDone());
        EXPECT_EQ(dir.read("p.txt"), puzzleText(boardWith(c.saved)));
        if (c.ignoredAt >= 0) {
            const std::size_t at = std::size_t(c.ignoredAt) + 1;  // key 0 answered the load question
            EXPECT_EQ(frameDifference(e.key(at + 1).frame, e.key(at).frame), "") << "the key was not ignored";
        }
    }
}

// Pen starts of the sign between (0, 0) and its right neighbour, and between (0, 0) and the cell below,
// in the large, upper and lower grids.
std::string signSquares(const Framebuffer& fb, bool across) {
    const Point at[3] = {across ? Point{27, 34} : Point{9, 52}, across ? Point{183, 29} : Point{174, 38},
                         across ? Point{183, 122} : Point{174, 131}};
    std::string out;
    for (const Point& p : at) out += pixels(fb, p.x - 2, p.y - 2, p.x + 2, p.y + 2);
    return out;
}

std::string expectedSignSquares(bool across, int code) {
    NullBackend none;
    Screen s(none);
    auto sign = across ? drawAcrossSign : drawDownSign;
    const Point at[3] = {across ? Point{27, 34} : Point{9, 52}, across ? Point{183, 29} : Point{174, 38},
                         across ? Point{183, 122} : Point{174, 131}};
    const char* colours[3] = {"c1", "c7", "c7"};
    if (code != 0)
        for (int i = 0; i < 3; ++i) {
            s.frame().curX = at[i].x;
            s.frame().curY = at[i].y;
            sign(s, code, colours[i]);
        }
    return signSquares(s.frame(), across);
}

// Typing and removing givens and signs redraws the grids: the digit in both small grids, the
// candidates it excludes gone and back again, the sign in all three grids.
TEST(EditorEdits, TheBoardShowsEveryEdit) {
    struct Step {
        char key;
        int given00;     // the given of cell (0, 0) on screen after the key
        int across, down;  // the signs to the right of and below (0, 0)
    };
    const Step steps[] = {
        {'3', 3, 0, 0}, {'0', 0, 0, 0}, {'3', 3, 0, 0}, {'k', 3, 0, 0}, {'1', 3, 1, 0}, {'2', 3, 2, 0},
        {'j', 3, 2, 0}, {'m', 3, 2, 0}, {'1', 3, 2, 1}, {'2', 3, 2, 2}, {'0', 3, 2, 0}, {'i', 3, 2, 0},
        {'k', 3, 2, 0}, {'0', 3, 0, 0}, {'j', 3, 0, 0}, {'0', 0, 0, 0},
    };
    ScratchDir dir;
    EditorRun e;
    e.script().keys("n");
    for (const Step& s : steps) e.script().keys(std::string(1, s.key));
    e.script().keys("e").keys("n");
    e.run();
    ASSERT_FALSE(e.pollsAfterScript);
    EXPECT_EQ(e.status, 0);
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE("after key " + std::to_string(i + 1) + " '" + s.key + "'");
        const Framebuffer& fb = e.key(i + 2).frame;
        // While the 3 stands, it fills both small grids and its digit is gone from the rest of its lines.
        EXPECT_EQ(smallCell(fb, 0, 0, true), expectedSmallCell(0, 0, true, s.given00));
        EXPECT_EQ(smallCell(fb, 0, 0, false), expectedSmallCell(0, 0, false, s.given00));
        for (int n = 1; n < 5; ++n) {
            EXPECT_EQ(candidateSquare(fb, n, 0, 3), expectedCandidate(n, 0, 3, s.given00 == 0)) << "cell (" << n << ", 0)";
            EXPECT_EQ(candidateSquare(fb, 0, n, 3), expectedCandidate(0, n, 3, s.given00 == 0)) << "cell (0, " << n << ")";
        }
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(candidateSquare(fb, 0, 0, k), expectedCandidate(0, 0, k, s.given00 == 0 || k == s.given00))
                << "candidate " << k << " of (0, 0)";
        EXPECT_EQ(signSquares(fb, true), expectedSignSquares(true, s.across));
        EXPECT_EQ(signSquares(fb, false), expectedSignSquares(false, s.down));
    }
}

TEST(EditorEdits, AContradictionShowsFatalWithABeepUntilItIsRemoved) {
    struct Step {
        char key;
        bool fatal;  // "Fatal" shown after the key
        int beeps;   // beeps sounded up to then
    };
    // A 1 in (0, 0) cannot be larger than its right neighbour: the sign 2 on gap (1, 0) contradicts it.
    const Step steps[] = {
        {'1', false, 0}, {'k', false, 0}, {'2', true, 1},
        {'n', true, 2},  // every check of a contradictory board beeps again
        {'j', true, 3},
        {'3', true, 3},  // (0, 0) has no candidate left: the digit is refused, with no check and no beep
        {'k', true, 4}, {'0', false, 4}, {'2', true, 5},
        {'e', true, 6},  // the end shows the last check once more
    };
    ScratchDir dir;
    EditorRun e;
    e.script().keys("n");
    for (const Step& s : steps) e.script().keys(std::string(1, s.key));
    e.script().keys("y").line("fatal");
    e.run();
    ASSERT_FALSE(e.pollsAfterScript);
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.beeps(), 6);
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE("after key " + std::to_string(i + 1) + " '" + s.key + "'");
        const Seen& seen = e.key(i + 2);
        EXPECT_EQ(seen.beeps, s.beeps);
        EXPECT_EQ(rightText(seen.frame, 21), s.fatal ? "Fatal" : "");
        for (int col = 33; col <= 37; ++col)
            EXPECT_EQ(textColourAt(seen.frame, 21, col), s.fatal ? 4 : -1) << "column " << col;
    }
    // A contradictory puzzle is still saved as typed.
    EXPECT_EQ(dir.read("fatal.txt"), puzzleText(boardWith({{kGiven, 0, 0, 1}, {kAcrossSign, 0, 0, 2}})));
}

TEST(EditorSwitches, KeysToggleThePanelAndAllNeverTouchesFc) {
    struct Line {
        char key;
        const char* label;
    };
    const Line panel[11] = {{'n', "cc:"}, {'p', "np:"}, {'w', "hp:"}, {'x', "xw:"}, {'c', "ch:"}, {'u', "lc:"},
                            {'f', "ii:"}, {'l', "mc:"}, {'o', "lp:"}, {'v', "ac:"}, {'#', "fc:"}};
    struct Case {
        const char* keys;
        const char* off;  // the switch keys expected off afterwards
    };
    const Case cases[] = {
        {"", "#"},  // the start: the ten on, fc off
        {"a", "npwxcfulov#"},
        {"aa", "#"},
        {"#", ""},
        {"#a", "npwxcfulov"},
        {"#aa", ""},
        {"a#", "npwxcfulov"},
        {"a#a", ""},
        {"n", "n#"},
        {"nn", "#"},
        {"na", "#"},  // one switch off: a turns all ten on
        {"ap", "nwxcfulov#"},
        {"o", "o#"},
        {"npwxcfulov", "npwxcfulov#"},
        {"NPA#", ""},  // upper case is ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("keys \"") + c.keys + "\"");
        ScratchDir dir;
        EditorRun e;
        e.script().keys("n").keys(c.keys).keys("e").keys("n");
        e.run();
        ASSERT_FALSE(e.pollsAfterScript);
        EXPECT_EQ(e.status, 0);
        const Framebuffer& fb = e.firstKey('e').frame;
        for (int i = 0; i < 11; ++i) {
            const int row = 4 + i;
            const bool on = std::string(c.off).find(panel[i].key) == std::string::npos;
            EXPECT_EQ(rightText(fb, row), std::string(1, panel[i].key) + "  " + panel[i].label + (on ? "y" : "n"))
                << "row " << row;
            EXPECT_EQ(textColourAt(fb, row, 33), 15) << "row " << row;
            for (int col = 36; col <= 39; ++col)
                EXPECT_EQ(textColourAt(fb, row, col), on ? 15 : 8) << "row " << row << " column " << col;
        }
        // Switches never move the cursor.
        EXPECT_EQ(cursorDifference(fb, {0, 0}, {}), "");
    }
}

}  // namespace
}  // namespace ineq::test
