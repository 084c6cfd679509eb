// The player's screen pieces: the large digits of the scaled strokes, what a press at a point is
// on, and the clock's text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "views/player_view.h"
#include "screen/scaled_strokes.h"
#include "tests/editor/editor_run.h"

namespace ineq {
namespace {

// The large 1 and 2 as the big digit's strokes three times as long with a 2-pixel pen: each stroke
// two pixels wide, 14 by 17 pixels, the top right corner where the pen starts.
TEST(LargeDigits, AreTheBigDigitsStrokesScaledByThreeWithATwoPixelPen) {
    struct Case {
        int digit;
        std::vector<std::string> rows;  // the 14 x 17 pixels left of and below the pen start
    };
    const std::string full = "##############", right = "............##", left = "##............";
    std::vector<std::string> one(17, right);
    std::vector<std::string> two;
    for (int y = 0; y < 17; ++y) two.push_back(y < 2 || (y >= 6 && y < 8) || y >= 15 ? full : y < 6 ? right : left);
    const Case cases[] = {{1, one}, {2, two}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digit);
        const Framebuffer f = test::glyphFrame(100, 50, [&](Screen& s) { drawLargeDigit(s, c.digit, 11); });
        std::string expected;
        for (const std::string& row : c.rows) {
            for (char ch : row) expected += ch == '#' ? char('a' + 11) : '.';
            expected += '\n';
        }
        // One pixel of margin round it, where nothing is drawn.
        const std::string blank(16, '.');
        std::string margined = blank + '\n';
        for (std::size_t i = 0; i < expected.size(); i += 15) margined.append(".").append(expected, i, 14).append(".\n");
        margined.append(blank).append("\n");
        EXPECT_EQ(test::pixels(f, 100 - 12 - 1, 50 - 1, 100 + 2, 50 + 17), margined);
    }
    // The pen ends where the last move ends: the 2 goes back up to its start.
    NullBackend none;
    Screen s(none);
    s.frame().curX = 100;
    s.frame().curY = 50;
    drawLargeDigit(s, 2, 11);
    EXPECT_EQ(std::pair(s.frame().curX, s.frame().curY), std::pair(100, 50));
}

TEST(PressTarget, FindsTheCellItsPencilPlaceTheButtonsAndTheMessageArea) {
    using Kind = PressTarget::Kind;
    struct Case {
        const char* what;
        int x, y;
        Kind kind;
        int col = -1, row = -1, place = 0, nearest = 0;
        char key = 0;
    };
    const Point b2 = cellCorner(1, 1), e5 = cellCorner(4, 4);
    const Point mark3 = markPoint(1, 1, 3), mark5 = markPoint(4, 4, 5);
    const Case cases[] = {
        {"a cell's corner", b2.x, b2.y, Kind::Cell, 1, 1, 0, 1},
        {"a cell's far corner", e5.x + 24, e5.y + 24, Kind::Cell, 4, 4, 0, 5},
        {"a pencil place's middle", mark3.x, mark3.y, Kind::Cell, 1, 1, 3, 3},
        {"a pencil place's edge", mark5.x + 3, mark5.y - 3, Kind::Cell, 4, 4, 5, 5},
        {"just off a pencil place", mark3.x + 4, mark3.y, Kind::Cell, 1, 1, 0, 3},
        {"the middle of a top edge", b2.x + 12, b2.y + 3, Kind::Cell, 1, 1, 0, 1},
        {"the gap between two cells", b2.x + 28, b2.y + 12, Kind::Nothing},
        {"above the board", b2.x, 1, Kind::Nothing},
        {"the button 1", 21 * 8 + 4, 5 * 8 + 4, Kind::Key, -1, -1, 0, 0, '1'},
        {"the button 0's box", 36 * 8 + 9, 5 * 8 - 2, Kind::Key, -1, -1, 0, 0, '0'},
        {"between two buttons", 21 * 8 + 14, 5 * 8 + 4, Kind::Nothing},
        {"the hint line's label", 35 * 8, 13 * 8 + 2, Kind::Key, -1, -1, 0, 0, 'h'},
        {"the end line's letter", 21 * 8, 16 * 8, Kind::Key, -1, -1, 0, 0, 'e'},
        {"the panel's time", 25 * 8, 1 * 8 + 3, Kind::Nothing},
        {"the message area", 2, 199, Kind::Key, -1, -1, 0, 0, ' '},
        {"the message area under the panel", 319, 20 * 8, Kind::Key, -1, -1, 0, 0, ' '},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PressTarget t = pressTarget(c.x, c.y);
        ASSERT_EQ(t.kind, c.kind);
        if (c.kind == Kind::Cell) {
            EXPECT_EQ(std::pair(t.col, t.row), std::pair(c.col, c.row));
            EXPECT_EQ(t.place, c.place);
            EXPECT_EQ(t.nearestPlace, c.nearest);
        }
        if (c.kind == Kind::Key) {
            EXPECT_EQ(t.key, Key::character(c.key));
        }
    }
}

TEST(ClockText, ShowsMinutesAndSecondsAndHoursPastOne) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0:00"}, {999, "0:00"}, {5000, "0:05"}, {65000, "1:05"}, {3599999, "59:59"}, {3600000, "1:00:00"},
        {3723000, "1:02:03"}, {36000000 * 3LL, "30:00:00"},
    };
    for (const auto& [ms, text] : cases) EXPECT_EQ(clockText(ms), text) << ms;
}

}  // namespace
}  // namespace ineq
