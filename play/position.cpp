/*
 * Judges a position by two measures: the rules alone, read from the digits and signs on the board,
 * and the puzzle's solution where there is exactly one. solvePuzzle is run once and its result
 * passed to checkPosition, wrongEntries and wrongEntryText, which use the solution grid only when
 * the count is One; the latter two otherwise fall back on broken rules. The functions keep no
 * state between calls.
 */
#include "play/position.h"

#include "check/verify.h"
#include "engine/engine.h"
#include "engine/masks.h"
#include "model/game_id.h"

namespace ineq {

namespace {

// True when the digits a and b (both set) keep the sign code between them, a the cell the code is of.
bool keepsSign(Int code, int a, int b) { return code == kSmaller ? a < b : a > b; }

// The sign code of relation[c][r][dir] where it relates two cells of the board, else 0.
Int innerSign(const Board& puzzle, int c, int r, int dir) {
    // The last column has no cell to its right and the last row none below; returning 0 here keeps
    // ruleBreaks from reading a cell outside the grid.
    if ((dir == kAcross && c == kSize - 1) || (dir == kDown && r == kSize - 1)) return 0;
    const Int code = puzzle.relation[c][r][dir];
    return code == kSmaller || code == kLarger ? code : 0;
}

}  // namespace

RuleBreaks ruleBreaks(const Board& puzzle, const Position& p) {
    RuleBreaks out;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            const int d = digitAt(puzzle, p, c, r);
            if (d == 0) continue;
            // Only the cell at hand is marked; the other cell of the pair gets its mark when the
            // outer loops reach it.
            for (int i = 0; i < kSize; ++i)
                if ((i != r && digitAt(puzzle, p, c, i) == d) || (i != c && digitAt(puzzle, p, i, r) == d))
                    out.repeats[c][r] = out.cells[c][r] = out.any = true;
            // Looking only across and down meets a sign once, from its left or upper cell, so both
            // of its cells must be marked in this pass.
            for (int dir : {kAcross, kDown}) {
                const Int code = innerSign(puzzle, c, r, dir);
                const int nc = c + (dir == kAcross), nr = r + (dir == kDown);
                if (code == 0) continue;
                const int e = digitAt(puzzle, p, nc, nr);
                if (e == 0 || keepsSign(code, d, e)) continue;
                out.signs[c][r][dir] = out.cells[c][r] = out.cells[nc][nr] = out.any = true;
            }
        }
    return out;
}

bool solved(const Board& puzzle, const Position& p) {
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            if (digitAt(puzzle, p, c, r) == 0) return false;
    return !ruleBreaks(puzzle, p).any;
}

void marksFromRules(const Board& puzzle, const Position& p, unsigned (&marks)[5][5]) {
    Board b;
    // The 50 codes are 5 columns by 5 rows by 2 directions. Only the signs are copied to b; the
    // digits, given or entered, go into the masks through place below.
    std::copy(&puzzle.relation[0][0][0], &puzzle.relation[0][0][0] + 50, &b.relation[0][0][0]);
    resetCandidates(b);
    CandidateMasks m(b);
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            if (const int d = digitAt(puzzle, p, c, r); d >= 1 && d <= 5) m.place(c, r, d);
    m.derive();
    // The call does the work and its result says whether to go on: a bound tightened in one pass
    // can tighten the next sign's in another.
    while (pruneMasks(b, m)) {
    }
    // Cells that hold a digit get 0, as fitsPuzzle demands of a position's marks.
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) marks[c][r] = digitAt(puzzle, p, c, r) != 0 ? 0 : m.cell[c][r];
}

const char* solutionCountName(SolutionCount n) {
    switch (n) {
        case SolutionCount::None: return "no solution";
        case SolutionCount::One: return "one solution";
        case SolutionCount::Several: return "several solutions";
    }
    return "";
}

