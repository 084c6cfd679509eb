#include "check/check_puzzle.h"

#include <array>
#include <bit>
#include <cstring>
#include <utility>

#include "check/verify.h"
#include "engine/plain_settle.h"
#include "engine/techniques.h"

namespace ineq {

namespace {

// True when every cell has one candidate and these make a solution: each digit once in every line
// (five single cells of a line, each digit in it somewhere), every sign kept. With entered, every cell
// must also have its digit entered.
bool solvedBoard(const Board& b, const CandidateMasks& m, bool entered) {
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            const unsigned cell = m.cell[c][r];
            if (cell == 0 || (cell & (cell - 1)) != 0) return false;
            if (entered && b.cand[c][r][0] != lowestBit(cell)) return false;
        }
    if (hasContradiction(m)) return false;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            const Int across = c < kSize - 1 ? b.relation[c][r][kAcross] : 0;
            const Int down = r < kSize - 1 ? b.relation[c][r][kDown] : 0;
            if ((across == kSmaller && m.lo[c][r] > m.lo[c + 1][r]) || (across == kLarger && m.lo[c][r] < m.lo[c + 1][r]))
                return false;
            if ((down == kSmaller && m.lo[c][r] > m.lo[c][r + 1]) || (down == kLarger && m.lo[c][r] < m.lo[c][r + 1]))
                return false;
        }
    return true;
}

// Takes the marked candidates off the board and the masks, and clears the marks; true when any of
// them was still a candidate.
bool commitMarked(Board& b, CandidateMasks& m) {
    // Most steps mark nothing: one pass over the flat table tells.
    const Int* flat = &b.elimMark[0][0][0];
    Int any = 0;
    for (std::size_t i = 0; i < sizeof b.elimMark / sizeof(Int); ++i) any |= flat[i];
    if (any == 0) return false;
    bool changed = false;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            const unsigned gone = cellMask(b.elimMark[c][r]) & m.cell[c][r];
            std::memset(b.elimMark[c][r], 0, sizeof b.elimMark[c][r]);
            if (gone == 0) continue;
            m.cell[c][r] &= ~gone;
            clearCandidates(b.cand[c][r], gone);
            changed = true;
        }
    if (changed) m.derive();
    return changed;
}

// The techniques on the climb, in the order of their rank in the table: the cheapest first.
constexpr auto kLadder = rowsInOrder<&Technique::climbRank>();

// One technique alone on the settled board, as a run would bring it in, its marks committed at once.
// True when it removed a candidate.
bool climbStep(const Technique& t, Board& b, Engine& e, CandidateMasks& m) {
    if (!t.brings(e)) return false;
    if (t.notOnContradiction) {
        evaluateBoard(m, e);
        if (e.contradiction != 0) return false;
    }
    t.step(b, e, m, false);
    if (t.alongLines) t.step(b, e, m, true);
    return commitMarked(b, m);
}

// The ladder on a board that singles and the sign pruning have settled, m its candidates: each
// switched-on technique alone, cheapest first, and from the bottom again after any removal (and a
// new settling). It ends where every rung in turn has found nothing on one and the same board, or at
// a solution with every digit entered, when it returns true. signs are b's, as planes.
bool climbSettled(Board& b, Engine& e, CandidateMasks& m, const SignPlanes& signs) {
    bool solved = solvedBoard(b, m, true);
    for (std::size_t i = 0; i < kLadder.size() && !solved; ++i) {
        if (!climbStep(*kLadder[i], b, e, m)) continue;
        settlePlain(b, m, signs);
        solved = solvedBoard(b, m, true);
        i = std::size_t(-1);  // from the bottom again
    }
    return solved;
}

// The climb from b as it stands: no marks or colours, singles and the sign pruning settled on the
// masks, then the ladder. True when it ends at a solution.
bool climbOn(Board& b, Engine& e) {
    clearMarksAndColours(b);
    CandidateMasks m(b);
    const SignPlanes signs(b);  // the signs stay as they are through the climb
    settlePlain(b, m, signs);
    return climbSettled(b, e, m, signs);
}

// The climb to its end, then the evaluation. Returns the candidate count.
int climb(Board& b, Engine& e) {
    climbOn(b, e);
    evaluateBoard(b, e);
    return candidateCount(b);
}

