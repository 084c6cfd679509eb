// Forced partners: the forced-neighbour idea over cells ordered by the order tables (signs and
// candidate ranges) instead of by a sign, between a line and two other parallel lines.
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
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            const Int* here = b.cand[c][r];
            for (int k = 0; k < kSize; ++k) {
                if (k != c) {
                    if (highest(b.cand[k][r]) <= lowest(here)) e.rowOrder[c][r][k] = kLarger;
                    if (lowest(b.cand[k][r]) >= highest(here)) e.rowOrder[c][r][k] = kSmaller;
                }
                if (k != r) {
                    if (highest(b.cand[c][k]) <= lowest(here)) e.colOrder[c][r][k] = kLarger;
                    if (lowest(b.cand[c][k]) >= highest(here)) e.colOrder[c][r][k] = kSmaller;
                }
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

// A line L0 and its two side lines, all parallel.
struct Triple {
    Line l0, l1, l2;
    // Order of L0[p] against side line `side`'s cell at p, from the table of their common line.
    Int order(const Engine& e, int p, const Line& side) const {
        return l0.isRow ? e.colOrder[p][l0.index][side.index] : e.rowOrder[l0.index][p][side.index];
    }
};

void search(Board& b, Engine& e, const Triple& tr, const Variant& v) {
    bool hasS[5], a1[5], a2[5];
    int n1 = 0, n2 = 0;
    for (int p = 0; p < kSize; ++p) {
        hasS[p] = tr.l0.cand(b, p)[v.s] == 1;
        a1[p] = tr.order(e, p, tr.l1) == v.wanted;
        a2[p] = tr.order(e, p, tr.l2) == v.wanted;
        if (!hasS[p]) continue;
        if (!a1[p] && !a2[p]) return;
        if (v.f != 0 && ((a1[p] && tr.l1.cand(b, p)[v.f] == 1) || (a2[p] && tr.l2.cand(b, p)[v.f] == 1))) return;
        n1 += a1[p];
        n2 += a2[p];
    }
    const bool colours = e.previewMode == 1 && (e.lastKey == 'f' || e.lastKey == 'u');
    auto colourAt = [&](const Line& l, int p, int digit) { b.candColour[l.col(p)][l.row(p)][digit] = "c3"; };
    // Marks t in the targets of one rule; colours the pattern when some target still has t.
    auto apply = [&](const Line& side, auto isTarget, bool colourL1, bool colourL2) {
        bool present = false;
        for (int p = 0; p < kSize; ++p)
            if (isTarget(p)) {
                b.elimMark[side.col(p)][side.row(p)][v.t] = 1;
                present = present || side.cand(b, p)[v.t] == 1;
            }
        if (!colours || !present) return;
        for (int p = 0; p < kSize; ++p) {
            if (!hasS[p]) continue;
            colourAt(tr.l0, p, v.s);
            if (colourL1 && a1[p]) colourAt(tr.l1, p, v.t);
            if (colourL2 && a2[p]) colourAt(tr.l2, p, v.t);
        }
    };
    auto onlyWith = [&](const bool (&flag)[5]) {
        for (int p = 0; p < kSize; ++p)
            if (hasS[p] && flag[p]) return p;
        return -1;
    };
    if (n2 == 0) apply(tr.l1, [&](int p) { return !hasS[p]; }, true, false);
    if (n1 == 0) apply(tr.l2, [&](int p) { return !hasS[p]; }, false, true);
    if (n2 == 1 && n1 >= 1) {
        int star = onlyWith(a2);
        apply(tr.l1, [&](int p) { return p == star; }, true, true);
    }
    if (n1 == 1 && n2 >= 1) {
        int star = onlyWith(a1);
        apply(tr.l2, [&](int p) { return p == star; }, true, true);
    }
}

// Every triple, column lines first, then row lines; the variants of a group one after the other.
template <std::size_t N>
void searchAll(Board& b, Engine& e, const Variant (&group)[N]) {
    for (bool isRow : {false, true})
        for (int l0 = 0; l0 < kSize; ++l0)
            for (int l1 = 0; l1 <= 3; ++l1)
                for (int l2 = l1 + 1; l2 <= 4; ++l2) {
                    if (l1 == l0 || l2 == l0) continue;
                    Triple tr{{isRow, l0}, {isRow, l1}, {isRow, l2}};
                    for (const Variant& v : group) search(b, e, tr, v);
                }
}

}  // namespace

void findForcedPartners(Board& b, Engine& e) {
    if (e.useLC != 1 || e.useII != 1 || e.contradiction != 0) return;
    buildOrderTables(b, e);
    const Variant a1[] = {kA1}, a2[] = {kA2}, b12[] = {kB1, kB2}, b34[] = {kB3, kB4};
    searchAll(b, e, a1);
    searchAll(b, e, a2);
    searchAll(b, e, b12);
    searchAll(b, e, b34);
}

}  // namespace ineq
