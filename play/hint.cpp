#include "play/hint.h"

#include <optional>

namespace ineq {

namespace {

// The digits a cell shows the player: its marks, or all five where it has none.
unsigned shownDigits(const Position& p, int c, int r) { return p.marks[c][r] != 0 ? p.marks[c][r] : kAllDigits; }

// True when the step enters a digit the player has not entered, or removes a digit their marks show.
bool tellsSomethingNew(const ExplainedStep& step, const Position& p) {
    if (step.enterDigit != 0 && p.entered[step.enterCol][step.enterRow] != step.enterDigit) return true;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            if ((step.removes[c][r] & shownDigits(p, c, r)) != 0) return true;
    return false;
}

const char* noStepText(CheckStatus status) {
    switch (status) {
        case CheckStatus::Solved: return "solved: no step left";
        case CheckStatus::Open: return "no step left: the logic finds nothing more here";
        case CheckStatus::Contradiction: return "no step left: the board has a contradiction";
    }
    return "";
}

void fillStep(Hint& h, const Board& b, ExplainedStep step, const Position& p) {
    h.kind = HintKind::Step;
    h.text = step.text;
    Board after = b;
    applyExplainedStep(after, step);
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            h.seen[c][r] = step.removes[c][r] & shownDigits(p, c, r);
            h.remaining[c][r] = cellMask(after.cand[c][r]);
        }
    h.step = std::move(step);
    h.board = b;
    h.status = boardStatus(b);
}

}  // namespace

Board positionBoard(const Board& puzzle, const Position& p) {
    Board b = puzzle;
    clearMarksAndColours(b);
    setUpFromGivens(b);
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            if (p.entered[c][r] != 0) placeDigit(b, c, r, p.entered[c][r]);
    return b;
}

Hint hintFor(const Board& puzzle, const PuzzleSolution& solution, const Position& p, const Switches& switches) {
    Hint h;
    h.from = p;
    h.wrongCount = wrongEntries(puzzle, solution, p, h.wrong);
    const Board start = positionBoard(puzzle, p);
    if (h.wrongCount != 0) {
        for (int c = 0; c < kSize && h.kind == HintKind::None; ++c)
            for (int r = 0; r < kSize && h.kind == HintKind::None; ++r)
                if (h.wrong[c][r]) {
                    h.kind = HintKind::WrongEntry;
                    h.col = c;
                    h.row = r;
                    h.digit = p.entered[c][r];
                    h.text = wrongEntryText(puzzle, solution, p, c, r);
                }
        h.board = start;
        h.status = boardStatus(start);
        return h;
    }
    // The path step by step, as explainPath walks it; where the cheap steps find nothing on a board
    // still open, explainPath's fallback may go on, so the rest is taken from the whole path.
    Board b = start;
    std::optional<ExplainedPath> whole;
    for (std::size_t i = 0;; ++i) {
        std::optional<ExplainedStep> step;
        if (!whole) {
            step = nextExplainedStep(b, switches);
            if (!step && boardStatus(b) == CheckStatus::Open) whole = explainPath(start, switches);
        }
        if (whole && i < whole->steps.size()) step = whole->steps[i];
        if (!step) break;
        if (tellsSomethingNew(*step, p)) {
            fillStep(h, b, std::move(*step), p);
            return h;
        }
        applyExplainedStep(b, *step);
    }
    h.board = b;
    h.status = boardStatus(b);
    h.text = noStepText(h.status);
    return h;
}

Position appliedHint(const Position& p, const Hint& hint) {
    Position q = p;
    if (hint.kind == HintKind::WrongEntry) q.entered[hint.col][hint.row] = 0;
    if (hint.kind != HintKind::Step) return q;
    const ExplainedStep& step = hint.step;
    if (step.enterDigit != 0) {
        q.entered[step.enterCol][step.enterRow] = Int(step.enterDigit);
        q.marks[step.enterCol][step.enterRow] = 0;
    }
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            if (step.removes[c][r] == 0 || q.entered[c][r] != 0) continue;
            // Marks that lacked the cell's digits altogether would be left empty, which shows all five.
            q.marks[c][r] &= ~step.removes[c][r];
            if (q.marks[c][r] == 0) q.marks[c][r] = hint.remaining[c][r];
        }
    return q;
}

}  // namespace ineq