// True when the climb provably ends where the whole runs end, provided it ends without a
// contradiction: when every step that the switches bring into a run is on the climb (has a climb rank
// in the table). Those are the naked pairs, the hidden pairs, the X-wings and the chain count, with or
// without the implied inequalities; a technique added to the climb needs its own case below.
//
// Why. Call a state a calm state when no cell is empty, every digit has a place in every line, and
// no step of the run (singles, the line techniques, the chain count, the sign pruning) changes it. At a calm
// state every cell with one candidate is entered with it (else the naked single would enter it), so
// its digit is gone from the cell's lines; a digit with one place in a line has that cell to itself
// (else the hidden single would take it). Each of these steps has this property: what it removes
// from a board A is also absent from every calm state P that A contains.
// - A single k at X in A: at P, X keeps k (a calm state has k somewhere in that line, and the places
//   of k only shrink), so X is a single there too, and P lacks what entering it removes.
// - The pruning removes from the larger cell the digits up to the smaller cell's lowest, and from the
//   smaller cell those from the larger cell's highest; in P these bounds are at least as tight.
// - A naked pair X, Y = {a, b}: in P both are non-empty subsets of {a, b}, not both {a} (entering
//   one would empty the other); either both are still {a, b}, and the pair removes the same, or one
//   is a single whose entry, and then the other's, takes a and b from the line.
// - A hidden pair a, b in X, Y: in P both digits keep places in {X, Y}; either both keep both, and the
//   pair removes the same, or one digit has one place, a single, which leaves the other digit one place.
// - An X-wing of k in lines L1, L2 across lines M1, M2: in P k keeps places in L1 and L2 within M1 and
//   M2; either the X-wing is still there, or a single of k in L1 (or L2) leaves k the other place in the
//   other line, and the two entries take k from M1 and M2.
// - The chain count takes 1..n from an open cell X that n cells of its line must be below (the runs
//   of signs towards X and, with the implied inequalities, the cells whose highest candidate is at
//   most X's lowest), and 5 down to 6 - n where they must be above. In P the same cells qualify (the
//   signs stay, the ranges only narrow). If X is open in P, the count there removes as much. If X is
//   entered with j, those n cells are below j in P too (along the signs by the pruning, the others
//   by their ranges, j itself gone from X's lines); n >= j cannot be calm: for j = 1 they are
//   empty, for j = 2 two cells hold only 1, for j = 3 the three leave digits 4 and 5 at most one
//   place, for j = 4 the four leave 5 none. The same holds above X.
// Both the climb and the runs go from the same set-up through removals each made by such a step on a
// board containing all later ones, and each ends at a state that no step changes. Let C be the climb's
// end and R the runs' end. If C is calm, by induction over the runs' removals none of them touches C,
// so C is within R; then R has no empty cell and no lost digit either, R is calm, and by induction
// over the climb's removals R is within C. So C = R: the same candidates, and since at a calm state the
// entered cells are exactly those with one candidate, the same entered digits.
}  // namespace

bool climbFrom(Board& b, Engine& e) { return climbOn(b, e); }

bool climbIsExact(const Switches& e) {
    for (const Technique& t : kTechniques)
        if (t.step && t.climbRank == 0 && t.brings(e)) return false;
    return true;
}

