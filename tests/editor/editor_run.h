// Helpers for running the whole editor on a scripted backend and reading its screen back, also as it
// was shown at the moment each key was read.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "editor/editor_app.h"
#include "model/board.h"
#include "screen/board_view.h"
#include "screen/scripted_backend.h"
#include "screen/screen.h"
#include "screen/strokes.h"
#include "tests/support/session.h"

namespace ineq::test {

// The screen as the user saw it when a key was read, and the beeps sounded up to then.
struct Seen {
    Key key;
    Framebuffer frame;
    int beeps;
};

// Plays a ScriptedBackend's script and keeps a copy of the shown frame at every key it delivers.
class RecordingBackend final : public Backend {
public:
    ScriptedBackend script;
    std::vector<Seen> seen;

    void present(const Framebuffer& frame) override {
        shown_ = frame;
        script.present(frame);
    }
    std::optional<Key> pollKey() override {
        std::optional<Key> key = script.pollKey();
        if (key) seen.push_back({*key, shown_, script.beeps()});
        return key;
    }
    void beep(int hertz, int milliseconds) override { script.beep(hertz, milliseconds); }
    void puzzleOpened(const std::string& path) override { script.puzzleOpened(path); }
    std::int64_t milliseconds() override { return script.milliseconds(); }

private:
    Framebuffer shown_;
};

// One editor session: the script goes into script() before run().
struct EditorRun {
    RecordingBackend backend;
    Screen screen{backend};
    int status = -1;
    bool pollsAfterScript = false;  // the program asked for a key the script did not have
    bool endedByClose = false;      // a closed window ended the program, as main() ends it
    const Board* puzzle = nullptr;  // given to the program in place of the load question

    ScriptedBackend& script() { return backend.script; }
    EditorRun& run() {
        try {
            status = runEditor(screen, puzzle);
        } catch (const ScriptExhausted&) {
            pollsAfterScript = true;
        } catch (const SessionEnded&) {
            endedByClose = true;
        }
        return *this;
    }
    const Framebuffer& frame() const { return screen.frame(); }
    int beeps() const { return backend.script.beeps(); }
    // The n-th key read (from 0) as it was shown; fails the test when there were fewer keys.
    const Seen& key(std::size_t n) const {
        static const Seen none{};
        EXPECT_LT(n, backend.seen.size()) << "the program read only " << backend.seen.size() << " keys";
        return n < backend.seen.size() ? backend.seen[n] : none;
    }
    // The first key with this character read at or after key number from.
    const Seen& firstKey(char ch, std::size_t from = 0) const {
        static const Seen none{};
        for (std::size_t i = from; i < backend.seen.size(); ++i)
            if (backend.seen[i].key.kind == Key::Kind::Char && backend.seen[i].key.ch == ch) return backend.seen[i];
        ADD_FAILURE() << "no key '" << ch << "' was read";
        return none;
    }
};

// The first pixel in which frame a differs from frame b; "" when they agree.
inline std::string frameDifference(const Framebuffer& a, const Framebuffer& b) {
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            if (a.at(x, y) != b.at(x, y))
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(a.at(x, y)) +
                       ", was " + std::to_string(b.at(x, y));
    return "";
}

// A puzzle file from its 15 lines, each ended by CR LF.
inline std::string puzzleFile(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* l : lines) text += std::string(l) + "\r\n";
    return text;
}

// From text column 33 on, where the panel, the legend and the "Fatal" line stand.
inline std::string rightText(const Framebuffer& fb, int row) {
    std::string text = textRow(fb, row);
    return text.size() > 32 ? text.substr(32) : "";
}

// Text columns first..last of a row, blanks kept.
inline std::string textCells(const Framebuffer& fb, int row, int first, int last) {
    std::string text = textRow(fb, row);
    text.resize(std::size_t(kTextColumns), ' ');
    return text.substr(std::size_t(first - 1), std::size_t(last - first + 1));
}

