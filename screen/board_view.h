// The solver's picture of the board: the candidate grid with its signs, the givens, the entered digits.
#pragma once

#include "model/board.h"
#include "screen/screen.h"

namespace ineq {

struct BoardViewState {
    int lastHiddenCount = 0;  // entries 1..lastHiddenCount of placedList are drawn red
    int lastPlacedCount = 0;  // the rest up to here green
    bool showElims = false;   // false: pattern colours; true: candidates about to be excluded in red
};

// Draws the three grids over whatever the screen shows; leaves the text colour at 15.
void drawBoard(Screen& s, const Board& b, const BoardViewState& view);

// Pen starts of the solver's layout, for drawing and for tests.
struct Point {
    int x, y;
};
Point candidatePoint(int c, int r, int k);
Point givenPoint(int c, int r);
Point enteredPoint(int c, int r);

// The three grids' cell outlines in colour 7.
void drawBoardBoxes(Screen& s);
// The relation signs of the board in the large grid ("c1") and both small grids ("c7"); "c0" for no sign.
void drawSigns(Screen& s, const Board& b);

}  // namespace ineq