namespace {

// True when singles and the sign pruning alone bring b's candidates to a solution, which is then
// written to b with every digit entered. Like the climb's end (see climbIsExact), that is where the
// whole runs from b end too: no sound step removes a digit of a solution, so the runs' end keeps all
// of it and is a state no step changes, without an empty cell or a lost digit; and what singles and
// the pruning remove from a board is absent from every such state within it.
bool settlesToSolution(Board& b) {
    DigitPlanes p = DigitPlanes::of(CandidateMasks(b));
    if (!p.settle(SignPlanes(b)) || p.open() != 0) return false;
    p.writeCandidates(b);
    return true;
}

// True when the climb from b, as set up from its givens, brings it to a solution, which is then
// written to b with every digit entered. Singles and the pruning are tried first, on digit planes
// read off the givens (their settled end is the same as from b's set-up, which has only the givens'
// digits struck from their lines besides, as the singles strike them) and without a copy of the
// board; the techniques cost more than they save on a board that those leave with more than 80
// candidates (measured on the generator's boards and directed generation), so there the climb
// stops after them. Otherwise the climb goes on from that settled end on a copy: its own settling
// ends where it is.
bool climbsToSolution(Board& b, Engine& e) {
    DigitPlanes p;
    if (!p.setUp(b) || !p.settle(SignPlanes(b))) return false;
    if (p.open() == 0) {
        p.writeCandidates(b);
        return true;
    }
    int left = 0;
    for (int k = 1; k <= 5; ++k) left += std::popcount(p.has[k]);
    if (left > 80) return false;
    Board ahead = b;
    p.writeCandidates(ahead);
    if (!climbOn(ahead, e)) return false;
    std::memcpy(b.cand, ahead.cand, sizeof b.cand);
    return true;
}

// Whole apply runs until one removes nothing, as checkPuzzleByRuns makes them, except that where a
// look ahead finishes the board, the runs left are not made: the solution they end at is written at
// once. The look ahead is the climb (singles, the sign pruning and the switched-on techniques of the
// ladder) from the set-up, and singles and the pruning alone after each run that leaves 100
// candidates or fewer (above that they seldom finish: measured on open boards and directed
// generation). The same argument as in settlesToSolution holds for the climb's steps, which the
// runs have too.
int runsFromSetUp(Board& b, Engine& e);

int runToEnd(Board& b, Engine& e) {
    if (climbsToSolution(b, e)) {
        evaluateBoard(b, e);
        return 25;
    }
    return runsFromSetUp(b, e);
}

// The whole runs of runToEnd, from the set-up, after its look ahead.
int runsFromSetUp(Board& b, Engine& e) {
    int total = 125;
    for (;;) {
        const int previous = total;
        solveStep(b, e);
        total = candidateCount(b);
        if (total == previous) break;
        if (total <= 100 && settlesToSolution(b)) {
            total = 25;
            break;
        }
    }
    evaluateBoard(b, e);
    return total;
}

}  // namespace

namespace {

// With the contradiction by trial switched on, true when the puzzle has exactly one solution, which
// is then written to b with every digit entered: the whole runs end there. Why. No sound step
// removes a digit of the solution, so every board of the runs keeps it, and at their end a run
// changes nothing. There the trial settles the board without a contradiction (the solution is in
// it) and tries the candidates of its open cells depth by depth, up to as many levels as the board
// has open cells; that deep a trial decides exactly whether the board with the candidate holds a
// solution, and it stops early only where every candidate left is known to be in one (see
// refuteShallowest in engine/contradiction_trial.cpp). A candidate of an open cell that is not the solution's would so be refuted
// and taken, a change: the end has no open cell, so it is the solution, and the singles of the
// last run have entered every digit.
bool endsAtTheOneSolution(Board& b, const Engine& e) {
    if (!technique(TechniqueId::TR).brings(e)) return false;
    Int solution[kSize][kSize];
    if (verifyPuzzle(b, 2, solution) != 1) return false;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            b.cand[c][r][0] = solution[c][r];
            for (int k = 1; k <= 5; ++k) b.cand[c][r][k] = Int(k == solution[c][r]);
        }
    return true;
}

}  // namespace

int checkPuzzle(Board& b, Engine& e) {
    setUpFromGivens(b);
    if (endsAtTheOneSolution(b, e)) {
        e.previewMode = 0;
        evaluateBoard(b, e);
        return 25;
    }
    e.previewMode = 0;
    // The steps of the check are not the solver's, so nobody is told of them.
    EngineObserver* const observer = std::exchange(e.observer, nullptr);
    int total = 0;
    bool done = false;
    if (climbIsExact(e)) {
        total = climb(b, e);
        done = e.contradiction == 0;
        if (!done) setUpFromGivens(b);  // a contradiction may be reached with other leftovers: the runs tell
    }
    if (!done) total = runToEnd(b, e);
    e.observer = observer;
    return total;
}

bool climbWithin(const Switches& s, const Switches& p) {
    if (s.useII != p.useII) return false;
    for (const Technique* t : kLadder)
        if (t->brings(s) && !t->brings(p)) return false;
    return true;
}

