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

// Every cell of the three grids in drawing order: row by row, the candidate rows {1, 2}, {3}, {4, 5}
// across the columns, each cell's given and entered digit after its candidate row. The pen is moved to
// each place first; candidate(k, c, r) draws candidate k there, digit(value) a given or entered digit.
template <typename Candidate, typename Digit>
void drawCells(Screen& s, const Board& b, Candidate candidate, Digit digit) {
    static constexpr int kCandidateRows[3][3] = {{1, 2, 0}, {3, 0, 0}, {4, 5, 0}};
    for (int r = 0; r < kSize; ++r)
        for (const auto& candidateRow : kCandidateRows)
            for (int c = 0; c < kSize; ++c) {
                for (int k : candidateRow) {
                    if (k == 0) break;
                    Point p = candidatePoint(c, r, k);
                    s.circle(p.x, p.y, 2, 0);
                    candidate(k, c, r);
                }
                Point g = givenPoint(c, r);
                s.circle(g.x, g.y, 0, 0);
                digit(b.givens[c][r]);
                Point d = enteredPoint(c, r);
                s.circle(d.x, d.y, 0, 0);
                digit(b.cand[c][r][0]);
            }
}

// The three grids' cell outlines in colour 7.
void drawBoardBoxes(Screen& s);
// The relation signs of the board in the large grid ("c1") and both small grids ("c7"); "c0" for no sign.
void drawSigns(Screen& s, const Board& b);

}  // namespace ineq
