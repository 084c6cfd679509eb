// Bound pruning over the relation signs. The smaller cell of a sign holds less than the larger one's
// largest candidate and the larger cell more than the smaller one's smallest, so every candidate
// outside those bounds goes; each sign is taken once, across then down.
#include <cstring>

#include "engine/engine.h"
#include "model/colour_commands.h"

namespace ineq {

namespace {

// Each sign of the board, across then down, as f(c, r, nc, nr, code): (nc, nr) is the neighbour
// and code says whether (c, r) holds the smaller or the larger digit.
template <typename F>
void forEachSign(const Board& b, F f) {
    auto one = [&](int c, int r, int nc, int nr, Int code) {
        if (code == kSmaller || code == kLarger) f(c, r, nc, nr, code);
    };
    for (int c = 0; c < kSize - 1; ++c)
        for (int r = 0; r < kSize; ++r) one(c, r, c + 1, r, b.relation[c][r][kAcross]);
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize - 1; ++r) one(c, r, c, r + 1, b.relation[c][r][kDown]);
}

// What a sign takes from its cells: from the larger cell every digit up to the smaller cell's
// smallest candidate, from the smaller cell every digit from the larger cell's largest one (which
// the larger cell must have).
unsigned largerLoses(unsigned small) { return (2u << (small ? lowestBit(small) : 0)) - 1; }
unsigned smallerLoses(unsigned large) { return ~((1u << highestBit(large)) - 1); }

}  // namespace

bool pruneMasks(const Board& b, CandidateMasks& m) {
    // Every sign once, across then down, on the cell masks (bit k for candidate k). A large cell
    // left without candidates leaves the small one as it is: the evaluation reports the contradiction.
    unsigned before[5][5];
    std::memcpy(before, m.cell, sizeof before);
    auto prune = [](unsigned& small, unsigned& large) {
        large &= ~largerLoses(small);
        if (large) small &= ~smallerLoses(large);
    };
    forEachSign(b, [&](int c, int r, int nc, int nr, Int code) {
        if (code == kSmaller)
            prune(m.cell[c][r], m.cell[nc][nr]);
        else
            prune(m.cell[nc][nr], m.cell[c][r]);
    });
    if (std::memcmp(before, m.cell, sizeof before) == 0) return false;
    m.derive();
    return true;
}

void pruneByRelations(Board& b, const Engine&, CandidateMasks& m) {
    // The pruning on the masks, then the removed candidates leave the board.
    unsigned before[5][5];
    std::memcpy(before, m.cell, sizeof before);
    if (!pruneMasks(b, m)) return;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            clearCandidates(b.cand[c][r], before[c][r] & ~m.cell[c][r]);
}

void describeBounds(const Board& b, const CandidateMasks& m, FindingListener& listener) {
    // One sign between (c, r) and its neighbour (nc, nr), in board order; the small cell holds the smaller digit.
    forEachSign(b, [&](int c, int r, int nc, int nr, Int code) {
        const bool firstSmall = code == kSmaller;
        const int sc = firstSmall ? c : nc, sr = firstSmall ? r : nr, lc = firstSmall ? nc : c, lr = firstSmall ? nr : r;
        const unsigned small = m.cell[sc][sr], large = m.cell[lc][lr];
        if (small == 0 || large == 0) return;
        // The sign, and the other cell's bound where it says more than the digits 1 to 5 do.
        auto start = [&](Finding& f, int otherCol, int otherRow, const char* bound, int limit, bool plain) {
            f.technique = "bounds";
            f.sayCell(c, r).say(firstSmall ? " < " : " > ").sayCell(nc, nr);
            if (!plain) f.say(" and ").sayCell(otherCol, otherRow).say(bound).sayDigit(limit);
            f.say(", so ");
        };
        // The larger cell holds more than the smaller one's smallest candidate.
        const int lo = lowestBit(small);
        if (const unsigned gone = large & largerLoses(small)) {
            Finding f;
            start(f, sc, sr, " is at least ", lo, lo == 1);
            f.sayCell(lc, lr).say(" is at least ").sayDigit(lo + 1);
            f.addPattern(sc, sr, lo, colour::kCyan);
            f.removes[lc][lr] = gone;
            listener.found(f);
        }
        // The smaller cell holds less than the larger one's largest.
        const int hi = highestBit(large);
        if (const unsigned gone = small & smallerLoses(large)) {
            Finding f;
            start(f, lc, lr, " is at most ", hi, hi == 5);
            f.sayCell(sc, sr).say(" is at most ").sayDigit(hi - 1);
            f.addPattern(lc, lr, hi, colour::kCyan);
            f.removes[sc][sr] = gone;
            listener.found(f);
        }
    });
}

}  // namespace ineq
