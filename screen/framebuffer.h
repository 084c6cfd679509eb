// The 320x200 palette framebuffer with the graphics operations and the 40x25 text grid on its pixels.
#pragma once

#include <cstdint>

namespace ineq {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;
constexpr int kTextRows = 25;
constexpr int kTextColumns = 40;

class Framebuffer {
public:
    std::uint8_t at(int x, int y) const;  // colour of a pixel; 0 outside the screen
    const std::uint8_t* pixels() const { return &px_[0][0]; }

    void pset(int x, int y, int colour);  // pixels outside the screen are dropped
    // Straight line, both ends included; the current point becomes (x2, y2).
    void line(int x1, int y1, int x2, int y2, int colour);
    void box(int x1, int y1, int x2, int y2, int colour);
    void fillBox(int x1, int y1, int x2, int y2, int colour);
    void clear();
    // One character cell (row and column from 1): glyph pixels in colour, the rest of the cell 0.
    void drawChar(int row, int column, unsigned char ch, int colour);
    // Moves every pixel up one text row; the bottom row becomes colour 0.
    void scrollTextUp();

    // The current point shared by the graphics operations and the stroke renderer.
    int curX = 0, curY = 0;
    // Set by every change of a pixel, cleared by whoever shows the frame.
    bool changed = true;

private:
    std::uint8_t px_[kScreenHeight][kScreenWidth]{};
};

}  // namespace ineq
