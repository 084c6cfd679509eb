// A row or a column seen as a line of positions 0..4, with the signs between neighbouring positions.
#pragma once

#include <initializer_list>

#include "engine/engine.h"

namespace ineq {

struct Line {
    bool isRow;  // a row: position p is the column; a column: position p is the row
    int index;   // the row or column number

    int col(int p) const { return isRow ? p : index; }
    int row(int p) const { return isRow ? index : p; }
    Int* cand(Board& b, int p) const { return b.cand[col(p)][row(p)]; }
    const Int* cand(const Board& b, int p) const { return b.cand[col(p)][row(p)]; }
    // The sign between positions p and p + 1 (p < 4): 1 = position p holds the smaller digit.
    Int sign(const Board& b, int p) const { return b.relation[col(p)][row(p)][isRow ? kAcross : kDown]; }
};

}  // namespace ineq
