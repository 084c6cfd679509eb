/*
 * Draws the solver's three grids by placing the pen with a small circle and then drawing a digit
 * or sign from there. drawBoard lays down the outlines, then the cells through drawCells, then the
 * placed digits in colour, then the signs. Later steps paint over earlier ones, so their order
 * matters.
 */
#include "screen/board_view.h"

#include "model/colour_commands.h"
#include "screen/strokes.h"

namespace ineq {

Point candidatePoint(int c, int r, int k) {
    // Indexed by candidate 1..5; entry 0 is a filler. Candidate 3 of column 2, row 1 starts at (72
    // + 9, 36 + 34) = (81, 70).
    static constexpr Point kOffset[6] = {{0, 0}, {3, 28}, {15, 28}, {9, 34}, {3, 40}, {15, 40}};
    return {36 * c + kOffset[k].x, 36 * r + kOffset[k].y};
}

Point givenPoint(int c, int r) { return {176 + 18 * c, 27 + 18 * r}; }
Point enteredPoint(int c, int r) { return {176 + 18 * c, 120 + 18 * r}; }

void drawBoardBoxes(Screen& s) {
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            // Large cells are 18 wide at a pitch of 36, small ones 9 at a pitch of 18; the space
            // between holds the signs.
            s.box(36 * c, 25 + 36 * r, 36 * c + 18, 43 + 36 * r, 7);
            s.box(170 + 18 * c, 25 + 18 * r, 179 + 18 * c, 34 + 18 * r, 7);
            s.box(170 + 18 * c, 118 + 18 * r, 179 + 18 * c, 127 + 18 * r, 7);
        }
}

namespace {

const char* candidateColour(const Board& b, int c, int r, int k, bool showElims) {
    // An excluded candidate is drawn in black, not skipped, to cover a digit left from an earlier
    // drawing.
    if (b.cand[c][r][k] == 0) return colour::kBlack;
    if (showElims) return b.elimMark[c][r][k] == 1 ? colour::kRed : colour::kBlue;
    const char* colour = b.candColour[c][r][k];
    // A null or empty pattern colour falls back to blue.
    return colour && *colour ? colour : colour::kBlue;
}

// A sign in the three grids: the large one with a circle of radius 2 for the pen start, the small ones a dot.
template <typename Draw>
void drawSignEverywhere(Screen& s, Int code, Point large, Point upper, Point lower, Draw draw) {
    // Without a sign the drawing still happens, in black, to cover an old one.
    bool none = code == 0;
    s.circle(large.x, large.y, 2, 0);
    draw(s, code, none ? colour::kBlack : colour::kBlue);
    s.circle(upper.x, upper.y, 0, 0);
    draw(s, code, none ? colour::kBlack : colour::kLightGrey);
    s.circle(lower.x, lower.y, 0, 0);
    draw(s, code, none ? colour::kBlack : colour::kLightGrey);
}

}  // namespace

void drawSigns(Screen& s, const Board& b) {
    // The last column has no right neighbour, and below, the last row has no lower one.
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize - 1; ++c)
            drawSignEverywhere(s, b.relation[c][r][kAcross], {36 * c + 27, 36 * r + 34}, {183 + 18 * c, 29 + 18 * r},
                               {183 + 18 * c, 122 + 18 * r}, drawAcrossSign);
    for (int r = 0; r < kSize - 1; ++r)
        for (int c = 0; c < kSize; ++c)
            drawSignEverywhere(s, b.relation[c][r][kDown], {36 * c + 9, 36 * r + 52}, {174 + 18 * c, 38 + 18 * r},
                               {174 + 18 * c, 131 + 18 * r}, drawDownSign);
}

void drawBoard(Screen& s, const Board& b, const BoardViewState& view) {
    s.setTextColour(15);
    drawBoardBoxes(s);
    drawCells(
        s, b, [&](int k, int c, int r) { drawSmallDigit(s, k, candidateColour(b, c, r, k, view.showElims)); },
        [&](int digit) { drawBigDigit(s, digit, colour::kLightGrey); });
    // placedList counts from 1 and holds column, row, digit. With lastHiddenCount 2 and
    // lastPlacedCount 5, entries 1 and 2 are red and 3 to 5 green, over the grey digits just
    // drawn.
    for (int n = 1; n <= view.lastPlacedCount && n <= 25; ++n) {
        const Int* entry = b.placedList[n];
        Point d = enteredPoint(entry[0], entry[1]);
        s.circle(d.x, d.y, 0, 0);
        drawBigDigit(s, entry[2], n <= view.lastHiddenCount ? colour::kRed : colour::kGreen);
    }
    drawSigns(s, b);
}

}  // namespace ineq
