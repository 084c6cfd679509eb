// Forced neighbours: when every place of digit s in a line stands in the wanted order against a
// neighbour across a sign, that neighbour must hold the partner digit t, which ties the t of the
// neighbouring lines to those places.
#include <utility>

#include "engine/line.h"

namespace ineq {

namespace {

// Scanned digit s, the order the scanned cell must have against its neighbour, partner t, and the
// digit f the neighbour must already lack (0 for none).
struct Variant {
    int s;
    Int wanted;
    int t;
    int f;
};
constexpr Variant kA1{4, kSmaller, 5, 0}, kA2{2, kLarger, 1, 0};
constexpr Variant kB1{3, kSmaller, 4, 5}, kB2{3, kSmaller, 5, 4}, kB3{3, kLarger, 2, 1}, kB4{3, kLarger, 1, 2};

// The scanned line with its two neighbouring parallel lines.
struct Neighbourhood {
    Line line;
    bool hasFar() const { return line.index < 4; }
    bool hasNear() const { return line.index > 0; }
    Line far() const { return {line.isRow, line.index + 1}; }
    Line near() const { return {line.isRow, line.index - 1}; }
    // Order of the scanned cell at p against its far neighbour: the sign from the cell to it.
    Int farOrder(const Board& b, int p) const {
        return b.relation[line.col(p)][line.row(p)][line.isRow ? kDown : kAcross];
    }
    // Order against the near neighbour: that neighbour's sign seen from the other side.
    Int nearOrder(const Board& b, int p) const {
        Line n = near();
        Int code = b.relation[n.col(p)][n.row(p)][line.isRow ? kDown : kAcross];
        return code == kSmaller ? kLarger : code == kLarger ? kSmaller : 0;
    }
};

void colourAt(Board& b, const Line& line, int p, int digit) { b.candColour[line.col(p)][line.row(p)][digit] = "c3"; }

void scan(Board& b, Engine& e, const Neighbourhood& n, const Variant& v) {
    const Line& line = n.line;
    // The orders af and an matter only at the places of s.
    bool hasS[5], af[5] = {}, an[5] = {};
    int nf = 0, nn = 0;
    for (int p = 0; p < kSize; ++p) {
        hasS[p] = line.cand(b, p)[v.s] == 1;
        if (!hasS[p]) continue;
        af[p] = n.hasFar() && n.farOrder(b, p) == v.wanted;
        an[p] = n.hasNear() && n.nearOrder(b, p) == v.wanted;
        if (v.f != 0 && ((af[p] && n.far().cand(b, p)[v.f] == 1) || (an[p] && n.near().cand(b, p)[v.f] == 1))) return;
        if (!af[p] && !an[p]) return;
        nf += af[p];
        nn += an[p];
    }
    const bool colours = coloursFor(e, 'u');
    // Marks t in the targets; when colouring and some target still has t, colours the pattern.
    auto apply = [&](const Line& side, auto isTarget, bool farSide, bool nearSide) {
        bool present = false;
        for (int p = 0; p < kSize; ++p)
            if (isTarget(p)) {
                b.elimMark[side.col(p)][side.row(p)][v.t] = 1;
                present = present || side.cand(b, p)[v.t] == 1;
            }
        if (!colours || !present) return;
        for (int p = 0; p < kSize; ++p) {
            if (!hasS[p]) continue;
            colourAt(b, line, p, v.s);
            if (nearSide && an[p]) colourAt(b, n.near(), p, v.t);
            if (farSide && af[p]) colourAt(b, n.far(), p, v.t);
        }
    };
    // The one position with s whose sign towards the given side is in the wanted order.
    auto onlyWith = [&](const bool (&flag)[5]) {
        for (int p = 0; p < kSize; ++p)
            if (hasS[p] && flag[p]) return p;
        return -1;
    };
    if (nn == 0 && n.hasFar()) apply(n.far(), [&](int p) { return !hasS[p]; }, true, false);
    if (nf == 0 && n.hasNear()) apply(n.near(), [&](int p) { return !hasS[p]; }, false, true);
    if (nn == 1 && nf >= 1) {
        int star = onlyWith(an);
        apply(n.far(), [&](int p) { return p == star; }, true, true);
    }
    if (nf == 1 && nn >= 1) {
        int star = onlyWith(af);
        apply(n.near(), [&](int p) { return p == star; }, true, true);
    }
}

}  // namespace

void findForcedNeighbours(Board& b, Engine& e) {
    for (const Variant& v : {kA1, kA2})
        for (bool isRow : {false, true})
            for (int i = 0; i < kSize; ++i) scan(b, e, {{isRow, i}}, v);
    for (auto group : {std::pair{kB1, kB2}, std::pair{kB3, kB4}})
        for (bool isRow : {false, true})
            for (int i = 0; i < kSize; ++i) {
                scan(b, e, {{isRow, i}}, group.first);
                scan(b, e, {{isRow, i}}, group.second);
            }
}

}  // namespace ineq
