// Hidden pairs, naked pairs and X-wings. A hidden pair: two digits whose only places in a line are
// the same two cells fill those cells, so the cells hold no other digit. A naked pair: two cells of a
// line whose only candidates are the same two digits take both, so no other cell of the line holds
// them. An X-wing: a digit whose places in two columns are the same two rows stands in those rows
// within those columns, so no other cell of the two rows holds it. Each looks along the columns of
// the board as it stands, or along its rows as the columns of the board turned a quarter show them.
#include <initializer_list>

#include "engine/engine.h"
#include "engine/techniques.h"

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

void findHiddenPairs(Board& b, const Engine& e, const CandidateMasks& m, bool alongRows) {
    Lines lines{b, m, alongRows};
    const bool colours = coloursFor(e, TechniqueId::HP);
    for (int c = 0; c < kSize; ++c) {
        unsigned places[6], twice = 0;  // twice: bit k for the digits with exactly two places
        for (int k = 1; k <= 5; ++k) {
            places[k] = lines.digit(c, k);
            twice |= unsigned(count(places[k]) == 2) << k;
        }
        if (!(twice & (twice - 1))) continue;  // fewer than two such digits
        for (unsigned wp = twice; wp; wp &= wp - 1)
            for (unsigned wq = wp & (wp - 1); wq; wq &= wq - 1) {
                const int p = lowestBit(wp), q = lowestBit(wq);
                const unsigned cells = places[p] | places[q];
                if (count(cells) != 2) continue;
                const int at[2] = {lowestBit(cells), highestBit(cells)};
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

void findNakedPairs(Board& b, const Engine& e, const CandidateMasks& m, bool alongRows) {
    Lines lines{b, m, alongRows};
    const bool colours = coloursFor(e, TechniqueId::NP);
    for (int c = 0; c < kSize; ++c) {
        unsigned cells[5], pairs = 0;  // pairs: bit r for the cells with exactly two candidates
        for (int r = 0; r < kSize; ++r) {
            cells[r] = lines.cell(c, r);
            pairs |= unsigned(count(cells[r]) == 2) << r;
        }
        if (!(pairs & (pairs - 1))) continue;  // fewer than two such cells
        for (unsigned w1 = pairs; w1; w1 &= w1 - 1) {
            const int r1 = lowestBit(w1);
            for (unsigned w2 = w1 & (w1 - 1); w2; w2 &= w2 - 1) {
                const int r2 = lowestBit(w2);
                if (cells[r1] != cells[r2]) continue;
                const int digits[2] = {lowestBit(cells[r1]), highestBit(cells[r1])};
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

void findXWings(Board& b, const Engine& e, const CandidateMasks& m, bool alongRows) {
    Lines lines{b, m, alongRows};
    const bool colours = coloursFor(e, TechniqueId::XW);
    for (int k = 1; k <= 5; ++k) {
        unsigned twice = 0;  // bit c for the lines where k has exactly two places
        for (int c = 0; c < kSize; ++c) twice |= unsigned(count(lines.digit(c, k)) == 2) << c;
        if (!(twice & (twice - 1))) continue;
        for (unsigned w1 = twice; w1; w1 &= w1 - 1) {
            const int c1 = lowestBit(w1);
            const unsigned rows = lines.digit(c1, k);
            const int r0 = lowestBit(rows), r1 = highestBit(rows);
            for (unsigned w2 = w1 & (w1 - 1); w2; w2 &= w2 - 1) {
                const int c2 = lowestBit(w2);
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
}

}  // namespace ineq
