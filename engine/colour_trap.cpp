// The colour test: each colour of each cluster is assumed true in turn, the assumption is spread
// (through cells that see it, through the signs, and by the forcing groups), and every candidate
// that sees an assumed-true entry and one of the opposite colour is false either way (the trap).
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "engine/engine.h"
#include "engine/techniques.h"
#include "engine/trial.h"
#include "model/colour_commands.h"

namespace ineq {

namespace {

// Every entry of a set, as sayEntries is asked to name them.
constexpr int kAll = 125;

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
        const bool fresh = !t.assumed.has(index);
        t.assume(index);
        EntrySet added;
        if (old != 0 && otherCluster) added = t.recolour(old);
        if (t.explaining && (fresh || added.any()))
            t.note({SpreadStep::kSign, (unsigned char)(25 * (k - 1) + cell), t.asks[cell][dir], (unsigned char)index, added});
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
            const int seenFrom = t.explaining ? (kPeers[std::size_t(index)] & t.assumed).nextFrom(0) : 0;
            const EntrySet added = t.recolour(-y);
            if (t.explaining && added.any())
                t.note({SpreadStep::kSight, (unsigned char)index, (unsigned char)seenFrom, 0, added});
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

// Pattern colours of a trap finding, by entry (null for none): the assumed entries with their whole
// colour classes in green, the opposite classes in cyan, given in this order, a later one winning.
// Every finding of one trial has the same colours.
void trapColours(const Trial& t, const char* (&colour)[125]) {
    for (auto& one : colour) one = nullptr;
    auto paint = [&](const EntrySet& set, const char* name) { set.forEach([&](int i) { colour[i] = name; }); };
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            for (int k = 1; k <= 5; ++k) {
                const int i = entryIndex(c, r, k);
                if (!t.assumed.has(i)) continue;
                colour[i] = colour::kGreen;
                int y = t.clusters.clusterColour[c][r][k];
                if (y == 0) continue;
                paint(t.colourClass(y), colour::kGreen);
                paint(t.colourClass(-y), colour::kCyan);
            }
}

void showTrap(const Trial& t) {
    const char* colour[125];
    trapColours(t, colour);
    for (int i = 0; i < 125; ++i)
        if (colour[i]) t.b.candColour[(i % 25) / 5][i % 5][i / 25 + 1] = colour[i];
}

void sayEntry(Finding& f, int index);
void sayEntries(const Trial& t, Finding& f, const EntrySet& set, int most, bool shortForm);

// Where the assumed colour contradicts itself: two of its entries that cannot both hold (one cell
// with two digits, or one digit twice in a line), said as what would then stand.
void sayContradiction(Finding& why, const EntrySet& assumed) {
    for (int i = assumed.nextFrom(0); i < 125; i = assumed.nextFrom(i + 1)) {
        const EntrySet clash = kPeers[std::size_t(i)] & assumed;
        if (!clash.any()) continue;
        const EntryPlace a = kEntryPlaces[std::size_t(i)], b = kEntryPlaces[std::size_t(clash.nextFrom(0))];
        if (a.col == b.col && a.row == b.row) {
            why.sayCell(a.col, a.row).say(" would hold both ").sayDigit(std::min(a.digit, b.digit)).say(" and ");
            why.sayDigit(std::max(a.digit, b.digit));
        } else {
            why.sayDigit(a.digit).say(" would stand twice in ").sayLine(a.row == b.row, a.row == b.row ? a.row : a.col);
            why.say(" (").sayCell(a.col, a.row).say(" and ").sayCell(b.col, b.row).say(")");
        }
        return;
    }
}

// The trap as a finding: the trial's words, why the trapped candidates are false, their entries.
// Where some of them are the assumed colour's own, the assumption contradicts itself, and the words
// name the contradiction.
[[gnu::noinline, gnu::cold]] void tellTrap(const Trial& t, const EntrySet& trapped) {
    Finding f;
    const EntrySet own = trapped & t.assumed;
    if (own.any()) {
        Finding why;
        why.say("; then ");
        sayContradiction(why, t.assumed);
        why.say(", which cannot be: so the assumed colour is false and the other one holds, and whatever sees an "
                "entry of the other colour is false, the assumed ");
        sayEntries(t, why, own, kAll, false);
        why.say(" among them");
        sayTrial(t, f, why.words);
    } else {
        sayTrial(t, f, "; so whatever sees an assumed-true entry and one of the other colour is false either way");
    }
    const char* colour[125];
    trapColours(t, colour);
    for (int i = 0; i < 125; ++i)
        if (colour[i]) f.addPattern(kEntryPlaces[std::size_t(i)].col, kEntryPlaces[std::size_t(i)].row,
                                    kEntryPlaces[std::size_t(i)].digit, colour[i]);
    trapped.forEach([&](int i) {
        const EntryPlace at = kEntryPlaces[std::size_t(i)];
        f.remove(at.col, at.row, at.digit);
    });
    t.e.listener->found(f);
}

// Marks every candidate that sees an entry of the assumed colour and one of the opposite colour.
void trapEliminate(Trial& t) {
    EntrySet seesOpposite;
    t.opposite().forEach([&](int i) { seesOpposite |= kPeers[std::size_t(i)]; });
    const EntrySet trapped = t.candidates & t.seen & seesOpposite;
    if (t.explaining && trapped.any()) tellTrap(t, trapped);
    trapped.forEach([&](int i) {
        const EntryPlace at = kEntryPlaces[std::size_t(i)];
        t.b.elimMark[at.col][at.row][at.digit] = 1;
    });
    if (trapped.any() && trapColoursWanted(t.e)) showTrap(t);
}

// The digit of every entry of the trial's cluster, 0 where they have several.
int clusterDigit(const Trial& t) {
    const EntrySet own = t.colourClass(t.assumedColour) | t.colourClass(-t.assumedColour);
    for (int k = 1; k <= 5; ++k)
        if (!(own & ~EntrySet::of((std::uint64_t{1} << 25) - 1).shiftedUp(25 * (k - 1))).any()) return k;
    return 0;
}

// The first `most` entries of a set, then how many more there are; short: the cluster's digit unsaid.
void sayEntries(const Trial& t, Finding& f, const EntrySet& set, int most, bool shortForm) {
    const int digit = shortForm ? clusterDigit(t) : 0;
    int n = 0;
    set.forEach([&](int i) {
        if (n < most) {
            const EntryPlace at = kEntryPlaces[std::size_t(i)];
            f.say(n > 0 ? ", " : "").sayCell(at.col, at.row);
            if (at.digit != digit) f.say("=").sayDigit(at.digit);
        }
        ++n;
    });
    if (n > most) f.say(" and ").sayNumber(n - most).say(" more");
}

void sayEntry(Finding& f, int index) {
    const EntryPlace at = kEntryPlaces[std::size_t(index)];
    f.sayCell(at.col, at.row).say("=").sayDigit(at.digit);
}

void saySpreadStep(const Trial& t, Finding& f, const SpreadStep& step) {
    switch (step.kind) {
        case SpreadStep::kSight:
            sayEntry(f, step.from);
            f.say(" sees ");
            sayEntry(f, step.via);
            f.say(", so its other colour holds: ");
            sayEntries(t, f, step.added, kAll, false);
            return;
        case SpreadStep::kSign: {
            const EntryPlace to = kEntryPlaces[step.to];
            sayEntry(f, step.from);
            f.say(step.via == 1 ? " < " : " > ").sayCell(to.col, to.row).say(" forces ");
            sayEntry(f, step.to);
            if (step.added.any()) {
                f.say(" with its colour: ");
                sayEntries(t, f, step.added, kAll, false);
            }
            return;
        }
        case SpreadStep::kGroup: {
            const EntryPlace to = kEntryPlaces[step.to];
            if (step.from < GroupBits::kFirstCellGroup) {
                const int line = step.from % 10;
                f.sayLine(line >= 5, line % 5).say("'s ").sayDigit(to.digit).say(" must be ").sayCell(to.col, to.row);
            } else {
                f.sayCell(to.col, to.row).say(" must be ").sayDigit(to.digit);
            }
            return;
        }
    }
}

}  // namespace

void sayTrial(const Trial& t, Finding& f, const char* ending) {
    f.technique = colourTestCode(t.e);
    const EntrySet mine = t.colourClass(t.assumedColour), other = t.colourClass(-t.assumedColour);
    f.say("cluster");
    if (const int k = clusterDigit(t)) f.say(" of ").sayDigit(k);
    f.say(": ");
    sayEntries(t, f, mine, kAll, true);
    if (other.any()) {
        f.say(" against ");
        sayEntries(t, f, other, kAll, true);
    }
    f.say("; assuming ");
    sayEntries(t, f, mine, kAll, true);
    f.say(" true");
    // Every step in the order it was taken: the proof is there to read, however long.
    const int kept = t.stepCount < Trial::kMaxSteps ? t.stepCount : Trial::kMaxSteps;
    for (int i = 0; i < kept; ++i) {
        f.say("; ");
        saySpreadStep(t, f, t.steps[i]);
    }
    if (const int more = t.stepCount - kept; more > 0)
        f.say("; and ").sayNumber(more).say(more == 1 ? " more step" : " more steps");
    f.say(ending);
}

void testColours(Board& b, const Engine& e, const Clusters& clusters, const CandidateMasks& m) {
    Trial t{b, e, clusters};
    std::optional<std::array<SpreadStep, Trial::kMaxSteps>> steps;
    if (t.explaining) t.steps = steps.emplace().data();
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
    candidates = EntrySet::ofPlanes(m.has);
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
