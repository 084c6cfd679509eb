/*
 * Keeps the candidate flags in step with the digits entered. A board is set up by resetting the
 * flags and then placing the givens one at a time, each narrowing its column and row. Placing does
 * not test for a clash; that shows afterwards in hasContradiction.
 */
#include "model/board.h"

namespace ineq {

void placeDigit(Board& b, int col, int row, int digit) {
    for (int k = 1; k <= 5; ++k)
        if (k != digit) b.cand[col][row][k] = 0;
    // True when exactly one coordinate matches, so the cell itself is left out.
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            if ((c == col) != (r == row)) b.cand[c][r][digit] = 0;
    b.cand[col][row][0] = Int(digit);
    // An equal digit placed earlier in the line has cleared this flag: with 3 given twice in a
    // column, the first cell ends with no candidate.
    b.cand[col][row][digit] = 1;
}

void resetCandidates(Board& b) {
    for (auto& column : b.cand)
        for (auto& cell : column) {
            cell[0] = 0;
            for (int k = 1; k <= 5; ++k) cell[k] = 1;
        }
}

void setUpFromGivens(Board& b) {
    resetCandidates(b);
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            if (b.givens[c][r] != 0) placeDigit(b, c, r, b.givens[c][r]);
}

int candidateCount(const Board& b) {
    int total = 0;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) total += cellCandidateCount(b, c, r);
    return total;
}

bool hasContradiction(const Board& b) {
    bool found = false;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            if (cellCandidateCount(b, c, r) == 0) found = true;
    for (int n = 0; n < kSize; ++n)
        for (int k = 1; k <= 5; ++k) {
            int inColumn = 0, inRow = 0;
            for (int i = 0; i < kSize; ++i) {
                inColumn += b.cand[n][i][k];
                inRow += b.cand[i][n][k];
            }
            if (inColumn == 0 || inRow == 0) found = true;
        }
    return found;
}

}  // namespace ineq
