// Hidden pairs, naked pairs and X-wings, looking along the columns of the board as it stands, or
// along its rows as the columns of the board turned a quarter would show them.
#include <initializer_list>

#include "engine/engine.h"

namespace ineq {

namespace {

// The lines looked along: line L, position P is cell (L, P) of the board, or along the rows cell
// (P, 4 - L), where column L of the turned board shows it.
struct Lines {
    Board& b;
    const CandidateMasks& m;
    bool alongRows;

    int col(int l, int p) const { return alongRows ? p : l; }
    int row(int l, int p) const { return alongRows ? 4 - l : p; }
    // Bit k for candidate k of the cell at position p of line l.
    unsigned cell(int l, int p) const { return m.cell[col(l, p)][row(l, p)]; }
    // Bit p where line l has candidate k.
    unsigned digit(int l, int k) const { return alongRows ? m.inRow[4 - l][k] : m.inColumn[l][k]; }
    void mark(int l, int p, int k) { b.elimMark[col(l, p)][row(l, p)][k] = 1; }
    void colour(int l, int p, int k) { b.candColour[col(l, p)][row(l, p)][k] = "c3"; }
};

int count(unsigned m) { return bitCount(m); }

}  // namespace

void findHiddenPairs(Board& b, Engine& e, const CandidateMasks& m, bool alongRows) {
    Lines lines{b, m, alongRows};
    const bool colours = coloursFor(e, 'w');
    for (int c = 0; c < kSize; ++c) {
        unsigned places[6];
        for (int k = 1; k <= 5; ++k) places[k] = lines.digit(c, k);
        for (int p = 1; p <= 4; ++p)
            for (int q = p + 1; q <= 5; ++q) {
                if (count(places[p]) != 2 || count(places[q]) != 2) continue;
                const unsigned cells = places[p] | places[q];
                if (count(cells) != 2) continue;
                const int at[2] = {__builtin_ctz(cells), 31 - __builtin_clz(cells)};
                const unsigned others = 0x3Eu & ~(1u << p) & ~(1u << q);
                for (int i = 0; i < 2; ++i) {
                    for (int k = 1; k <= 5; ++k)
                        if (others >> k & 1u) lines.mark(c, at[i], k);
                    if (colours && (lines.cell(c, at[i]) & others))
                        for (int j = 0; j < 2; ++j) {
                            lines.colour(c, at[j], p);
                            lines.colour(c, at[j], q);
                        }
                }
            }
    }
}

void findNakedPairs(Board& b, Engine& e, const CandidateMasks& m, bool alongRows) {
    Lines lines{b, m, alongRows};
    const bool colours = coloursFor(e, 'p');
    for (int c = 0; c < kSize; ++c) {
        unsigned cells[5];
        for (int r = 0; r < kSize; ++r) cells[r] = lines.cell(c, r);
        for (int r1 = 0; r1 <= 3; ++r1) {
            if (count(cells[r1]) != 2) continue;
            for (int r2 = r1 + 1; r2 <= 4; ++r2) {
                if (count(cells[r2]) != 2 || cells[r1] != cells[r2]) continue;
                const int digits[2] = {__builtin_ctz(cells[r1]), 31 - __builtin_clz(cells[r1])};
                const unsigned rest = 0x1Fu & ~(1u << r1) & ~(1u << r2);
                for (int i = 0; i < 2; ++i) {
                    const int k = digits[i];
                    for (int r = 0; r < kSize; ++r)
                        if (rest >> r & 1u) lines.mark(c, r, k);
                    if (colours && (lines.digit(c, k) & rest))
                        for (int d : {digits[0], digits[1]}) {
                            lines.colour(c, r1, d);
                            lines.colour(c, r2, d);
                        }
                }
            }
        }
    }
}

void findXWings(Board& b, Engine& e, const CandidateMasks& m, bool alongRows) {
    Lines lines{b, m, alongRows};
    const bool colours = coloursFor(e, 'x');
    for (int k = 1; k <= 5; ++k)
        for (int c1 = 0; c1 <= 3; ++c1) {
            const unsigned rows = lines.digit(c1, k);
            if (count(rows) != 2) continue;
            const int r0 = __builtin_ctz(rows), r1 = 31 - __builtin_clz(rows);
            for (int c2 = c1 + 1; c2 <= 4; ++c2) {
                if (lines.digit(c2, k) != rows) continue;
                for (int c = 0; c < kSize; ++c) {
                    if (c == c1 || c == c2) continue;
                    lines.mark(c, r0, k);
                    lines.mark(c, r1, k);
                    if (colours && (lines.digit(c, k) & rows))
                        for (int cc : {c1, c2})
                            for (int rr : {r0, r1}) lines.colour(cc, rr, k);
                }
            }
        }
}

void findHiddenPairs(Board& b, Engine& e) { findHiddenPairs(b, e, CandidateMasks(b), false); }
void findNakedPairs(Board& b, Engine& e) { findNakedPairs(b, e, CandidateMasks(b), false); }
void findXWings(Board& b, Engine& e) { findXWings(b, e, CandidateMasks(b), false); }

}  // namespace ineq
