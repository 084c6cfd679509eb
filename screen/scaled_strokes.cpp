/*
 * Walks a stroke string once from left to right, carrying the framebuffer's current point along.
 * Each command letter takes the digits after it as its count, is looked up in kMoves and is
 * stretched by the scale before it is drawn.
 */
#include "screen/scaled_strokes.h"

#include <cctype>

#include "screen/strokes.h"

namespace ineq {

namespace {

struct Move {
    char command;
    int dx, dy;
};
constexpr Move kMoves[] = {{'u', 0, -1}, {'d', 0, 1}, {'l', -1, 0}, {'r', 1, 0},
                           {'e', 1, -1}, {'f', 1, 1}, {'g', -1, 1}, {'h', -1, -1}};

const Move* moveOf(char command) {
    for (const Move& m : kMoves)
        if (m.command == command) return &m;
    return nullptr;
}

}  // namespace

void renderScaled(Screen& s, std::string_view strokes, int scale, int pen, int colour) {
    Framebuffer& fb = s.frame();
    bool blind = false;
    std::size_t i = 0;
    while (i < strokes.size()) {
        const char command = char(std::tolower(static_cast<unsigned char>(strokes[i++])));
        int count = 0;
        bool counted = false;
        for (; i < strokes.size() && std::isdigit(static_cast<unsigned char>(strokes[i])); ++i) {
            // Stops growing at five digits, so the count stays at most 99999 and cannot overflow;
            // further digits are still consumed.
            if (count < 10000) count = count * 10 + (strokes[i] - '0');
            counted = true;
        }
        if (command == 'b') {
            // Stays set past unknown commands until the next real move uses it up.
            blind = true;
            continue;
        }
        const Move* move = moveOf(command);
        if (move == nullptr) continue;
        // A missing count means 1, but a written 0 stays 0: at scale 3, r moves 3 pixels and r4
        // moves 12.
        const int length = (counted ? count : 1) * scale;
        const int x1 = fb.curX, y1 = fb.curY;
        const int x2 = x1 + move->dx * length, y2 = y1 + move->dy * length;
        if (!blind)
            for (int py = 0; py < pen; ++py)
                for (int px = 0; px < pen; ++px) fb.line(x1 + px, y1 + py, x2 + px, y2 + py, colour);
        // Each line call left the current point at its own shifted end, so the unshifted end is
        // set here, for blind moves too.
        fb.curX = x2;
        fb.curY = y2;
        blind = false;
    }
}

void drawLargeDigit(Screen& s, int digit, int colour) { renderScaled(s, bigDigitStrokes(digit), 3, 2, colour); }

}  // namespace ineq
