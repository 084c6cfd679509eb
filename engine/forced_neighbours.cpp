// Forced neighbours: the partner rule across the signs. When every place of the scanned digit s in
// a line has a sign in the wanted order towards a cell of a neighbouring parallel line (which has
// lost the rule's lost digit), s at any of those places puts the partner t in the cell beside it.
// So, as with the forced partners: a neighbouring line beside every place of s, the other beside
// none, has its t beside one of them and nowhere else; and a line beside exactly one place p* of s
// bars t from the other line at p*, since s at p* puts t beside it in the first line, and s
// elsewhere puts t in the other line there.
#include "engine/line.h"
#include "engine/partner_rule.h"
#include "engine/techniques.h"
#include "model/colour_commands.h"

namespace ineq {

namespace {

// The scanned line with its two neighbouring parallel lines.
struct Neighbourhood {
    Line line;
    bool hasFar() const { return line.index < 4; }
    bool hasNear() const { return line.index > 0; }
    Line far() const { return {line.isRow, line.index + 1}; }
    Line near() const { return {line.isRow, line.index - 1}; }
};

void colourAt(Board& b, const Line& line, int p, int digit) { b.candColour[line.col(p)][line.row(p)][digit] = colour::kCyan; }

// Position masks (bit p for position p along the lines) of one orientation, taken once per step:
// the scan only sets marks and colours, so they stay true throughout.
struct Masks {
    unsigned digit[5][6];     // [line][k]: positions where the line has candidate k
    unsigned farOrd[5][3];    // [line][code]: positions whose order against the far neighbour is code
    unsigned nearOrd[5][3];   // [line][code]: the same against the near neighbour
};

// Both orientations in one pass over the cells: [0] the columns (position = row), [1] the rows.
void masksFor(const Board& b, const CandidateMasks& cm, Masks (&m)[2]) {
    m[0] = {};
    m[1] = {};
    auto reversed = [](Int code) { return code == kSmaller ? kLarger : kSmaller; };
    for (int i = 0; i < kSize; ++i)
        for (int k = 1; k <= 5; ++k) {
            m[0].digit[i][k] = cm.inColumn[i][k];
            m[1].digit[i][k] = cm.inRow[i][k];
        }
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            // A sign is the far order of its own line and, reversed, the near order of the next line.
            const Int across = b.relation[c][r][kAcross], down = b.relation[c][r][kDown];
            if (c < 4 && (across == kSmaller || across == kLarger)) {
                m[0].farOrd[c][across] |= 1u << r;
                m[0].nearOrd[c + 1][reversed(across)] |= 1u << r;
            }
            if (r < 4 && (down == kSmaller || down == kLarger)) {
                m[1].farOrd[r][down] |= 1u << c;
                m[1].nearOrd[r + 1][reversed(down)] |= 1u << c;
            }
        }
}

// Tells the listener of one application, apart from the scan so that it keeps its registers.
[[gnu::noinline, gnu::cold]] void tellNeighbours(FindingListener& listener, const PartnerApplication& a) {
    Finding f;
    f.technique = "lc";
    describePartnerRule(f, "forced neighbours", "beside it", a, [&](Finding& w, const Line& side, int p) {
        w.sayCell(a.line0.col(p), a.line0.row(p)).say(a.rule.wanted == kSmaller ? " < " : " > ");
        w.sayCell(side.col(p), side.row(p));
    });
    listener.found(f);
}

// The scan past its first test: every place of s has the wanted order against a neighbour. Kept
// apart so that the scans that fail that test, most of them, stay short.
[[gnu::noinline]] void scanOrdered(Board& b, const Engine& e, const Masks& m, const Neighbourhood& n,
                                   const PartnerRule& v, unsigned sMask, unsigned afMask, unsigned anMask) {
    const Line& line = n.line;
    const int l = line.index;
    // The neighbours must already lack the lost digit.
    if (v.lost != 0 && ((n.hasFar() && (afMask & m.digit[l + 1][v.lost])) || (n.hasNear() && (anMask & m.digit[l - 1][v.lost]))))
        return;
    const int nf = bitCount(afMask), nn = bitCount(anMask);
    const bool colours = coloursFor(e, TechniqueId::LC);
    // Marks t at the positions `targets` of a side line; when colouring and some target still has t,
    // colours the pattern.
    auto apply = [&](const Line& side, unsigned targets, bool farSide, bool nearSide) {
        bool present = false;
        for (unsigned w = targets; w; w &= w - 1) {
            const int p = lowestBit(w);
            b.elimMark[side.col(p)][side.row(p)][v.partner] = 1;
            present = present || side.cand(b, p)[v.partner] == 1;
        }
        if (!colours || !present) return;
        for (unsigned w = sMask; w; w &= w - 1) {
            const int p = lowestBit(w);
            colourAt(b, line, p, v.scanned);
            if (nearSide && (anMask >> p & 1u)) colourAt(b, n.near(), p, v.partner);
            if (farSide && (afMask >> p & 1u)) colourAt(b, n.far(), p, v.partner);
        }
    };
    // Tells the listener of one application: `other` beside the places aOther, `one` (if aOne) beside aOne.
    auto tell = [&](const Line& one, unsigned aOne, const Line& other, unsigned aOther) {
        tellNeighbours(*e.listener, {line, sMask, v, one, aOne, other, aOther});
    };
    const unsigned withoutS = ~sMask & 0x1Fu;
    if (nn == 0 && n.hasFar()) {
        if (e.listener) tell(n.far(), 0, n.far(), afMask);
        apply(n.far(), withoutS, true, false);
    }
    if (nf == 0 && n.hasNear()) {
        if (e.listener) tell(n.near(), 0, n.near(), anMask);
        apply(n.near(), withoutS, false, true);
    }
    // One place of s in the wanted order towards one side: the other side's t is barred there.
    if (nn == 1 && nf >= 1) {
        if (e.listener) tell(n.near(), anMask, n.far(), afMask);
        apply(n.far(), anMask, true, true);
    }
    if (nf == 1 && nn >= 1) {
        if (e.listener) tell(n.far(), afMask, n.near(), anMask);
        apply(n.near(), afMask, true, true);
    }
}

void scan(Board& b, const Engine& e, const Masks& m, const Neighbourhood& n, const PartnerRule& v) {
    const int l = n.line.index;
    // The orders af and an matter only at the places of s, and each place needs one of them.
    const unsigned sMask = m.digit[l][v.scanned];
    const unsigned afMask = sMask & m.farOrd[l][v.wanted], anMask = sMask & m.nearOrd[l][v.wanted];
    if (sMask & ~(afMask | anMask)) return;
    scanOrdered(b, e, m, n, v, sMask, afMask, anMask);
}

}  // namespace

void findForcedNeighbours(Board& b, const Engine& e, const CandidateMasks& m) {
    Masks masks[2];
    masksFor(b, m, masks);
    // The rules for 4 and 2 each over every line; then those for 3 two at a time, line by line.
    for (const PartnerRule& v : {kPartnerRules[0], kPartnerRules[1]})
        for (bool isRow : {false, true})
            for (int i = 0; i < kSize; ++i) scan(b, e, masks[isRow], {{isRow, i}}, v);
    for (int first : {2, 4})
        for (bool isRow : {false, true})
            for (int i = 0; i < kSize; ++i) {
                scan(b, e, masks[isRow], {{isRow, i}}, kPartnerRules[first]);
                scan(b, e, masks[isRow], {{isRow, i}}, kPartnerRules[first + 1]);
            }
}

}  // namespace ineq
