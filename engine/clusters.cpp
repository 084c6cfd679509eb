// Strong-link clusters: the two places of a digit in a line with exactly two left, and the two
// candidates of a bivalue cell, joined into clusters whose two colours are true or false together.
#include "engine/engine.h"

namespace ineq {

namespace {

struct Entry {
    int c, r, k;
};

Int& colourOf(Engine& e, const Entry& x) { return e.clusterColour[x.c][x.r][x.k]; }

}  // namespace

// The rest of end2's former cluster takes the colours that agree with end2's new colour -L.
void mergeCluster(Engine& e, int old2, int colour) {
    for (auto& column : e.clusterColour)
        for (auto& cell : column)
            for (int k = 1; k <= 5; ++k) {
                int x = cell[k];
                if (x != 0 && (x == old2 || x == -old2)) cell[k] = Int(x == old2 ? -colour : colour);
            }
}

// Joins two candidates by a strong link: they take opposite colours of one cluster.
void linkPair(Engine& e, int c1, int r1, int k1, int c2, int r2, int k2) {
    Entry end1{c1, r1, k1}, end2{c2, r2, k2};
    int old1 = colourOf(e, end1), old2 = colourOf(e, end2);
    int colour;
    if (old1 == 0 && old2 == 0)
        colour = ++e.clusterCount;
    else if (old1 != 0)
        colour = old1;
    else
        colour = -old2;
    colourOf(e, end1) = Int(colour);
    colourOf(e, end2) = Int(-colour);
    if (old2 != 0 && old2 != -colour) mergeCluster(e, old2, colour);
}

void buildClusters(const Board& b, Engine& e) {
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            for (int k = 1; k <= 5; ++k) e.clusterColour[c][r][k] = e.trialColour[c][r][k] = 0;
    e.clusterCount = 0;
    // Linking changes no candidate, so the bivalue cells are found once.
    bool bivalue[5][5];
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) bivalue[c][r] = cellCandidateCount(b, c, r) == 2;
    for (int k = 1; k <= 5; ++k) {
        for (int c = 0; c < kSize; ++c) {
            int at[2], n = 0;
            for (int r = 0; r < kSize; ++r)
                if (b.cand[c][r][k] == 1 && n++ < 2) at[n - 1] = r;
            if (n == 2) linkPair(e, c, at[0], k, c, at[1], k);
        }
        for (int r = 0; r < kSize; ++r) {
            int at[2], n = 0;
            for (int c = 0; c < kSize; ++c)
                if (b.cand[c][r][k] == 1 && n++ < 2) at[n - 1] = c;
            if (n == 2) linkPair(e, at[0], r, k, at[1], r, k);
        }
        for (int r = 0; r < kSize; ++r)
            for (int c = 0; c < kSize; ++c) {
                if (!bivalue[c][r] || b.cand[c][r][k] != 1) continue;
                int d = 1;
                while (d == k || b.cand[c][r][d] != 1) ++d;
                linkPair(e, c, r, k, c, r, d);
            }
    }
}

void findClusters(Board& b, Engine& e) {
    buildClusters(b, e);
    testColours(b, e);
}

}  // namespace ineq
