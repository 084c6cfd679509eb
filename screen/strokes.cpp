/*
 * Interprets a small stroke language and draws digits and relation signs as strings written in it.
 * The frame's current point and the stroke colour outlast each render call, so a colour string
 * rendered first applies to the glyph after it, and callers must place the point before drawing.
 */
#include "screen/strokes.h"

#include <cctype>

namespace ineq {

void Screen::render(std::string_view strokes) {
    bool blind = false;
    std::size_t i = 0;
    while (i < strokes.size()) {
        char command = char(std::tolower(static_cast<unsigned char>(strokes[i++])));
        if (command == ' ' || command == ',' || command == ';') continue;
        int n = 0;
        bool hasNumber = false;
        while (i < strokes.size() && std::isdigit(static_cast<unsigned char>(strokes[i]))) {
            // Growth stops once n reaches 10000, so a long run of digits cannot overflow: 9999 may
            // still become 99999, and later digits are only consumed.
            if (n < 10000) n = n * 10 + (strokes[i] - '0');
            hasNumber = true;
            ++i;
        }
        if (command == 'b') {
            // Holds for the next move only, through separators and colour changes; it is lost at
            // the end of the string.
            blind = true;
            continue;
        }
        if (command == 'c') {
            // Wraps to 0..15, so c17 gives 1; a bare c gives 0.
            strokeColour_ = n & 15;
            continue;
        }
        if (!hasNumber) n = 1;
        int dx = 0, dy = 0;
        switch (command) {
            case 'u': dy = -n; break;
            case 'd': dy = n; break;
            case 'l': dx = -n; break;
            case 'r': dx = n; break;
            case 'e': dx = n; dy = -n; break;
            case 'f': dx = n; dy = n; break;
            case 'g': dx = -n; dy = n; break;
            case 'h': dx = -n; dy = -n; break;
            default: continue;  // a letter the language does not have
        }
        int x = fb_.curX + dx, y = fb_.curY + dy;
        if (blind) {
            fb_.curX = x;
            fb_.curY = y;
        } else {
            fb_.line(fb_.curX, fb_.curY, x, y, strokeColour_);
        }
        blind = false;
    }
}

namespace {

// The end point differs by digit: 2 finishes at (+2,+2) from the centre, 6 at (-2,0).
constexpr const char* kSmallDigits[10] = {
    "",
    "br1u2d4bu2",
    "bl2bu2r4d2l4d2r4",
    "l2r4u2l4r4d4l4",
    "l2u2d2r4u2d4",
    "bu2r2l4d2r4d2l4",
    "bu2r2l4d4r4u2l4",
    "bu2l2r4d4",
    "l2u2r4d2l4d2r4u2",
    "br2l4u2r4d4l4",
};

// Each of the nine paths ends where it began, at the top right corner.
constexpr const char* kBigDigits[10] = {
    "",
    "d5u5",
    "l4r4d2l4d3r4bu5",
    "l4r4d2l4r4d3l4r4bu5",
    "bl4d2r4d3u5",
    "l4d2r4d3l4r4bu5",
    "l4d5r4u3l4r4bu2",
    "l4r4d5bu5",
    "l4d5r4u3l4r4u2",
    "l4d2r4d3l4r4u5",
};

const char* glyph(const char* const (&table)[10], int digit) {
    return digit >= 1 && digit <= 9 ? table[digit] : "";
}

void drawSign(Screen& s, const char* lessGlyph, const char* greaterGlyph, int code, const char* colour) {
    s.render("bu2br2");
    // Relies on fillBox leaving the point at its second corner: from centre (10,10) the box runs
    // (12,8) to (8,12), and the next bu2br2 returns to (10,10).
    s.fillBox(s.frame().curX, s.frame().curY, s.frame().curX - 4, s.frame().curY + 4, 0);
    s.render("bu2br2");
    s.render(colour);
    if (code == 1) s.render(lessGlyph);
    if (code == 2) s.render(greaterGlyph);
}

}  // namespace

void drawSmallDigit(Screen& s, int digit, const char* colour) {
    s.render(colour);
    s.render(glyph(kSmallDigits, digit));
}

const char* bigDigitStrokes(int digit) { return glyph(kBigDigits, digit); }

void drawBigDigit(Screen& s, int digit, const char* colour) {
    s.render(colour);
    s.render(glyph(kBigDigits, digit));
}

void drawBigDigitOnBlank(Screen& s, int digit) {
    s.fillBox(s.frame().curX, s.frame().curY, s.frame().curX - 4, s.frame().curY + 5, 0);
    // Retraces the box's bottom and right edges in colour 0, unseen on the cleared box, to get
    // back to the top right corner.
    s.render("c0r4u5c7");
    s.render(glyph(kBigDigits, digit));
}

void drawAcrossSign(Screen& s, int code, const char* colour) { drawSign(s, "bu2br1g2f2", "bu2bl1f2g2", code, colour); }

void drawDownSign(Screen& s, int code, const char* colour) { drawSign(s, "bd1br2h2g2", "bu1bl2f2e2", code, colour); }

}  // namespace ineq
