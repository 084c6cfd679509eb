#include "check/explain.h"

#include <cstring>

#include "engine/techniques.h"

namespace ineq {

namespace {

// Keeps the first finding that changes the board: a single, or a removal of a candidate still
// there in a cell without an entered digit.
class FirstChange final : public FindingListener {
public:
    explicit FirstChange(const Board& b) : b_(b) {}

    void found(const Finding& f) override {
        if (step_) return;
        ExplainedStep s;
        bool changes = f.enterDigit != 0;
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r) {
                if (b_.cand[c][r][0] != 0) continue;
                s.removes[c][r] = f.removes[c][r] & cellMask(b_.cand[c][r]);
                changes = changes || s.removes[c][r] != 0;
            }
        if (!changes) return;
        s.technique = f.technique;
        s.pattern.assign(f.pattern, f.pattern + f.patternCount);
        s.enterCol = f.enterCol;
        s.enterRow = f.enterRow;
        s.enterDigit = f.enterDigit;
        s.text = f.words;
        std::string removals;
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r)
                if (s.removes[c][r] != 0) {
                    if (!removals.empty()) removals.append(", ");
                    removals.append(digitsText(s.removes[c][r])).append(" from ").append(cellName(c, r));
                }
        if (!removals.empty()) s.text.append(": removes ").append(removals);
        step_ = std::move(s);
    }

    std::optional<ExplainedStep>& step() { return step_; }

private:
    const Board& b_;
    std::optional<ExplainedStep> step_;
};

}  // namespace

std::string digitsText(unsigned digits) {
    std::string out;
    for (int k = 1; k <= 5; ++k)
        if (digits >> k & 1u) {
            if (!out.empty()) out.push_back(',');
            out.push_back(char('0' + k));
        }
    return out;
}

std::optional<ExplainedStep> nextExplainedStep(const Board& b, const Switches& switches) {
    if (boardStatus(b) == CheckStatus::Contradiction) return std::nullopt;
    const CandidateMasks m(b);
    FirstChange first(b);
    describeSingles(b, m, first);
    if (!first.step()) describeBounds(b, m, first);
    for (const Technique* t : kCostOrder) {
        if (first.step()) break;
        if (!t->brings(switches)) continue;
        // A preview run of the one technique on a copy, its findings told one by one.
        Board copy = b;
        clearMarksAndColours(copy);
        Engine e(switches);
        e.previewMode = 1;
        e.listener = &first;
        for (const bool alongRows : {false, true}) {
            if (alongRows && !t->alongLines) break;
            t->step(copy, e, m, alongRows);
        }
        // Under the code of the technique, unless the finding named a finer one (as "cc,ii").
        if (first.step() && first.step()->technique.empty())
            first.step()->technique = t->reportCode ? t->reportCode(switches) : std::string(t->code);
    }
    return std::move(first.step());
}

void applyExplainedStep(Board& b, const ExplainedStep& step) {
    if (step.enterDigit != 0) placeDigit(b, step.enterCol, step.enterRow, step.enterDigit);
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) clearCandidates(b.cand[c][r], step.removes[c][r]);
}

namespace {

// Where the path is stuck but the whole runs from the start went further (the colour test can find
// on a board with more candidates what it no longer finds on one with fewer): the first finding of
// those runs, on the board it was found on, that removes a candidate still on this board. It is as
// sound here, since this board keeps every solution that board kept.
std::optional<ExplainedStep> stepFromTheRuns(const Board& start, const Board& now, const Switches& switches) {
    if (boardStatus(now) != CheckStatus::Open) return std::nullopt;
    FirstChange first(now);
    Board run = start;
    for (int n = 1; !first.step(); ++n) {
        Engine e(switches);
        e.listener = &first;
        const Board before = run;
        solveStep(run, e);
        if (std::memcmp(before.cand, run.cand, sizeof run.cand) == 0 || hasContradiction(run)) break;
        if (first.step()) first.step()->text = "found by whole run " + std::to_string(n) + " from the start: " + first.step()->text;
    }
    return std::move(first.step());
}

}  // namespace

ExplainedPath explainPath(const Board& start, const Switches& switches) {
    ExplainedPath path;
    path.end = start;
    // Each step enters a digit or removes a candidate, so the path ends.
    for (;;) {
        auto step = nextExplainedStep(path.end, switches);
        if (!step) step = stepFromTheRuns(start, path.end, switches);
        if (!step) break;
        applyExplainedStep(path.end, *step);
        path.steps.push_back(std::move(*step));
    }
    path.status = boardStatus(path.end);
    return path;
}

}  // namespace ineq
