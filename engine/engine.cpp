#include "engine/engine.h"

namespace ineq {

void evaluateBoard(const Board& b, Engine& e) {
    e.contradiction = 0;
    e.isSolved = 1;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            int n = cellCandidateCount(b, c, r);
            if (n == 0)
                e.contradiction = 1;
            else if (n >= 2)
                e.isSolved = 0;
        }
    for (int line = 0; line < kSize; ++line)
        for (int k = 1; k <= 5; ++k) {
            int inColumn = 0, inRow = 0;
            for (int i = 0; i < kSize; ++i) {
                inColumn += b.cand[line][i][k];
                inRow += b.cand[i][line][k];
            }
            if (inColumn == 0 || inRow == 0) e.contradiction = 1;
        }
}

void commitMarks(Board& b, const Engine& e) {
    if (e.previewMode != 0) return;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            for (int k = 1; k <= 5; ++k)
                if (b.elimMark[c][r][k] == 1) b.cand[c][r][k] = 0;
}

void solveStep(Board& b, Engine& e) {
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            for (int k = 0; k <= 5; ++k) {
                b.candColour[c][r][k] = "";
                b.elimMark[c][r][k] = 0;
            }
    if (e.previewMode == 0) placeSingles(b, e);
    for (int pass = 0; pass < 2; ++pass) {
        if (e.useHP == 1) findHiddenPairs(b, e);
        if (e.useNP == 1) findNakedPairs(b, e);
        if (e.useXW == 1) findXWings(b, e);
        if (pass == 0) quarterTurn(b, e);
    }
    turnBack(b, e);
    if (e.useCH == 1) findBivalueChains(b, e);
    evaluateBoard(b, e);
    if (e.useCC == 1 && e.contradiction == 0) countChains(b, e);
    if (e.useLC == 1) findForcedNeighbours(b, e);
    evaluateBoard(b, e);
    findForcedPartners(b, e);
    pruneByRelations(b, e);
    if (e.useNL == 1 || e.useMC == 1) findClusters(b, e);
    if (e.previewMode == 0) commitMarks(b, e);
}

}  // namespace ineq
