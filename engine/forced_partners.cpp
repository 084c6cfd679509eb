// Forced partners: the forced-neighbour idea over cells ordered by the order tables (signs and
// candidate ranges) instead of by a sign, between a line and two other parallel lines.
#include <array>

#include "engine/line.h"

namespace ineq {

namespace {

void setOrder(Int& here, Int& there, Int code) {
    here = code;
    there = code == kSmaller ? kLarger : kSmaller;
}

}  // namespace

void buildOrderTables(const Board& b, Engine& e) {
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            for (int k = 0; k < kSize; ++k) e.rowOrder[c][r][k] = e.colOrder[c][r][k] = 0;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            Int across = b.relation[c][r][kAcross], down = b.relation[c][r][kDown];
            if (c < 4 && (across == kSmaller || across == kLarger))
                setOrder(e.rowOrder[c][r][c + 1], e.rowOrder[c + 1][r][c], across);
            if (r < 4 && (down == kSmaller || down == kLarger))
                setOrder(e.colOrder[c][r][r + 1], e.colOrder[c][r + 1][r], down);
        }
    int lo[5][5], hi[5][5];
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            lo[c][r] = lowest(b.cand[c][r]);
            hi[c][r] = highest(b.cand[c][r]);
        }
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            for (int k = 0; k < kSize; ++k) {
                if (k != c) {
                    if (hi[k][r] <= lo[c][r]) e.rowOrder[c][r][k] = kLarger;
                    if (lo[k][r] >= hi[c][r]) e.rowOrder[c][r][k] = kSmaller;
                }
                if (k != r) {
                    if (hi[c][k] <= lo[c][r]) e.colOrder[c][r][k] = kLarger;
                    if (lo[c][k] >= hi[c][r]) e.colOrder[c][r][k] = kSmaller;
                }
            }
}

namespace {

struct Variant {
    int s;
    Int wanted;
    int t;
    int f;  // 0 for none
};
constexpr Variant kA1{4, kSmaller, 5, 0}, kA2{2, kLarger, 1, 0};
constexpr Variant kB1{3, kSmaller, 4, 5}, kB2{3, kSmaller, 5, 4}, kB3{3, kLarger, 2, 1}, kB4{3, kLarger, 1, 2};

// Position masks (bit p for position p along the lines) of one orientation, taken once per step.
struct Masks {
    unsigned digit[5][6];     // [line][k]: positions where the line has candidate k
    unsigned order[5][5][3];  // [l0][side][code]: positions where l0's cell has this order against side's
};

Masks masksFor(const Board& b, const Engine& e, bool isRow) {
    Masks m{};
    for (int l = 0; l < kSize; ++l)
        for (int p = 0; p < kSize; ++p) {
            Line line{isRow, l};
            for (int k = 1; k <= 5; ++k)
                if (line.cand(b, p)[k] == 1) m.digit[l][k] |= 1u << p;
            for (int side = 0; side < kSize; ++side) {
                Int code = isRow ? e.colOrder[p][l][side] : e.rowOrder[l][p][side];
                if (code == kSmaller || code == kLarger) m.order[l][side][code] |= 1u << p;
            }
        }
    return m;
}

// What one variant needs of line l0, taken once for all its pairs of side lines: the places of s,
// and for each side line the places ordered as wanted against it, their number, and whether one of
// those side cells still has f.
struct Prepared {
    unsigned s;
    unsigned ordered[5];
    int count[5];
    bool blocked[5];
};

// The number of positions in each five-bit mask.
constexpr int kPositions[32] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4,
                                1, 2, 2, 3, 2, 3, 3, 4, 2, 3, 3, 4, 3, 4, 4, 5};

Prepared prepare(const Masks& m, int l0, const Variant& v) {
    Prepared p{};
    p.s = m.digit[l0][v.s];
    for (int l = 0; l < kSize; ++l) {
        p.ordered[l] = m.order[l0][l][v.wanted];
        p.count[l] = kPositions[p.s & p.ordered[l] & 0x1Fu];
        p.blocked[l] = v.f != 0 && (p.s & p.ordered[l] & m.digit[l][v.f]) != 0;
    }
    return p;
}

// The marks found, as position masks [isRow][line][t], written to the board once the search ends:
// marks only ever go from 0 to 1, so the order of writing them changes nothing.
using MarkMasks = unsigned[2][5][6];

