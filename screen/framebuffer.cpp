/*
 * Keeps one palette index per pixel and draws lines, boxes and characters into that array. Lines
 * and boxes go through pset, which clips to the screen, while the text operations write whole
 * cells or rows directly. Each operation that writes pixels sets changed, and the shape operations
 * also leave the current point at their second corner or end.
 */
#include "screen/framebuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "screen/font.h"

namespace ineq {

std::uint8_t Framebuffer::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return 0;
    return px_[y][x];
}

void Framebuffer::pset(int x, int y, int colour) {
    if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return;
    // Only the low four bits are stored, so colour 17 becomes 1.
    px_[y][x] = std::uint8_t(colour & 15);
    changed = true;
}

void Framebuffer::line(int x1, int y1, int x2, int y2, int colour) {
    // Bresenham: exact for the horizontal, vertical and diagonal strokes the glyphs use.
    int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    int x = x1, y = y1;
    for (;;) {
        pset(x, y, colour);
        if (x == x2 && y == y2) break;
        // err tracks the distance from the ideal line, and one pass may step in both x and y. From
        // (0, 0) to (2, 1) err starts at 1, and the pixels are (0, 0), (1, 1) and (2, 1).
        int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x += sx; }
        if (e2 <= dx) { err += dx; y += sy; }
    }
    curX = x2;
    curY = y2;
}

void Framebuffer::box(int x1, int y1, int x2, int y2, int colour) {
    line(x1, y1, x2, y1, colour);
    line(x2, y1, x2, y2, colour);
    line(x2, y2, x1, y2, colour);
    line(x1, y2, x1, y1, colour);
    curX = x2;
    curY = y2;
}

void Framebuffer::fillBox(int x1, int y1, int x2, int y2, int colour) {
    int left = std::min(x1, x2), right = std::max(x1, x2);
    int top = std::min(y1, y2), bottom = std::max(y1, y2);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) pset(x, y, colour);
    curX = x2;
    curY = y2;
}

void Framebuffer::clear() {
    std::memset(px_, 0, sizeof px_);
    changed = true;
}

void Framebuffer::drawChar(int row, int column, unsigned char ch, int colour) {
    // This check is what keeps the direct writes below inside the array: row 25, column 40 starts
    // at (312, 192) and ends at (319, 199).
    if (row < 1 || row > kTextRows || column < 1 || column > kTextColumns) return;
    int x0 = (column - 1) * 8, y0 = (row - 1) * 8;
    for (int dy = 0; dy < 8; ++dy) {
        std::uint8_t bits = kFont8x8[ch][dy];
        for (int dx = 0; dx < 8; ++dx) px_[y0 + dy][x0 + dx] = (bits & (0x80 >> dx)) ? std::uint8_t(colour & 15) : 0;
    }
    changed = true;
}

void Framebuffer::scrollTextUp() {
    // Source and destination overlap, so this has to be memmove, not memcpy.
    std::memmove(px_[0], px_[8], sizeof(px_[0]) * (kScreenHeight - 8));
    std::memset(px_[kScreenHeight - 8], 0, sizeof(px_[0]) * 8);
    changed = true;
}

}  // namespace ineq
