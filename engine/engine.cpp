#include "engine/engine.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/techniques.h"

namespace ineq {

// Solved means no cell with two candidates or more, whether or not the board is contradictory.
void evaluateBoard(const CandidateMasks& m, RunReport& e) {
    e.contradiction = hasContradiction(m) ? 1 : 0;
    e.isSolved = PlaneCover(m.has).several == 0 ? 1 : 0;
}

void evaluateBoard(const Board& b, RunReport& e) {
    e.contradiction = hasContradiction(b) ? 1 : 0;
    e.isSolved = 1;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            if (cellCandidateCount(b, c, r) >= 2) {
                e.isSolved = 0;
                return;
            }
}

namespace {

constexpr int kLanes = 5 * 5 * 6;  // the entries of a cell table [5][5][6], one after another

// For digits as bits 1..5: all ones in the lane of each digit, zero in the others and in lane 0.
constexpr auto kDigitLanes = [] {
    std::array<std::array<Int, 6>, 64> t{};
    for (unsigned m = 0; m < 64; ++m)
        for (int k = 1; k <= 5; ++k) t[m][std::size_t(k)] = (m >> k & 1u) ? Int(-1) : Int(0);
    return t;
}();

// All ones in the digit lanes of a cell table, zero in the lanes of the entered digit.
constexpr auto kCandidateLanes = [] {
    std::array<Int, kLanes> t{};
    for (int i = 0; i < kLanes; ++i) t[std::size_t(i)] = i % 6 == 0 ? Int(0) : Int(-1);
    return t;
}();

}  // namespace

void markCells(Board& b, const unsigned (&marks)[5][5]) {
    // A step that found nothing leaves the board as it is.
    unsigned any = 0;
    for (const auto& column : marks)
        for (const unsigned cell : column) any |= cell;
    if ((any & kAllDigits) == 0) return;
    // The marks spread to lanes beside the board's, then written in one pass without branches.
    Int lanes[kLanes], mark[kLanes];
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            std::memcpy(lanes + 6 * (5 * c + r), kDigitLanes[marks[c][r] & 63u].data(), 6 * sizeof(Int));
    std::memcpy(mark, b.elimMark, sizeof mark);
    for (int i = 0; i < kLanes; ++i) mark[i] = Int((mark[i] & ~lanes[i]) | (lanes[i] & 1));
    std::memcpy(b.elimMark, mark, sizeof mark);
}

void commitMarks(Board& b, const Engine& e) {
    if (e.previewMode != 0) return;
    // Over the flat tables without a branch: the marks follow no pattern.
    Int cand[kLanes], mark[kLanes];
    std::memcpy(cand, b.cand, sizeof cand);
    std::memcpy(mark, b.elimMark, sizeof mark);
    for (int i = 0; i < kLanes; ++i) cand[i] = Int(cand[i] & ~(Int(-(mark[i] == 1)) & kCandidateLanes[std::size_t(i)]));
    std::memcpy(b.cand, cand, sizeof cand);
}

namespace {

// Tells the observer what a step found: the new marks on candidates still present, or the
// candidates it removed at once. A step along the rows reports in the order of the board turned a quarter.
class StepReport {
public:
    StepReport(Board& b, const Engine& e) : b_(b), e_(e) {}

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
    const Engine& e_;
    Int marks_[5][5][6];
    Int cand_[5][5][6];
};

}  // namespace

void clearMarksAndColours(Board& b) {
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            for (int k = 0; k <= 5; ++k) {
                b.candColour[c][r][k] = "";
                b.elimMark[c][r][k] = 0;
            }
}

namespace {

// The rows that shape the colour test: its own (the clusters', which report under its code), and
// those without a step of their own, in the table's order. Told by data, not by the step's and the
// report's function addresses, which GCC does not take as constants under UBSan.
constexpr bool shapesColourTest(const Technique& t) { return t.runPlace == 0 || t.flag == &Switches::useMC; }
constexpr std::size_t kShapingRows = [] {
    std::size_t n = 0;
    for (const Technique& t : kTechniques) n += shapesColourTest(t);
    return n;
}();
constexpr auto kShaping = [] {
    std::array<const Technique*, kShapingRows> rows{};
    std::size_t n = 0;
    for (const Technique& t : kTechniques)
        if (shapesColourTest(t)) rows[n++] = &t;
    return rows;
}();
// Each combination of them switched on, by the bits of their order, and its code: "mc,ac".
constexpr auto kColourTestCodes = [] {
    std::array<std::array<char, 3 * kShapingRows>, std::size_t(1) << kShapingRows> codes{};
    for (std::size_t on = 0; on < codes.size(); ++on) {
        std::size_t at = 0;
        for (std::size_t i = 0; i < kShapingRows; ++i) {
            if (!(on >> i & 1)) continue;
            if (at != 0) codes[on][at++] = ',';
            for (char ch : kShaping[i]->code) codes[on][at++] = ch;
        }
    }
    return codes;
}();

}  // namespace

const char* colourTestCode(const Switches& e) {
    std::size_t on = 0;
    for (std::size_t i = 0; i < kShapingRows; ++i) on |= std::size_t(e.*kShaping[i]->flag == 1) << i;
    return kColourTestCodes[on].data();
}

namespace {

// Passes each finding on with its technique's code, unless it names a finer one of its own (a
// chain count that rests on the implied inequalities: "cc,ii").
struct FindingStamp final : FindingListener {
    FindingStamp(FindingListener& listener, const char* code) : to(listener), technique(code) {}
    void found(const Finding& f) override {
        if (*f.technique != '\0') return to.found(f);
        Finding stamped = f;
        stamped.technique = technique;
        to.found(stamped);
    }
    FindingListener& to;
    const char* technique;
};

}  // namespace

void solveStep(Board& b, Engine& e) {
    clearMarksAndColours(b);
    // The candidates as masks: the singles and the pruning keep them up to date, the other steps
    // only read them.
    CandidateMasks m(b);
    if (e.previewMode == 0) placeSingles(b, e, m);
    // The steps after the singles only mark, so the verdict on the masks holds until the pruning.
    evaluateBoard(m, e);
    StepReport report(b, e);
    auto run = [&](const Technique& t, bool alongRows) {
        if (!t.brings(e) || (t.notOnContradiction && e.contradiction != 0)) return;
        // The table's codes are string literals, so their data ends with a NUL.
        const char* code = t.reportCode ? t.reportCode(e) : t.code.data();
        if (!e.listener) {
            report.run(code, alongRows, [&] { t.step(b, e, m, alongRows); });
            return;
        }
        // A listener hears each finding under the code of the technique that made it.
        FindingStamp stamp{*e.listener, code};
        Engine stamped = e;
        stamped.listener = &stamp;
        report.run(code, alongRows, [&] { t.step(b, stamped, m, alongRows); });
    };
    // The steps along the lines: all along the columns, then all along the rows.
    for (const bool alongRows : {false, true})
        for (const Technique* t : kRunOrder)
            if (t->alongLines) run(*t, alongRows);
    for (const Technique* t : kRunOrder)
        if (!t->alongLines && !t->afterPruning) run(*t, false);
    report.run("bounds", false, [&] { pruneByRelations(b, e, m); });
    for (const Technique* t : kRunOrder)
        if (t->afterPruning) run(*t, false);
    if (e.previewMode == 0) commitMarks(b, e);
}

}  // namespace ineq