// One triple (l0 with side lines l1 < l2) and one variant.
void search(Board& b, const Engine& e, MarkMasks& marks, const Prepared& pre, bool isRow, int l0, int l1, int l2,
            const Variant& v) {
    const unsigned s = pre.s;
    const unsigned a1 = pre.ordered[l1], a2 = pre.ordered[l2];
    // Every place of s needs the wanted order against a side cell, which must already lack f.
    if (s & ~(a1 | a2)) return;
    if (pre.blocked[l1] || pre.blocked[l2]) return;
    const int n1 = pre.count[l1], n2 = pre.count[l2];
    const bool colours = e.previewMode == 1 && (e.lastKey == 'f' || e.lastKey == 'u');
    // Marks t at the target positions of a side line; colours the pattern when some target still has t.
    auto apply = [&](int side, unsigned targets, bool colourL1, bool colourL2) {
        marks[isRow][side][v.t] |= targets;
        if (!colours) return;
        const Line sideLine{isRow, side};
        bool present = false;
        for (int p = 0; p < kSize; ++p)
            if (targets & (1u << p)) present = present || sideLine.cand(b, p)[v.t] == 1;
        if (!present) return;
        const Line line0{isRow, l0}, line1{isRow, l1}, line2{isRow, l2};
        for (int p = 0; p < kSize; ++p) {
            unsigned bit = 1u << p;
            if (!(s & bit)) continue;
            b.candColour[line0.col(p)][line0.row(p)][v.s] = "c3";
            if (colourL1 && (a1 & bit)) b.candColour[line1.col(p)][line1.row(p)][v.t] = "c3";
            if (colourL2 && (a2 & bit)) b.candColour[line2.col(p)][line2.row(p)][v.t] = "c3";
        }
    };
    const unsigned withoutS = ~s & 0x1Fu;
    if (n2 == 0) apply(l1, withoutS, true, false);
    if (n1 == 0) apply(l2, withoutS, false, true);
    if (n2 == 1 && n1 >= 1) apply(l1, s & a2, true, true);
    if (n1 == 1 && n2 >= 1) apply(l2, s & a1, true, true);
}

// For each line l0, its pairs of side lines l1 < l2 (neither l0) in rising order.
struct SidePair {
    int l1, l2;
};
constexpr auto kSidePairs = [] {
    std::array<std::array<SidePair, 6>, 5> pairs{};
    for (int l0 = 0; l0 < kSize; ++l0) {
        int n = 0;
        for (int l1 = 0; l1 <= 3; ++l1)
            for (int l2 = l1 + 1; l2 <= 4; ++l2)
                if (l1 != l0 && l2 != l0) pairs[std::size_t(l0)][std::size_t(n++)] = {l1, l2};
    }
    return pairs;
}();

// Every triple, column lines first, then row lines; the variants of a group one after the other.
template <std::size_t N>
void searchAll(Board& b, const Engine& e, MarkMasks& marks, const Masks (&masks)[2], const Variant (&group)[N]) {
    for (bool isRow : {false, true})
        for (int l0 = 0; l0 < kSize; ++l0) {
            // A place of s with the wanted order against no other line fails every pair: skip them all.
            const Masks& m = masks[isRow];
            bool possible = false;
            for (const Variant& v : group) {
                unsigned ordered = 0;
                for (int l = 0; l < kSize; ++l) ordered |= m.order[l0][l][v.wanted];
                possible = possible || !(m.digit[l0][v.s] & ~ordered);
            }
            if (!possible) continue;
            Prepared pre[N];
            for (std::size_t i = 0; i < N; ++i) pre[i] = prepare(m, l0, group[i]);
            for (const SidePair& pair : kSidePairs[l0])
                for (std::size_t i = 0; i < N; ++i) search(b, e, marks, pre[i], isRow, l0, pair.l1, pair.l2, group[i]);
        }
}

}  // namespace

void findForcedPartners(Board& b, Engine& e) {
    if (e.useLC != 1 || e.useII != 1 || e.contradiction != 0) return;
    buildOrderTables(b, e);
    // The search only sets marks and colours, so the masks taken before it stay true throughout.
    const Masks masks[2] = {masksFor(b, e, false), masksFor(b, e, true)};
    const Variant a1[] = {kA1}, a2[] = {kA2}, b12[] = {kB1, kB2}, b34[] = {kB3, kB4};
    MarkMasks marks{};
    searchAll(b, e, marks, masks, a1);
    searchAll(b, e, marks, masks, a2);
    searchAll(b, e, marks, masks, b12);
    searchAll(b, e, marks, masks, b34);
    for (bool isRow : {false, true})
        for (int l = 0; l < kSize; ++l) {
            const Line line{isRow, l};
            for (int t = 1; t <= 5; ++t)
                for (unsigned w = marks[isRow][l][t]; w; w &= w - 1) {
                    const int p = __builtin_ctz(w);
                    b.elimMark[line.col(p)][line.row(p)][t] = 1;
                }
        }
}

}  // namespace ineq
