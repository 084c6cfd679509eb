// The colour test: each colour of each cluster is assumed true in turn, the assumption is spread
// (through cells that see it, through the signs, and by the forcing groups), and every candidate
// that sees an assumed-true entry and one of the opposite colour is false either way (the trap).
#include <cstdlib>
#include <cstring>

#include "check/forcing.h"
#include "engine/engine.h"

namespace ineq {

namespace {

// How many entries that see (c, r, k) carry this trial colour: the same digit in the column and
// in the row, and the other digits of the cell.
int seenWith(const Engine& e, int c, int r, int k, int colour) {
    int n = 0;
    for (int i = 0; i < kSize; ++i) {
        if (i != r && e.trialColour[c][i][k] == colour) ++n;
        if (i != c && e.trialColour[i][r][k] == colour) ++n;
        if (i + 1 != k && e.trialColour[c][r][i + 1] == colour) ++n;
    }
    return n;
}

// Spreads the assumed colour through the signs from the entry (c, r, k), which carries it.
void forceAcrossSigns(const Board& b, Engine& e, int c, int r, int k) {
    struct Case {
        bool applies;
        int nc, nr;
        bool larger;  // the neighbour must hold a larger digit than k
    };
    const Int across = c < 4 ? b.relation[c][r][kAcross] : 0, down = r < 4 ? b.relation[c][r][kDown] : 0;
    const Int left = c > 0 ? b.relation[c - 1][r][kAcross] : 0, up = r > 0 ? b.relation[c][r - 1][kDown] : 0;
    const Case cases[8] = {
        {across == kSmaller, c + 1, r, true}, {across == kLarger, c + 1, r, false},
        {down == kSmaller, c, r + 1, true},   {down == kLarger, c, r + 1, false},
        {left == kSmaller, c - 1, r, false},  {left == kLarger, c - 1, r, true},
        {up == kSmaller, c, r - 1, false},    {up == kLarger, c, r - 1, true},
    };
    for (const Case& x : cases) {
        if (!x.applies) continue;
        const Int* nb = b.cand[x.nc][x.nr];
        int count = 0, d = 0;
        if (x.larger) {
            for (int j = k + 1; j <= 5; ++j)
                if (nb[j] == 1) ++count, d = j;
        } else {
            for (int j = k - 1; j >= 1; --j)
                if (nb[j] == 1) ++count, d = j;
        }
        if (count != 1 || nb[0] != 0) continue;
        Int& slot = e.trialColour[x.nc][x.nr][d];
        int old = slot;
        bool otherCluster = std::abs(old) != std::abs(e.assumedColour);
        if (otherCluster) e.trialChanged = 1;
        slot = e.assumedColour;
        if (old != 0 && otherCluster) recolour(b, e, old);
    }
}

// One sweep of the extension over every entry, digits outer, then columns, rows inner.
void sweep(const Board& b, Engine& e) {
    e.trialChanged = 0;
    const int assumed = e.assumedColour;
    for (int k = 1; k <= 5; ++k)
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r) {
                int x = e.trialColour[c][r][k];
                if (e.useNL == 1 && x != 0 && std::abs(x) != std::abs(assumed) && seenWith(e, c, r, k, assumed) > 0)
                    recolour(b, e, -x);
                if (e.useAC == 1 && e.trialColour[c][r][k] == assumed) forceAcrossSigns(b, e, c, r, k);
            }
}

bool trapColoursWanted(const Engine& e) {
    return e.previewMode == 1 && ((e.useNL == 1 && e.lastKey == 'o') || (e.useMC == 1 && e.lastKey == 'l') ||
                                  (e.useAC == 1 && e.lastKey == 'v'));
}

}  // namespace

void recolour(const Board& b, Engine& e, int colour) {
    bool any = false;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            for (int k = 1; k <= 5; ++k)
                if (b.cand[c][r][k] == 1 && e.trialColour[c][r][k] == colour) {
                    e.trialColour[c][r][k] = e.assumedColour;
                    any = true;
                }
    if (any) e.trialChanged = 1;
}

void showTrap(Board& b, const Engine& e) {
    if (!trapColoursWanted(e)) return;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            for (int k = 1; k <= 5; ++k) {
                if (e.trialColour[c][r][k] != e.assumedColour) continue;
                b.candColour[c][r][k] = "c2";
                int y = e.clusterColour[c][r][k];
                if (y == 0) continue;
                for (int c2 = 0; c2 < kSize; ++c2)
                    for (int r2 = 0; r2 < kSize; ++r2)
                        for (int k2 = 1; k2 <= 5; ++k2) {
                            int z = e.clusterColour[c2][r2][k2];
                            if (z == y) b.candColour[c2][r2][k2] = "c2";
                            if (z == -y) b.candColour[c2][r2][k2] = "c3";
                        }
            }
}

void trapEliminate(Board& b, Engine& e) {
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            for (int k = 1; k <= 5; ++k) {
                if (b.cand[c][r][k] != 1) continue;
                if (seenWith(e, c, r, k, e.assumedColour) >= 1 && seenWith(e, c, r, k, -e.assumedColour) >= 1) {
                    b.elimMark[c][r][k] = 1;
                    showTrap(b, e);
                }
            }
}

void testColours(Board& b, Engine& e) {
    const int trials = 2 * e.clusterCount;
    for (int n = 1; n <= trials; ++n) {
        e.assumedColour = Int((n + 1) / 2 * (n % 2 == 1 ? -1 : 1));
        std::memcpy(e.trialColour, e.clusterColour, sizeof e.trialColour);
        do {
            if (e.useNL == 1 || e.useAC == 1) {
                do sweep(b, e);
                while (e.trialChanged == 1);
            } else {
                e.trialChanged = 0;
            }
            if (e.useFC == 1) forcingGroups(b, e);
        } while (e.useFC == 1 && e.trialChanged == 1);
        trapEliminate(b, e);
    }
}

}  // namespace ineq
