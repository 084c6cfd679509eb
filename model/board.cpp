/*
 * Keeps the candidate table in step with the digits entered, and tests whether what is left can
 * still keep the rules. Set-up resets every cell, then places the givens one by one, each striking
 * its digit from the rest of its column and row. The two tests only read the board and look for
 * different failures, so neither replaces the other.
 */
#include "model/board.h"

namespace ineq {

void placeDigit(Board& b, int col, int row, int digit) {
    for (int k = 1; k <= 5; ++k)
        if (k != digit) b.cand[col][row][k] = 0;
    // The unequal test picks cells sharing just one line with (col, row), which leaves out the
    // cell itself.
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            if ((c == col) != (r == row)) b.cand[c][r][digit] = 0;
    b.cand[col][row][0] = Int(digit);
    // Set even where an earlier placement struck it: with 3 given twice in a row, the second cell
    // keeps its 3 and the first is left without candidates, which hasContradiction finds.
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

bool breaksARule(const Board& b) {
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            for (int d = 0; d < 2; ++d) {
                // Right and down alone reach each sign once, from the cell that stores it.
                const Int sign = signTowards(b, c, r, d);
                if (sign == 0) continue;
                const int nc = c + kDirections[d].dc, nr = r + kDirections[d].dr;
                const Int* small = sign == kSmaller ? b.cand[c][r] : b.cand[nc][nr];
                const Int* large = sign == kSmaller ? b.cand[nc][nr] : b.cand[c][r];
                int least = 6, most = 0;
                // As k rises, the first hit is the least and the last the most. Smaller cell {3,
                // 4} against larger cell {1, 3} gives 3 and 3: no pair fits.
                for (int k = 1; k <= 5; ++k) {
                    if (small[k] != 0 && k < least) least = k;
                    if (large[k] != 0) most = k;
                }
                // A cell without candidates is hasContradiction's to report.
                if (least <= 5 && most >= 1 && least >= most) return true;
            }
    for (int n = 0; n < kSize; ++n)
        for (int i = 0; i < kSize; ++i)
            for (int j = i + 1; j < kSize; ++j) {
                const Int inColumn = b.cand[n][i][0], inRow = b.cand[i][n][0];
                if (inColumn != 0 && inColumn == b.cand[n][j][0]) return true;
                if (inRow != 0 && inRow == b.cand[j][n][0]) return true;
            }
    return false;
}

}  // namespace ineq