int checkPuzzleByRuns(Board& b, Engine& e) {
    setUpFromGivens(b);
    e.previewMode = 0;
    int total = 125;
    int previous;
    do {
        previous = total;
        solveStep(b, e);
        total = candidateCount(b);
    } while (total != previous);
    evaluateBoard(b, e);
    return total;
}

const char* statusName(CheckStatus s) {
    switch (s) {
        case CheckStatus::Solved: return "solved";
        case CheckStatus::Open: return "open";
        case CheckStatus::Contradiction: return "contradiction";
    }
    return "";
}

CheckStatus checkStatus(const RunReport& e) {
    if (e.contradiction == 1) return CheckStatus::Contradiction;
    return e.isSolved == 1 ? CheckStatus::Solved : CheckStatus::Open;
}

PlainCheck::PlainCheck(Board& b) { fromScratch(b); }

CheckStatus PlainCheck::fromScratch(Board& b) {
    planes_ = DigitPlanes{};
    signs_ = SignPlanes(b);
    return settleFrom(b, planes_.setUp(b), true);
}

CheckStatus PlainCheck::settleFrom(Board& b, bool ready, bool write) {
    std::memcpy(givens_, b.givens, sizeof givens_);
    std::memcpy(relation_, b.relation, sizeof relation_);
    const bool settled = ready && planes_.settle(signs_);
    status_ = !settled ? CheckStatus::Contradiction : planes_.open() == 0 ? CheckStatus::Solved : CheckStatus::Open;
    if (write || status_ == CheckStatus::Solved) planes_.writeCandidates(b);
    return status_;
}

// Why this ends where checkPuzzle with no technique ends. Let S be the set-up of all the clues and
// R the end checkPuzzle reaches from it; let I be the end reached here from P, the settled state of
// the earlier clues, with each new given entered (each is a candidate of P, otherwise this sets up
// afresh; where P has it as the cell's one candidate already, entering it changes nothing). Every
// calm state within S (see climbIsExact) is a calm state of the earlier clues too (fewer signs
// prune less), so it lies within P, and within the entered given, so within the start here; the
// start lies within S. Both ways remove only what the calm states within their start lack. If R is
// calm it lies within the start here, so within I by induction; I is then calm and within S, so
// within R by induction: I = R. If R is not calm, I is not either (else I would lie within R), so
// both are contradictions.
CheckStatus PlainCheck::settleClues(Board& b) {
    if (!addClues(b)) return status_;
    return settleFrom(b, true, true);
}

CheckStatus PlainCheck::settle(Board& b, bool write) { return settleFrom(b, true, write); }

bool PlainCheck::addClues(Board& b) {
    if (status_ == CheckStatus::Contradiction) return fromScratch(b), false;
    // A clue taken away or changed sets up afresh; a new sign joins the masks, a new given is
    // entered (settled cells with one candidate are those entered).
    for (int c = 0; c < kSize; ++c) {
        // Most columns keep their clues: those are passed over whole.
        if (std::memcmp(b.relation[c], relation_[c], sizeof relation_[c]) == 0 &&
            std::memcmp(b.givens[c], givens_[c], sizeof givens_[c]) == 0)
            continue;
        for (int r = 0; r < kSize; ++r) {
            for (int dir = 0; dir < 2; ++dir) {
                const Int sign = b.relation[c][r][dir];
                if (sign == relation_[c][r][dir]) continue;
                if (relation_[c][r][dir] != 0) return fromScratch(b), false;
                signs_.add(c, r, dir, sign);
                relation_[c][r][dir] = sign;
            }
            const Int given = b.givens[c][r];
            if (given == givens_[c][r]) continue;
            if (givens_[c][r] != 0 || !planes_.enterGiven(planeBit(c, r), given)) return fromScratch(b), false;
            givens_[c][r] = given;
        }
    }
    return true;
}

bool fewGivensNoSigns(const Board& b, const SignPlanes& signs) {
    if ((signs.acrossSmall | signs.acrossLarge | signs.downSmall | signs.downLarge) != 0) return false;
    int givens = 0;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) givens += b.givens[c][r] != 0;
    return givens <= 4;
}

