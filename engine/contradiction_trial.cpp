// Contradiction by trial. Each candidate of an open cell (of the board as the singles and the signs'
// bounds leave it) is assumed, and its consequences are followed with the singles and the bounds
// alone; where they reach a contradiction (a cell with no digit left, a digit with no place in a
// line, a sign broken) the candidate cannot hold and goes. Where no single
// assumption leads to one anywhere on the board, the trials nest: under the assumption, the first
// cell with the fewest candidates is tried digit by digit, each as a trial one level shallower, and
// the assumption goes when every one of them reaches a contradiction. Depth n is tried only where
// depth n - 1 removes nothing on the board, and every candidate the shallowest working depth
// refutes goes at once. The follow-up is the check's settle on digit planes (engine/plain_settle.h):
// as sound as singles and bounds are, and cheap enough to try every candidate.
#include <algorithm>
#include <bit>
#include <utility>
#include <vector>

#include "engine/plain_settle.h"
#include "engine/techniques.h"
#include "engine/trial_chain.h"
#include "model/colour_commands.h"

namespace ineq {

namespace {

// The digit planes with the cell given as its bit holding only digit k.
DigitPlanes assuming(DigitPlanes p, std::uint32_t cell, int k) {
    for (int d = 1; d <= 5; ++d)
        if (d != k) p.has[d] &= ~cell;
    return p;
}

struct TrialSearch {
    explicit TrialSearch(const Board& b) : signs(b) {}
    SignPlanes signs;
    // Entries of a solution that some trial has met: none of them can be refuted, so they are not tried.
    std::uint32_t known[6] = {};

    // True when the planes, settled, reach a contradiction within depth nested trials. Where the
    // settle solves them, their entries hold together in a solution and are known from then on.
    bool refutes(DigitPlanes p, int depth) {
        if (!p.settle(signs)) return true;
        const std::uint32_t open = p.open();
        if (open == 0) {
            for (int k = 1; k <= 5; ++k) known[k] |= p.has[k];
            return false;
        }
        if (depth <= 1) return false;
        const std::uint32_t cell = trialSplitCell(p);
        for (int k = 1; k <= 5; ++k)
            if ((p.has[k] & cell) && !refutes(assuming(p, cell, k), depth - 1)) return false;
        return true;
    }
};

// The shallowest depth at which some candidate of the settled planes base is refuted, with every
// candidate refuted there (bit k of refuted[5c + r]); 0 when none is at any depth. Past as many
// levels as base has open cells a trial decides exactly whether its planes hold a solution, and
// each one that does has met it, so the depths end there.
int refuteShallowest(TrialSearch& s, const DigitPlanes& base, unsigned (&refuted)[25]) {
    const std::uint32_t open = base.open();
    for (int depth = 1; depth <= std::popcount(open); ++depth) {
        bool any = false, tried = false;
        for (std::uint32_t w = open; w; w &= w - 1) {
            const int at = std::countr_zero(w);
            for (int k = 1; k <= 5; ++k) {
                if (!(base.has[k] >> at & 1u) || (s.known[k] >> at & 1u)) continue;
                tried = true;
                if (s.refutes(assuming(base, 1u << at, k), depth)) {
                    refuted[at] |= digitBit(k);
                    any = true;
                }
            }
        }
        if (any) return depth;
        if (!tried) return 0;
    }
    return 0;
}

// Tells the listener of each refuted candidate, the one with the shortest proof first.
[[gnu::noinline, gnu::cold]] void tellTrials(const Board& b, const CandidateMasks& m, const unsigned (&refuted)[25],
                                               int depth, FindingListener& listener) {
    unsigned cells[25];
    for (int at = 0; at < 25; ++at) cells[at] = m.cell[at / 5][at % 5];
    std::vector<TrialProof> proofs;
    for (int at = 0; at < 25; ++at)
        for (unsigned w = refuted[at]; w; w &= w - 1) {
            TrialProof proof;
            if (proof.prove(b, cells, at / 5, at % 5, lowestBit(w), depth)) proofs.push_back(std::move(proof));
        }
    // By their steps, board order among equals.
    std::vector<std::pair<int, std::size_t>> order;
    for (std::size_t i = 0; i < proofs.size(); ++i) order.emplace_back(proofs[i].steps(), i);
    std::sort(order.begin(), order.end());
    for (const auto& [steps, i] : order) {
        Finding f;
        f.technique = "tr";
        proofs[i].tell(f);
        listener.found(f);
    }
}

}  // namespace

int refutedByTrial(const Board& b, const CandidateMasks& m, unsigned (&refuted)[25]) {
    for (unsigned& cell : refuted) cell = 0;
    TrialSearch s(b);
    DigitPlanes base = DigitPlanes::of(m);
    // A board that contradicts itself already is for the run to report.
    if (!base.settle(s.signs)) return 0;
    return refuteShallowest(s, base, refuted);
}

void findTrialContradictions(Board& b, const Engine& e, const CandidateMasks& m) {
    unsigned refuted[25];
    const int depth = refutedByTrial(b, m, refuted);
    if (depth == 0) return;
    unsigned marks[5][5];
    for (int at = 0; at < 25; ++at) marks[at / 5][at % 5] = refuted[at];
    markCells(b, marks);
    if (coloursFor(e, TechniqueId::TR))
        for (int at = 0; at < 25; ++at)
            for (unsigned w = refuted[at]; w; w &= w - 1) b.candColour[at / 5][at % 5][lowestBit(w)] = colour::kCyan;
    if (e.listener) tellTrials(b, m, refuted, depth, *e.listener);
}

}  // namespace ineq
