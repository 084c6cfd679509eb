// Strong-link clusters. Of the two places left for a digit in a line, and of the two candidates of a
// cell with two, exactly one is true: a strong link. Joined by strong links, entries fall into
// clusters of two colours, each colour all true or all false, and one of them true. The colour
// test then works on them.
#include "engine/engine.h"

namespace ineq {

namespace {

struct Entry {
    int col, row, digit;
};

Int& colourOf(Clusters& cl, const Entry& x) { return cl.clusterColour[x.col][x.row][x.digit]; }

}  // namespace

// The rest of end2's former cluster takes the colours that agree with end2's new colour -L.
void mergeCluster(Clusters& cl, int old2, int colour) {
    for (auto& column : cl.clusterColour)
        for (auto& cell : column)
            for (int k = 1; k <= 5; ++k) {
                int x = cell[k];
                if (x != 0 && (x == old2 || x == -old2)) cell[k] = Int(x == old2 ? -colour : colour);
            }
}

// Joins two candidates by a strong link: they take opposite colours of one cluster.
void linkPair(Clusters& cl, int c1, int r1, int k1, int c2, int r2, int k2) {
    Entry end1{c1, r1, k1}, end2{c2, r2, k2};
    int old1 = colourOf(cl, end1), old2 = colourOf(cl, end2);
    int colour;
    if (old1 == 0 && old2 == 0)
        colour = ++cl.clusterCount;
    else if (old1 != 0)
        colour = old1;
    else
        colour = -old2;
    colourOf(cl, end1) = Int(colour);
    colourOf(cl, end2) = Int(-colour);
    if (old2 != 0 && old2 != -colour) mergeCluster(cl, old2, colour);
}

void buildClusters(Clusters& cl, const CandidateMasks& m) {
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            for (int k = 1; k <= 5; ++k) cl.clusterColour[c][r][k] = 0;
    cl.clusterCount = 0;
    // The cells with two candidates, rows outer and columns inner; linking changes no candidate.
    struct Pair {
        int col, row;
        unsigned digits;
    } pairs[25];
    int pairCount = 0;
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c)
            if (bitCount(m.cell[c][r]) == 2) pairs[pairCount++] = {c, r, m.cell[c][r]};
    for (int k = 1; k <= 5; ++k) {
        for (int c = 0; c < kSize; ++c) {
            const unsigned rows = m.inColumn[c][k];
            if (bitCount(rows) == 2) linkPair(cl, c, lowestBit(rows), k, c, highestBit(rows), k);
        }
        for (int r = 0; r < kSize; ++r) {
            const unsigned cols = m.inRow[r][k];
            if (bitCount(cols) == 2) linkPair(cl, lowestBit(cols), r, k, highestBit(cols), r, k);
        }
        // A cell with two candidates links its two digits, from each of them in turn.
        for (int i = 0; i < pairCount; ++i) {
            const Pair& p = pairs[i];
            if (p.digits >> k & 1u) linkPair(cl, p.col, p.row, k, p.col, p.row, lowestBit(p.digits & ~(1u << k)));
        }
    }
}

void findClusters(Board& b, const Engine& e, const CandidateMasks& m) {
    // Building the clusters changes no candidate.
    Clusters clusters;
    buildClusters(clusters, m);
    testColours(b, e, clusters, m);
}

}  // namespace ineq
