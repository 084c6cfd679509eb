// Hidden pairs, naked pairs and X-wings. A hidden pair: two digits whose only places in a line are
// the same two cells fill those cells, so the cells hold no other digit. A naked pair: two cells of a
// line whose only candidates are the same two digits take both, so no other cell of the line holds
// them. An X-wing: a digit whose places in two columns are the same two rows stands in those rows
// within those columns, so no other cell of the two rows holds it. Each looks along the columns of
// the board as it stands, or along its rows as the columns of the board turned a quarter show them.
#include <cstdint>
#include <initializer_list>

#include "engine/engine.h"
#include "engine/techniques.h"
#include "model/colour_commands.h"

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
    void colour(int l, int p, int k) { b.candColour[col(l, p)][row(l, p)][k] = colour::kCyan; }
    // Line l by name: a column, or along the rows the row it is.
    void sayLine(Finding& f, int l) const { f.sayLine(alongRows, alongRows ? 4 - l : l); }
    void sayCell(Finding& f, int l, int p) const { f.sayCell(col(l, p), row(l, p)); }
};

// The words for the two cells of a pair in line l: "in a2 and a4 (column a)".
void sayPairCells(Finding& f, const Lines& lines, int l, int p1, int p2) {
    f.say(" in ");
    lines.sayCell(f, l, p1);
    f.say(" and ");
    lines.sayCell(f, l, p2);
    f.say(" (");
    lines.sayLine(f, l);
    f.say(")");
}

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
                if (e.listener) {
                    Finding f;
                    f.say("hidden pair ").sayDigits(1u << p | 1u << q);
                    sayPairCells(f, lines, c, at[0], at[1]);
                    for (int i = 0; i < 2; ++i) {
                        f.addPatternCell(lines.col(c, at[i]), lines.row(c, at[i]), 1u << p | 1u << q, colour::kCyan);
                        for (int k = 1; k <= 5; ++k)
                            if (others >> k & 1u) f.remove(lines.col(c, at[i]), lines.row(c, at[i]), k);
                    }
                    e.listener->found(f);
                }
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
    const std::uint32_t bivalue = bivalueCells(m.has);
    for (int c = 0; c < kSize; ++c) {
        // Bit r for the cells with exactly two candidates: line c is column c, or along the rows row 4 - c.
        const unsigned pairs = alongRows ? gatherFive<5>(bivalue >> (4 - c)) : bivalue >> (5 * c) & 0x1Fu;
        if (!(pairs & (pairs - 1))) continue;  // fewer than two such cells
        unsigned cells[5];
        for (int r = 0; r < kSize; ++r) cells[r] = lines.cell(c, r);
        for (unsigned w1 = pairs; w1; w1 &= w1 - 1) {
            const int r1 = lowestBit(w1);
            for (unsigned w2 = w1 & (w1 - 1); w2; w2 &= w2 - 1) {
                const int r2 = lowestBit(w2);
                if (cells[r1] != cells[r2]) continue;
                const int digits[2] = {lowestBit(cells[r1]), highestBit(cells[r1])};
                const unsigned rest = 0x1Fu & ~(1u << r1) & ~(1u << r2);
                if (e.listener) {
                    Finding f;
                    f.say("naked pair ").sayDigits(cells[r1]);
                    sayPairCells(f, lines, c, r1, r2);
                    for (int at : {r1, r2}) f.addPatternCell(lines.col(c, at), lines.row(c, at), cells[r1], colour::kCyan);
                    for (int r = 0; r < kSize; ++r)
                        if (rest >> r & 1u)
                            for (int k : {digits[0], digits[1]}) f.remove(lines.col(c, r), lines.row(c, r), k);
                    e.listener->found(f);
                }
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
                if (e.listener) {
                    // "x-wing on 3 in columns a and d, rows 2 and 5 (a2, a5, d2, d5)"
                    Finding f;
                    f.say("x-wing on ").sayDigit(k).say(" in ");
                    const char* lineWord = lines.alongRows ? "rows " : "columns ";
                    const char* placeWord = lines.alongRows ? ", columns " : ", rows ";
                    auto lineName = [&](int l) { return lines.alongRows ? char('1' + (4 - l)) : char('a' + l); };
                    auto placeName = [&](int p) { return lines.alongRows ? char('a' + p) : char('1' + p); };
                    const char names[4][2] = {{lineName(c1), 0}, {lineName(c2), 0}, {placeName(r0), 0}, {placeName(r1), 0}};
                    f.say(lineWord).say(names[0]).say(" and ").say(names[1]);
                    f.say(placeWord).say(names[2]).say(" and ").say(names[3]).say(" (");
                    bool first = true;
                    for (int cc : {c1, c2})
                        for (int rr : {r0, r1}) {
                            f.say(first ? "" : ", ");
                            lines.sayCell(f, cc, rr);
                            f.addPattern(lines.col(cc, rr), lines.row(cc, rr), k, colour::kCyan);
                            first = false;
                        }
                    f.say(")");
                    for (int c = 0; c < kSize; ++c)
                        if (c != c1 && c != c2)
                            for (int rr : {r0, r1}) f.remove(lines.col(c, rr), lines.row(c, rr), k);
                    e.listener->found(f);
                }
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
