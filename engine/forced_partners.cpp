// Forced partners. The rule: a cell that may hold 4 and must be smaller than another cell of its
// line forces that cell to 5 if it holds 4; one that may hold 2 and must be larger forces 1; one that
// may hold 3 forces 4 (or 5, 2, 1) when the other cell has lost the remaining digit. Take a line L0
// and two parallel side lines L1, L2; when every place of the scanned digit in L0 forces the partner
// digit into the side cell beside it, the partner of the side lines stands beside L0's digit:
// - a side line beside every place of the digit, the other beside none: the partner of that side
//   line is at one of those places, so nowhere else in it;
// - one side line beside exactly one place p*: were the digit at p*, that side line holds the
//   partner at p*; were it elsewhere, the other side line holds it there; either way the other side
//   line has no partner at p*.
// Cells are ordered by their candidate ranges (ranges that do not overlap, or touch, since a line
// never holds a digit twice) and, where the ranges leave them open, by a sign between neighbours.
//
// The fast form: each line's positions are a five-bit mask, and the five parallel lines sit side by
// side as the five-bit groups of one word, so a whole line pair is tested with a few operations.
#include <array>

#include "engine/line.h"
#include "engine/partner_rule.h"
#include "engine/techniques.h"
#include "model/colour_commands.h"

namespace ineq {

namespace {

// The candidates of the board as position masks: digit[0][c][k] bit r and digit[1][r][k] bit c
// when cell (c, r) has candidate k; and the smallest and largest candidate of each cell.
struct Candidates {
    const unsigned (*digit[2])[6];
    const int (&lo)[5][5];
    const int (&hi)[5][5];