PuzzleSolution solvePuzzle(const Board& puzzle) {
    PuzzleSolution out;
    // Counting to two is enough to tell one solution from several.
    const int n = verifyPuzzle(puzzle, 2, out.solution);
    out.count = n == 0 ? SolutionCount::None : n == 1 ? SolutionCount::One : SolutionCount::Several;
    // With several solutions the grid could hold just one of them, so it is reset to zeros and the
    // count alone is kept.
    if (n != 1) out = PuzzleSolution{out.count, {}};
    return out;
}

PositionCheck checkPosition(const Board& puzzle, const PuzzleSolution& solution, const Position& p) {
    PositionCheck out;
    out.count = solution.count;
    if (solution.count != SolutionCount::One) return out;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            const int truth = solution.solution[c][r];
            if (p.entered[c][r] != 0 && p.entered[c][r] != truth) {
                out.wrongEntries[c][r] = true;
                ++out.wrongCount;
            }
            // A cell that shows no marks has lost nothing. With marks 1, 2 and 4 the bits make 22;
            // for a true digit 3, 22 >> 3 is 2, whose lowest bit is 0, so the mark is lost.
            if (digitAt(puzzle, p, c, r) == 0 && p.marks[c][r] != 0 && (p.marks[c][r] >> truth & 1u) == 0) {
                out.lostMarks[c][r] = true;
                ++out.lostCount;
            }
        }
    return out;
}

int wrongEntries(const Board& puzzle, const PuzzleSolution& solution, const Position& p, bool (&wrong)[5][5]) {
    // Rule breaks are worked out only where there is no single solution to compare with.
    const RuleBreaks breaks = solution.count == SolutionCount::One ? RuleBreaks{} : ruleBreaks(puzzle, p);
    int count = 0;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            const int d = p.entered[c][r];
            // An entry that clashes with a given is called wrong, but the given is not: its
            // entered value is 0.
            wrong[c][r] = d != 0 && (solution.count == SolutionCount::One ? d != solution.solution[c][r] : breaks.cells[c][r]);
            count += wrong[c][r];
        }
    return count;
}

std::string wrongEntryText(const Board& puzzle, const PuzzleSolution& solution, const Position& p, int c, int r) {
    const int d = p.entered[c][r];
    const std::string cell = cellName(c, r);
    if (solution.count == SolutionCount::One) return cell + " is not " + std::to_string(d);
    std::string why = cell + " = " + std::to_string(d) + " breaks a rule: ";
    // A repeat first, in cell order; then the signs around the cell, right, down, left, up.
    for (int i = 0; i < kSize; ++i) {
        // At each i the cell in the same column is tried before the one in the same row, and the
        // first match ends the search.
        if (i != r && digitAt(puzzle, p, c, i) == d) return why + cellName(c, i) + " holds " + std::to_string(d) + " too";
        if (i != c && digitAt(puzzle, p, i, r) == d) return why + cellName(i, r) + " holds " + std::to_string(d) + " too";
    }
    for (int dir = 0; dir < 4; ++dir) {
        const Int code = signTowards(puzzle, c, r, dir);
        const int nc = c + kDirections[dir].dc, nr = r + kDirections[dir].dr;
        // This test comes before digitAt, so a direction without a sign is passed over before its
        // neighbour is read.
        if (code == 0) continue;
        const int e = digitAt(puzzle, p, nc, nr);
        if (e == 0 || keepsSign(code, d, e)) continue;
        return why + cell + (code == kSmaller ? " < " : " > ") + cellName(nc, nr) + " and " + cellName(nc, nr) +
               " = " + std::to_string(e);
    }
    return cell + " = " + std::to_string(d) + " leaves the puzzle no solution";
}

bool fitsPuzzle(const Board& puzzle, const Position& p) {
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            const Int d = p.entered[c][r];
            if (d < 0 || d > 5 || (d != 0 && puzzle.givens[c][r] != 0)) return false;
            // Bits 1 to 5 add up to 62, so a mask holding bit 0 or bit 6 is refused. The second
            // half uses digitAt, which covers givens and entries alike.
            if ((p.marks[c][r] & ~kAllDigits) != 0 || (p.marks[c][r] != 0 && digitAt(puzzle, p, c, r) != 0)) return false;
        }
    return true;
}

}  // namespace ineq