// The pixels of a rectangle as one letter per pixel ('.' for colour 0, 'a' + colour otherwise).
inline std::string pixels(const Framebuffer& fb, int x1, int y1, int x2, int y2) {
    std::string out;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) out += fb.at(x, y) ? char('a' + fb.at(x, y)) : '.';
        out += '\n';
    }
    return out;
}

// A blank screen on which draw() has put one glyph from pen start (x, y).
template <typename Draw>
Framebuffer glyphFrame(int x, int y, Draw draw) {
    NullBackend none;
    Screen s(none);
    s.frame().curX = x;
    s.frame().curY = y;
    draw(s);
    return s.frame();
}

// The 5x5 square of candidate k of cell (c, r).
inline std::string candidateSquare(const Framebuffer& fb, int c, int r, int k) {
    Point p = candidatePoint(c, r, k);
    return pixels(fb, p.x - 2, p.y - 2, p.x + 2, p.y + 2);
}
// The same square holding candidate k in blue, or nothing when it is excluded.
inline std::string expectedCandidate(int c, int r, int k, bool present) {
    Point p = candidatePoint(c, r, k);
    Framebuffer f = glyphFrame(p.x, p.y, [&](Screen& s) {
        if (present) drawSmallDigit(s, k, "c1");
    });
    return candidateSquare(f, c, r, k);
}

// The inside of a cell's box in the upper (givens) or lower (entered digits) small grid.
inline std::string smallCell(const Framebuffer& fb, int c, int r, bool upper) {
    int y0 = (upper ? 25 : 118) + 18 * r;
    return pixels(fb, 171 + 18 * c, y0 + 1, 178 + 18 * c, y0 + 8);
}
// The same box holding digit (0 = none) in grey.
inline std::string expectedSmallCell(int c, int r, bool upper, int digit) {
    Point p = upper ? givenPoint(c, r) : enteredPoint(c, r);
    Framebuffer f = glyphFrame(p.x, p.y, [&](Screen& s) {
        if (digit != 0) drawBigDigit(s, digit, "c7");
    });
    return smallCell(f, c, r, upper);
}

// The first cell whose candidates, given or entered digit on screen differ from the board; "" when
// the screen shows the board.
inline std::string boardDifference(const Framebuffer& fb, const Board& b) {
    std::ostringstream out;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            for (int k = 1; k <= 5; ++k)
                if (candidateSquare(fb, c, r, k) != expectedCandidate(c, r, k, b.cand[c][r][k] == 1)) {
                    out << "cell (" << c << ", " << r << ") candidate " << k << " should be "
                        << (b.cand[c][r][k] == 1 ? "shown" : "absent");
                    return out.str();
                }
            if (smallCell(fb, c, r, true) != expectedSmallCell(c, r, true, b.givens[c][r])) {
                out << "cell (" << c << ", " << r << ") should show the given " << b.givens[c][r];
                return out.str();
            }
            if (smallCell(fb, c, r, false) != expectedSmallCell(c, r, false, b.cand[c][r][0])) {
                out << "cell (" << c << ", " << r << ") should show the entered digit " << b.cand[c][r][0];
                return out.str();
            }
        }
    return "";
}

// Keys that take the cursor from lattice position (x, y) to (tx, ty), leaving (x, y) there. Goes
// up off a down gap first, then along an even row, then down or up the target's column.
inline std::string pathTo(int& x, int& y, int tx, int ty) {
    std::string keys;
    if (y % 2 == 1) {
        keys += 'i';
        --y;
    }
    for (; x < tx; ++x) keys += 'k';
    for (; x > tx; --x) keys += 'j';
    const int step = x % 2 == 1 ? 2 : 1;
    for (; y < ty; y += step) keys += 'm';
    for (; y > ty; y -= step) keys += 'i';
    return keys;
}

}  // namespace ineq::test