    explicit Candidates(const CandidateMasks& m) : digit{m.inColumn, m.inRow}, lo(m.lo), hi(m.hi) {}
};


// For every cell, the cells of one of its lines that it must be smaller than and larger than: by
// the candidate ranges (smaller wins where both hold), else by the sign towards a neighbour.
// o = 0 compares along rows (the cells of row r, by column), o = 1 along columns. Calls
// f(o, line, p, smaller, larger) with the position p of the cell in that line and position masks.
template <typename F>
void forEachOrder(const Board& b, const Candidates& g, F f) {
    for (int o = 0; o < 2; ++o)
        for (int line = 0; line < kSize; ++line) {
            // The cells of this line by position, with their digits as position masks.
            const unsigned* d = g.digit[1 - o][line];
            unsigned noneBelow[6], noneAbove[6];  // cells with no candidate below / above h
            unsigned below = 0, above = 0;
            for (int h = 1; h <= 5; ++h) {
                noneBelow[h] = ~below & 0x1Fu;
                below |= d[h];
            }
            for (int h = 5; h >= 1; --h) {
                noneAbove[h] = ~above & 0x1Fu;
                above |= d[h];
            }
            // Bit q: the sign between positions q and q + 1 says q holds the smaller, or the larger, digit.
            unsigned signSmaller = 0, signLarger = 0;
            for (int q = 0; q < 4; ++q) {
                const Int code = o == 0 ? b.relation[q][line][kAcross] : b.relation[line][q][kDown];
                signSmaller |= unsigned(code == kSmaller) << q;
                signLarger |= unsigned(code == kLarger) << q;
            }
            for (int p = 0; p < kSize; ++p) {
                const int c = o == 0 ? p : line, r = o == 0 ? line : p;
                const unsigned self = 1u << p;
                unsigned smaller = noneBelow[g.hi[c][r]] & ~self;
                unsigned larger = noneAbove[g.lo[c][r]] & ~self & ~smaller;
                // The signs towards the neighbours order the pairs the ranges leave open.
                const unsigned free = ~(smaller | larger);
                smaller |= free & ((signSmaller & self) << 1 | (signLarger & (self >> 1)));
                larger |= free & ((signLarger & self) << 1 | (signSmaller & (self >> 1)));
                f(o, line, p, smaller, larger);
            }
        }
}

// Bit k of a five-bit mask moved to bit 5k.
constexpr auto kSpread = [] {
    std::array<unsigned, 32> t{};
    for (unsigned m = 0; m < 32; ++m)
        for (int k = 0; k < 5; ++k)
            if (m >> k & 1u) t[m] |= 1u << (5 * k);
    return t;
}();
constexpr unsigned kGroupLows = 0x108421u;  // bit 0 of each five-bit group

// Bit l set when the five-bit group l of x is not empty.
unsigned nonEmptyGroups(unsigned x) {
    return gatherFive<5>(x | x >> 1 | x >> 2 | x >> 3 | x >> 4);
}

// The words for the order of line0's cell at p against side's, as forEachOrder finds it: by the
// candidate ranges where they give it, "b2 (at most 3) < d2 (at least 3)", else by the sign, "b2 < c2".
void sayOrder(Finding& f, const Candidates& g, const Line& line0, const Line& side, int p, Int wanted) {
    const int c = line0.col(p), r = line0.row(p), sc = side.col(p), sr = side.row(p);
    const bool smaller = wanted == kSmaller;
    const bool byRanges = smaller ? g.hi[c][r] <= g.lo[sc][sr] : g.lo[c][r] >= g.hi[sc][sr];
    f.sayCell(c, r);
    if (byRanges) f.say(smaller ? " (at most " : " (at least ").sayDigit(smaller ? g.hi[c][r] : g.lo[c][r]).say(")");
    f.say(smaller ? " < " : " > ").sayCell(sc, sr);
    if (byRanges) f.say(smaller ? " (at least " : " (at most ").sayDigit(smaller ? g.lo[sc][sr] : g.hi[sc][sr]).say(")");
}

// What the search reads, as masks: [o] 0 for column lines (positions are rows), 1 for row lines.
struct SearchMasks {
    // [o][l0][code]: side line l at bits 5l..5l+4, the positions where l0's cell has this order against l's.
    unsigned order[2][5][3]{};
    // [o][k]: line l at bits 5l..5l+4, the positions where it has candidate k.
    unsigned digits[2][6]{};
    // [o][l0][code]: the positions where l0's cell has this order against some side line.
    unsigned anySide[2][5][3]{};
};

// Tells the listener of one application, apart from the search so that it keeps its registers.
[[gnu::noinline, gnu::cold]] void tellPartners(FindingListener& listener, const Candidates& g, const PartnerApplication& a) {
    Finding f;
    // The forced partners are the implied inequalities' own step, which the forced neighbours
    // bring in: both are named.
    f.technique = "ii,lc";
    describePartnerRule(f, "forced partners", a.line0.isRow ? "in its column" : "in its row", a,
                        [&](Finding& w, const Line& side, int p) { sayOrder(w, g, a.line0, side, p, a.rule.wanted); });
    f.say(" (the implied inequalities, which the forced neighbours bring in)");
    listener.found(f);
}

// One line l0 and one variant: every pair of side lines (L1, L2) whose cells next to each place of the
// scanned digit s are in the wanted order, with the side cell lacking the lost digit, forces the
// partner t into the side lines (the rules below). Marks go to marks[t], side line l at bits
// 5l..5l+4 as position masks.
[[gnu::noinline]] void searchOrdered(Board& b, const Engine& e, bool colours, unsigned (&marks)[6],
                                     const SearchMasks& m, const Candidates& g, int o, int l0, const PartnerRule& v,
                                     unsigned s) {
    const unsigned spread = s * kGroupLows;
    unsigned usable = 0x1Fu & ~(1u << l0);
    const unsigned all = m.order[o][l0][v.wanted] & spread;
    if (v.lost != 0) usable &= ~nonEmptyGroups(all & m.digits[o][v.lost]);
    // a_l, the places of s ordered as wanted against side line l, at bits 5l..5l+4 for the usable l.
    const unsigned ordered = all & kSpread[usable] * 0x1Fu;
    // Every place of s needs the wanted order against a usable side cell.
    if (s & ~(ordered | ordered >> 5 | ordered >> 10 | ordered >> 15 | ordered >> 20)) return;
    auto a = [&](int l) { return (ordered >> (5 * l)) & 0x1Fu; };
    const bool isRow = o == 1;
    const Line line0{isRow, l0};
    // Colours a rule's pattern when one of its targets at `targets` of line `side` still has t.
    auto colour = [&](int side, unsigned targets, int x, int y) {
        const Line sideLine{isRow, side};
        bool present = false;
        for (int p = 0; p < kSize; ++p)
            if (targets >> p & 1u) present = present || sideLine.cand(b, p)[v.partner] == 1;
        if (!present) return;
        for (int p = 0; p < kSize; ++p) {
            if (!(s >> p & 1u)) continue;
            b.candColour[line0.col(p)][line0.row(p)][v.scanned] = colour::kCyan;
            for (int l : {x, y}) {
                if (l < 0 || !(a(l) >> p & 1u)) continue;
                const Line sideOf{isRow, l};
                b.candColour[sideOf.col(p)][sideOf.row(p)][v.partner] = colour::kCyan;
            }
        }
    };
    auto tell = [&](int y, unsigned aY, int x) {
        tellPartners(*e.listener, g, {line0, s, v, Line{isRow, y}, aY, Line{isRow, x}, a(x)});
    };
    const unsigned nonEmpty = nonEmptyGroups(ordered) & usable;
    const unsigned full = usable & ~nonEmptyGroups((ordered ^ spread) & kSpread[usable] * 0x1Fu);
    // A side line F next to every place of s, paired with one next to none: t of F stands beside s.
    // The marks go in without branches: they follow no pattern.
    const unsigned besideAll = usable & ~nonEmpty ? full : 0;
    marks[v.partner] |= kSpread[besideAll] * (~s & 0x1Fu);
    if (e.listener)
        for (unsigned w = besideAll; w; w &= w - 1) tell(lowestBit(w), 0, lowestBit(w));
    if (colours)
        for (unsigned w = besideAll; w; w &= w - 1) colour(lowestBit(w), ~s & 0x1Fu, lowestBit(w), -1);
    // Two side lines covering s where Y is next to one place p* only: X cannot hold t at p*. The
    // places of X are among those of s, so X covers with Y when it is next to the rest of s.
    for (unsigned wy = nonEmpty; wy; wy &= wy - 1) {
        const int y = lowestBit(wy);
        const unsigned ay = a(y);
        if (ay & (ay - 1)) continue;
        const unsigned lacking = ((s & ~ay) * kGroupLows) & ~ordered;
        const unsigned covering = nonEmpty & ~(1u << y) & ~nonEmptyGroups(lacking);
        marks[v.partner] |= kSpread[covering] * ay;
        if (e.listener)
            for (unsigned wx = covering; wx; wx &= wx - 1) tell(y, ay, lowestBit(wx));
        if (colours)
            for (unsigned wx = covering; wx; wx &= wx - 1) colour(lowestBit(wx), ay, lowestBit(wx), y);
    }
}

void searchLine(Board& b, const Engine& e, bool colours, unsigned (&marks)[6], const SearchMasks& m,
                const Candidates& g, int o, int l0, const PartnerRule& v) {
    const unsigned s = g.digit[o][l0][v.scanned];
    // A place of s in the wanted order against no side line fails every pair (s is never empty
    // without a contradiction, and an empty s goes the long way). Most lines stop here, so the rest
    // is apart and these stay short.
    if (s & ~m.anySide[o][l0][v.wanted]) return;
    searchOrdered(b, e, colours, marks, m, g, o, l0, v, s);
}

}  // namespace

void findForcedPartners(Board& b, const Engine& e, const CandidateMasks& cm) {
    // The search only sets marks and colours, so the masks taken before it stay true throughout.
    const Candidates g(cm);
    SearchMasks m;
    // Cells ordered along a row are the cells at one position of two column lines, and the reverse.
    forEachOrder(b, g, [&](int o, int line, int p, unsigned smaller, unsigned larger) {
        m.order[o][p][kSmaller] |= kSpread[smaller] << line;
        m.order[o][p][kLarger] |= kSpread[larger] << line;
    });
    for (int o = 0; o < 2; ++o)
        for (int l = 0; l < kSize; ++l) {
            for (int k = 1; k <= 5; ++k) m.digits[o][k] |= g.digit[o][l][k] << (5 * l);
            for (Int code : {kSmaller, kLarger}) {
                const unsigned x = m.order[o][l][code];
                m.anySide[o][l][code] = (x | x >> 5 | x >> 10 | x >> 15 | x >> 20) & 0x1Fu;
            }
        }
    const bool colours = coloursFor(e, TechniqueId::II) || coloursFor(e, TechniqueId::LC);
    unsigned marks[2][6]{};
    for (int o = 0; o < 2; ++o)
        for (int l0 = 0; l0 < kSize; ++l0)
            for (const PartnerRule& v : kPartnerRules) searchLine(b, e, colours, marks[o], m, g, o, l0, v);
    // The marks of each digit at bits 5c + r: the column lines' already are, the row lines' are
    // turned over the diagonal. Then by cell, written without branches.
    unsigned atCell[6]{};
    for (int t = 1; t <= 5; ++t) {
        atCell[t] = marks[0][t];
        for (int r = 0; r < kSize; ++r) atCell[t] |= kSpread[(marks[1][t] >> (5 * r)) & 0x1Fu] << r;
    }
    unsigned byCell[5][5];
    cellsFromPlanes(atCell, byCell);
    markCells(b, byCell);
}

}  // namespace ineq
