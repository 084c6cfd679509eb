// Hidden pairs, naked pairs and X-wings, looking along the columns of the board as it stands;
// the engine turns the board a quarter between two passes so they see the rows too.
#include <initializer_list>

#include "engine/engine.h"

namespace ineq {

void findHiddenPairs(Board& b, Engine& e) {
    for (int c = 0; c < kSize; ++c) {
        int count[6] = {};
        for (int k = 1; k <= 5; ++k)
            for (int r = 0; r < kSize; ++r) count[k] += b.cand[c][r][k];
        for (int p = 1; p <= 4; ++p)
            for (int q = p + 1; q <= 5; ++q) {
                if (count[p] != 2 || count[q] != 2) continue;
                int cells[3], found = 0;
                for (int r = 0; r < kSize && found < 3; ++r)
                    if (b.cand[c][r][p] == 1 || b.cand[c][r][q] == 1) cells[found++] = r;
                if (found != 2) continue;
                for (int i = 0; i < 2; ++i) {
                    Int* cell = b.cand[c][cells[i]];
                    bool hasOther = false;
                    for (int k = 1; k <= 5; ++k) {
                        if (k == p || k == q) continue;
                        b.elimMark[c][cells[i]][k] = 1;
                        if (cell[k] == 1) hasOther = true;
                    }
                    if (coloursFor(e, 'w') && hasOther)
                        for (int j = 0; j < 2; ++j) b.candColour[c][cells[j]][p] = b.candColour[c][cells[j]][q] = "c3";
                }
            }
    }
}

void findNakedPairs(Board& b, Engine& e) {
    for (int c = 0; c < kSize; ++c) {
        int count[5];
        for (int r = 0; r < kSize; ++r) count[r] = cellCandidateCount(b, c, r);
        for (int r1 = 0; r1 <= 3; ++r1)
            for (int r2 = r1 + 1; r2 <= 4; ++r2) {
                if (count[r1] != 2 || count[r2] != 2) continue;
                int digits[3], found = 0;
                for (int k = 1; k <= 5 && found < 3; ++k)
                    if (b.cand[c][r1][k] == 1 || b.cand[c][r2][k] == 1) digits[found++] = k;
                if (found != 2) continue;
                for (int i = 0; i < 2; ++i) {
                    int k = digits[i];
                    bool present = false;
                    for (int r = 0; r < kSize; ++r) {
                        if (r == r1 || r == r2) continue;
                        b.elimMark[c][r][k] = 1;
                        if (b.cand[c][r][k] == 1) present = true;
                    }
                    if (coloursFor(e, 'p') && present)
                        for (int d : {digits[0], digits[1]}) b.candColour[c][r1][d] = b.candColour[c][r2][d] = "c3";
                }
            }
    }
}

void findXWings(Board& b, Engine& e) {
    // The first two rows of column c holding digit k, and how many rows hold it.
    auto places = [&](int c, int k, int rows[2]) {
        int n = 0;
        for (int r = 0; r < kSize; ++r)
            if (b.cand[c][r][k] == 1) {
                if (n < 2) rows[n] = r;
                ++n;
            }
        return n;
    };
    for (int k = 1; k <= 5; ++k)
        for (int c1 = 0; c1 <= 3; ++c1) {
            int rows[2];
            if (places(c1, k, rows) != 2) continue;
            for (int c2 = c1 + 1; c2 <= 4; ++c2) {
                int other[2];
                if (places(c2, k, other) != 2 || other[0] != rows[0] || other[1] != rows[1]) continue;
                for (int c = 0; c < kSize; ++c) {
                    if (c == c1 || c == c2) continue;
                    b.elimMark[c][rows[0]][k] = 1;
                    b.elimMark[c][rows[1]][k] = 1;
                    bool present = b.cand[c][rows[0]][k] == 1 || b.cand[c][rows[1]][k] == 1;
                    if (coloursFor(e, 'x') && present)
                        for (int cc : {c1, c2})
                            for (int rr : {rows[0], rows[1]}) b.candColour[cc][rr][k] = "c3";
                }
            }
        }
}

}  // namespace ineq
