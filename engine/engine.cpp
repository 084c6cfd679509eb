#include "engine/engine.h"

#include <cstring>

namespace ineq {

CandidateMasks::CandidateMasks(const Board& b) {
    for (int i = 0; i < kSize; ++i)
        for (int k = 0; k <= 5; ++k) inColumn[i][k] = inRow[i][k] = 0;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            const Int* at = b.cand[c][r];
            unsigned m = 0;
            for (int k = 1; k <= 5; ++k) m |= unsigned(at[k] == 1) << k;
            cell[c][r] = m;
            for (int k = 1; k <= 5; ++k) {
                inColumn[c][k] |= (m >> k & 1u) << r;
                inRow[r][k] |= (m >> k & 1u) << c;
            }
        }
}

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
// candidates it removed at once. A step along the rows reports in the order of the board turned a quarter.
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
        for (int tc = 0; tc < kSize; ++tc)
            for (int tr = 0; tr < kSize; ++tr) {
                // Cell (tc, tr) of the turned board is the cell (tr, 4 - tc).
                const int c = turned ? tr : tc, r = turned ? 4 - tc : tr;
                for (int k = 1; k <= 5; ++k) {
                    const bool marked = b_.elimMark[c][r][k] == 1 && marks_[c][r][k] != 1 && cand_[c][r][k] == 1;
                    const bool removed = cand_[c][r][k] == 1 && b_.cand[c][r][k] == 0;
                    if (marked || removed) e_.observer->excluded(technique, c, r, k);
                }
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
    // Pass 0 along the columns, pass 1 along the rows; only marks and colours are written, so no
    // board needs turning.
    if (e.useHP == 1 || e.useNP == 1 || e.useXW == 1) {
        const CandidateMasks m(b);
        for (int pass = 0; pass < 2; ++pass) {
            const bool rows = pass == 1;
            if (e.useHP == 1) report.run("hp", rows, [&] { findHiddenPairs(b, e, m, rows); });
            if (e.useNP == 1) report.run("np", rows, [&] { findNakedPairs(b, e, m, rows); });
            if (e.useXW == 1) report.run("xw", rows, [&] { findXWings(b, e, m, rows); });
        }
    }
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