// Why the verdict is checkPuzzle's. Every technique is sound: it removes no digit of a solution (the
// soundness tests hold each to that). Let P be the plain end (the singles and the sign pruning) and R
// the end of the whole runs, which checkPuzzle reaches. If P is solved, so is R (see
// settlesToSolution). If P is a contradiction, so is R: were R calm (see climbIsExact), it would lie
// within P, since the singles and the pruning remove only what calm states lack, and so have an
// empty cell or a digit without a place. Otherwise P is open; R keeps every solution.
// - Two solutions within P are the puzzle's two: R keeps both, so it has an open cell and no
//   contradiction, the verdict open.
// - Where every candidate of P is in some solution, R keeps them all, so R holds P; and R lies within
//   P: it is a calm state (see climbIsExact), being no contradiction, and the singles and the pruning
//   remove only what calm states lack. So R = P, the same candidates, and the same entered digits
//   (at a calm state those of the single cells, as P is written).
//   That needs no search on a board without signs that has at most four givens: with a candidate of
//   P added it is a partial Latin square of at most five digits, no two alike in a line. One of four
//   digits or fewer can always be completed (Evans' conjecture, proved by Smetaniuk and by Andersen
//   and Hilton); for five, the tests go through every such board (GrowingCheck, FourGivensWithoutSigns).
// Otherwise checkPuzzle decides.
// The two solutions are looked for first among those found for the earlier clues that keep the new
// ones: a Latin square within the settled candidates of the earlier clues, with the new givens
// entered, that keeps every sign is a solution. Where two are found so, the plain steps wait for a
// later clue; otherwise the counter looks for them, and fills the pool again.
CheckStatus GrowingCheck::check(Board& b, Engine& e, bool candidates) {
    if (candidates) {
        pooled_ = 0;
        const CheckStatus status = plain_.settleClues(b);
        if (status != CheckStatus::Open) return status;
        if (fewGivensNoSigns(b, plain_.signs()) || everyCandidateInASolution(plain_.planes(), plain_.signs()))
            return status;
    } else {
        const CheckStatus status = poolOrPlain(b);
        if (status != CheckStatus::Open || pooled_ >= 2) return status;
        if (pooled_ == 0 && climbContradicts(b, e)) return CheckStatus::Contradiction;
    }
    checkPuzzle(b, e);
    return checkStatus(e);
}

// Why a contradiction on the climb is the check's verdict. Let R be the end of the whole runs that
// checkPuzzle reaches. Were R no contradiction, it would be a calm state (see climbIsExact), and each
// step of the climb (singles, the sign pruning, the switched-on rungs of the ladder) removes from a
// board only what every calm state within it lacks; the climb starts at the plain end, within which R
// lies, so by induction R lies within the climb's end. That end has an empty cell or a digit without
// a place in some line, and so would R. The climb is tried only where the counter found no solution:
// where there is one, every sound step keeps it and the climb cannot end at a contradiction.
bool GrowingCheck::climbContradicts(const Board& b, Engine& e) const {
    Board ahead = b;
    plain_.planes().writeCandidates(ahead);
    e.previewMode = 0;
    EngineObserver* const observer = std::exchange(e.observer, nullptr);
    climbOn(ahead, e);
    e.observer = observer;
    return hasContradiction(ahead);
}

bool GrowingCheck::twoSolutions(Board& b) { return poolOrPlain(b) == CheckStatus::Open && pooled_ >= 2; }

CheckStatus GrowingCheck::poolOrPlain(Board& b) {
    const bool added = plain_.addClues(b);
    int kept = 0;
    for (int i = 0; i < pooled_; ++i)
        if (keepsClues(pool_[i], plain_.planes(), plain_.signs()) && kept++ != i)
            std::memcpy(pool_[kept - 1], pool_[i], sizeof pool_[i]);
    pooled_ = kept;
    if (added && kept >= 2) return CheckStatus::Open;
    const CheckStatus status = added ? plain_.settle(b, false) : plain_.status();
    if (status == CheckStatus::Open && kept < 2) pooled_ = countWithin(plain_.planes(), plain_.signs(), kPool, pool_);
    return status;
}

CheckStatus boardStatus(const Board& b) {
    RunReport verdict;
    evaluateBoard(b, verdict);
    // The check's bound pruning would empty a cell of a broken sign, and an entered digit repeated
    // in a line has no place; the board is read as the check reads it.
    if (breaksARule(b)) return CheckStatus::Contradiction;
    return checkStatus(verdict);
}

}  // namespace ineq
