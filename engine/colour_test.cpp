// The colour test: each colour of each cluster is assumed true in turn, the assumption is spread
// (through cells that see it, through the signs, and by the forcing groups), and every candidate
// that sees an assumed-true entry and one of the opposite colour is false either way (the trap).
#include <array>
#include <cstdlib>

#include "engine/engine.h"
#include "engine/techniques.h"
#include "engine/trial.h"

namespace ineq {

namespace {

// Spreads the assumed colour through the signs from the entry (c, r, k), which carries it: a
// neighbour with one candidate left on the side its sign requires must hold that candidate.
// For the candidates of a cell as bits 1..5 and what a sign asks of it (0 nothing, 1 a larger
// digit, 2 a smaller one): the digits k, as bits, that leave it exactly one candidate on that side.
constexpr auto kSingleSide = [] {
    std::array<std::array<unsigned char, 64>, 3> t{};
    for (unsigned m = 0; m < 64; ++m)
        for (int k = 1; k <= 5; ++k) {
            const unsigned above = m & ~((2u << k) - 1), below = m & ((1u << k) - 1) & ~1u;
            if (above && !(above & (above - 1))) t[1][m] |= 1u << k;
            if (below && !(below & (below - 1))) t[2][m] |= 1u << k;
        }
    return t;
}();

// The cell is given as 5c + r.
void forceAcrossSigns(Trial& t, int cell, int k) {
    // The directions in which a neighbour is forced, found first: they depend on the candidates only.
    unsigned forced = 0;
    for (int dir = 0; dir < 4; ++dir) {
        const int n = t.neighbour[cell][dir];
        forced |= (kSingleSide[t.asks[cell][dir]][t.cellBits[n]] >> k & 1u) << dir;
    }
    for (; forced; forced &= forced - 1) {
        const int dir = lowestBit(forced);
        const int n = t.neighbour[cell][dir];
        const unsigned bits = t.cellBits[n];
        const unsigned side = t.asks[cell][dir] == 1 ? bits & ~((2u << k) - 1) : bits & ((1u << k) - 1);
        const int index = 25 * (lowestBit(side) - 1) + n;
        int old = t.colourOf(index);
        bool otherCluster = std::abs(old) != std::abs(t.assumedColour);
        if (otherCluster) t.trialChanged = true;
        t.assume(index);
        if (old != 0 && otherCluster) t.recolour(old);
    }
}

// One sweep of the extension over the entries, digits outer, then columns, rows inner. Only entries
// that can still act are visited: a coloured entry of another cluster that sees the assumed colour
// (its own colour is false, so the opposite one is true), and an assumed entry next to a sign.
// sightBase and signBase are the parts of the actor sets that no sweep of the trial changes, empty
// when switched off.
void sweep(Trial& t, const EntrySet& sightBase, const EntrySet& signBase) {
    t.trialChanged = false;
    auto sightActors = [&] { return sightBase & t.seen & ~(t.assumed | t.spreadBySight); };
    auto signActors = [&] { return t.assumed & signBase & ~t.spreadBySigns; };
    // The actors change only when an entry takes the assumed colour, and the entries already passed
    // are not visited again in this sweep.
    EntrySet sight = sightActors(), sign = signActors();
    for (int index = (sight | sign).nextFrom(0); index < 125; index = (sight | sign).nextFrom(index + 1)) {
        const EntrySet before = t.assumed;
        if (sight.has(index)) {
            // Every entry of this colour would recolour the same opposite colour, which is done once.
            const int y = t.entryColour[index];
            t.spreadBySight |= t.colourClass(y);
            sight &= ~t.colourClass(y);
            t.recolour(-y);
        }
        if (sign.has(index)) {
            t.spreadBySigns.add(index);
            forceAcrossSigns(t, index % 25, index / 25 + 1);
        }
        if (t.assumed.lo != before.lo || t.assumed.hi != before.hi) {
            sight = sightActors();
            sign = signActors();
        }
    }
}

bool trapColoursWanted(const Engine& e) {
    return (e.useNL == 1 && coloursFor(e, TechniqueId::NL)) || (e.useMC == 1 && coloursFor(e, TechniqueId::MC)) ||
           (e.useAC == 1 && coloursFor(e, TechniqueId::AC));
}

// Pattern colours of a trap finding: the assumed entries with their whole colour classes in green,
// the opposite classes in cyan. Every finding of one trial writes the same colours.
void showTrap(const Trial& t) {
    Board& b = t.b;
    auto paint = [&](const EntrySet& set, const char* colour) {
        set.forEach([&](int i) { b.candColour[(i % 25) / 5][i % 5][i / 25 + 1] = colour; });
    };
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            for (int k = 1; k <= 5; ++k) {
                if (!t.assumed.has(entryIndex(c, r, k))) continue;
                b.candColour[c][r][k] = "c2";
                int y = t.clusters.clusterColour[c][r][k];
                if (y == 0) continue;
                paint(t.colourClass(y), "c2");
                paint(t.colourClass(-y), "c3");
            }
}

// Marks every candidate that sees an entry of the assumed colour and one of the opposite colour.
void trapEliminate(Trial& t) {
    EntrySet seesOpposite;
    t.opposite().forEach([&](int i) { seesOpposite |= kPeers[std::size_t(i)]; });
    const EntrySet trapped = t.candidates & t.seen & seesOpposite;
    trapped.forEach([&](int i) {
        const EntryPlace at = kEntryPlaces[std::size_t(i)];
        t.b.elimMark[at.col][at.row][at.digit] = 1;
    });
    if (trapped.any() && trapColoursWanted(t.e)) showTrap(t);
}

}  // namespace

void testColours(Board& b, const Engine& e, const Clusters& clusters, const CandidateMasks& m) {
    Trial t{b, e, clusters};
    EntrySet& candidates = t.candidates;
    EntrySet& coloured = t.coloured;
    EntrySet& signedEntries = t.signed_;
    // The entries of one cell, for each cell at entryIndex(c, r, 1).
    EntrySet cellEntries;
    for (int k = 1; k <= 5; ++k) cellEntries.add(entryIndex(0, 0, k));
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            bool hasSign = false;
            for (int d = 0; d < 4; ++d) {
                const Int sign = signTowards(b, c, r, d);
                hasSign = hasSign || sign != 0;
                const int nc = c + kDirections[d].dc, nr = r + kDirections[d].dr;
                const bool open = sign != 0 && b.cand[nc][nr][0] == 0;
                t.neighbour[5 * c + r][d] = (unsigned char)(open ? 5 * nc + nr : 5 * c + r);
                t.asks[5 * c + r][d] = (unsigned char)(open ? (sign == kSmaller ? 1 : 2) : 0);
            }
            const int at = entryIndex(c, r, 1);
            if (hasSign) signedEntries |= cellEntries.shiftedUp(at);
            t.cellBits[5 * c + r] = m.cell[c][r];
            for (int k = 1; k <= 5; ++k)
                if (int y = clusters.clusterColour[c][r][k]; y != 0) {
                    t.entryColour[at + 25 * (k - 1)] = Int(y);
                    t.colourClasses[y + kMaxClusters].add(at + 25 * (k - 1));
                    coloured.add(at + 25 * (k - 1));
                }
        }
    for (int k = 1; k <= 5; ++k)
        for (int c = 0; c < kSize; ++c) candidates |= EntrySet::of(m.inColumn[c][k]).shiftedUp(entryIndex(c, 0, k));
    const int trials = 2 * clusters.clusterCount;
    for (int n = 1; n <= trials; ++n) {
        t.assumedColour = (n + 1) / 2 * (n % 2 == 1 ? -1 : 1);
        t.start();
        // A colour without entries (a cluster number merged away) assumes nothing and finds nothing.
        if (!t.assumed.any()) {
            t.trialChanged = false;
            continue;
        }
        const EntrySet ownCluster = t.colourClass(t.assumedColour) | t.colourClass(-t.assumedColour);
        const EntrySet sightBase = e.useNL == 1 ? t.coloured & ~ownCluster : EntrySet{};
        const EntrySet signBase = e.useAC == 1 ? t.signed_ : EntrySet{};
        do {
            if (e.useNL == 1 || e.useAC == 1) {
                do sweep(t, sightBase, signBase);
                while (t.trialChanged);
            } else {
                t.trialChanged = false;
            }
            if (e.useFC == 1) forcingGroups(t);
        } while (e.useFC == 1 && t.trialChanged);
        trapEliminate(t);
    }
}

}  // namespace ineq
