#include "engine/engine.h"

#include <cstring>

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

namespace {

// Tells the observer what a step found: the new marks on candidates still present, or the
// candidates it removed at once. The board may be turned a quarter (pass 1 of the line techniques).
class StepReport {
public:
    StepReport(Board& b, Engine& e) : b_(b), e_(e) {}

    template <typename Step>
    void run(const char* technique, bool turned, Step step) {
        if (!e_.observer) {
            step();
            return;
        }
        std::memcpy(marks_, b_.elimMark, sizeof marks_);
        std::memcpy(cand_, b_.cand, sizeof cand_);
        step();
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r)
                for (int k = 1; k <= 5; ++k) {
                    const bool marked = b_.elimMark[c][r][k] == 1 && marks_[c][r][k] != 1 && cand_[c][r][k] == 1;
                    const bool removed = cand_[c][r][k] == 1 && b_.cand[c][r][k] == 0;
                    if (!marked && !removed) continue;
                    // Cell (c, r) of the turned board is the former cell (r, 4 - c).
                    e_.observer->excluded(technique, turned ? r : c, turned ? 4 - c : r, k);
                }
    }

private:
    Board& b_;
    Engine& e_;
    Int marks_[5][5][6];
    Int cand_[5][5][6];
};

// The code the colour test goes by: the switches that shape it.
const char* clusterCode(const Engine& e) {
    static const char* const kCodes[16] = {"",      "mc",       "nl",       "mc,nl",       "ac",      "mc,ac",
                                           "nl,ac", "mc,nl,ac", "fc",       "mc,fc",       "nl,fc",   "mc,nl,fc",
                                           "ac,fc", "mc,ac,fc", "nl,ac,fc", "mc,nl,ac,fc"};
    return kCodes[(e.useMC == 1) | (e.useNL == 1) << 1 | (e.useAC == 1) << 2 | (e.useFC == 1) << 3];
}

}  // namespace

void solveStep(Board& b, Engine& e) {
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            for (int k = 0; k <= 5; ++k) {
                b.candColour[c][r][k] = "";
                b.elimMark[c][r][k] = 0;
            }
    if (e.previewMode == 0) placeSingles(b, e);
    StepReport report(b, e);
    for (int pass = 0; pass < 2; ++pass) {
        const bool turned = pass == 1;
        if (e.useHP == 1) report.run("hp", turned, [&] { findHiddenPairs(b, e); });
        if (e.useNP == 1) report.run("np", turned, [&] { findNakedPairs(b, e); });
        if (e.useXW == 1) report.run("xw", turned, [&] { findXWings(b, e); });
        if (pass == 0) quarterTurn(b, e);
    }
    turnBack(b, e);
    if (e.useCH == 1) report.run("ch", false, [&] { findBivalueChains(b, e); });
    evaluateBoard(b, e);
    if (e.useCC == 1 && e.contradiction == 0) report.run("cc", false, [&] { countChains(b, e); });
    // The chain count and forced neighbours only set marks and colours, so the evaluation above still holds.
    if (e.useLC == 1) report.run("lc", false, [&] { findForcedNeighbours(b, e); });
    report.run("ii", false, [&] { findForcedPartners(b, e); });
    report.run("bounds", false, [&] { pruneByRelations(b, e); });
    if (e.useNL == 1 || e.useMC == 1) report.run(clusterCode(e), false, [&] { findClusters(b, e); });
    if (e.previewMode == 0) commitMarks(b, e);
}

}  // namespace ineq
