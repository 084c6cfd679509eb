// The rating: the techniques a puzzle needs, found as the generator's rating loop finds them.
#include <array>
#include <cstring>

#include "check/check_puzzle.h"
#include "check/rating_runs.h"
#include "check/verify.h"
#include "engine/techniques.h"
#include "generate/generate.h"

namespace ineq {

namespace {

constexpr auto kLadder = rowsInOrder<&Technique::climbRank>();

// True when every rung of the climb that e brings in beyond those of before finds nothing on b,
// where the climb with before's switches ended open: the climb with e's from b then ends there at
// once, as before's rungs found nothing on it either and read the same switches (climbWithin).
bool newRungsIdle(Board& b, Engine& e, const Switches& before) {
    CandidateMasks m(b);
    evaluateBoard(m, e);
    for (const Technique* t : kLadder) {
        if (!t->brings(e) || t->brings(before) || (t->notOnContradiction && e.contradiction != 0)) continue;
        t->step(b, e, m, false);
        if (t->alongLines) t->step(b, e, m, true);
        bool found = false;
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r) {
                found = found || (cellMask(b.elimMark[c][r]) & m.cell[c][r]) != 0;
                std::memset(b.elimMark[c][r], 0, sizeof b.elimMark[c][r]);
            }
        if (found) return false;
    }
    return true;
}

// The verdicts of the checks of one rating of a puzzle with exactly one solution, each that
// checkPuzzle would give, some by a cheaper way. With the contradiction by trial brought in, the
// check ends at the one solution (see endsAtTheOneSolution in check/check_puzzle.cpp): solved,
// with no check made. The checks that climb (climbIsExact) are kept with their ends, and so are
// the look aheads of the others, which are such climbs too; those others are then made as traced
// runs, and the last one and the last solved one are kept, so that the check with a technique more
// on the way up, or fewer on the way down, is read off their runs where it can be
// (TracedRuns::withOne, withoutOne).
class RatingChecks {
public:
    explicit RatingChecks(Board& b) : b_(b), work_(b) {}
    bool solved(Engine& e) {
        if (technique(TechniqueId::TR).brings(e)) return kept(-1);
        if (climbIsExact(e)) return climbSolves(e) && kept(-1);
        // The look ahead of checkPuzzle: the climb with e's rungs, which is the check of rungs.
        // Where it ends at the solution, so do the whole runs (see runToEnd in
        // check/check_puzzle.cpp); else the runs from the set-up tell, with or without it.
        Engine rungs = e;
        for (const Technique& t : kTechniques)
            if (t.climbRank == 0 && t.flag != &Switches::useII) rungs.*t.flag = 0;
        if (climbSolves(rungs)) return kept(-1);
        const int trial = freeRuns();
        const Technique* added = last_ < 0 ? nullptr : onlyAdded(runs_[last_].switches(), e);
        const CheckStatus status = added && runs_[last_].canAdd(*added) ? runs_[trial].withOne(b_, runs_[last_], *added)
                                                                        : runs_[trial].check(b_, e);
        last_ = trial;
        return status == CheckStatus::Solved && kept(trial);
    }
    // The check with e's switches, those of the last solved check with t off.
    bool solvedWithout(Engine& e, const Technique& t) {
        if (solved_ < 0 || !runs_[solved_].canDrop(t)) return solved(e);
        const int trial = freeRuns();
        last_ = trial;
        return runs_[trial].withoutOne(b_, runs_[solved_], t) == CheckStatus::Solved && kept(trial);
    }

private:
    // The technique that e has on beside the switches s, where that is all they differ in.
    static const Technique* onlyAdded(const Switches& s, const Switches& e) {
        const Technique* added = nullptr;
        for (const Technique& t : kTechniques) {
            if (s.*t.flag == e.*t.flag) continue;
            if (added || s.*t.flag == 1) return nullptr;
            added = &t;
        }
        return added;
    }
    // Runs held neither as the last solved check's nor as the last check's.
    int freeRuns() const {
        for (int i = 0;; ++i)
            if (i != solved_ && i != last_) return i;
    }
    // The verdict of a check that climbs. Let p and s be the switches of two such checks with
    // climbWithin(s, p): s's steps are some of p's and read the same switches. Let R be the end of
    // p's check; it holds the solution, so it is a calm state (see climbIsExact in
    // check/check_puzzle.cpp) of p's steps, and so of s's, which remove only what every calm state
    // within a board lacks: by induction R lies within every board of s's climb, and within its
    // end. So where p's check leaves the puzzle open, so does s's; where s's solves it, so does
    // p's. And p's climb may start from the end of s's instead of the set-up: that end holds R,
    // and lies within the set-up, so p's climb from there ends at R (the argument of climbIsExact
    // once more). Where the rungs of p beyond s's find nothing on s's open end, that end is p's.
    bool climbSolves(Engine& e) {
        const Climb* from = nullptr;
        for (int i = 0; i < climbCount_; ++i) {
            const Climb& c = climbs_[i];
            if (c.solved ? climbWithin(c.switches, e) : climbWithin(e, c.switches)) return c.solved;
            if (!c.solved && climbWithin(c.switches, e) && (!from || climbWithin(from->switches, c.switches))) from = &c;
        }
        if (from) std::memcpy(work_.cand, from->cand, sizeof work_.cand);
        else setUpFromGivens(work_);
        // Above the climb without rungs the new rungs seldom all find nothing (measured on the
        // peer's puzzles): there the climb is made at once.
        const bool solved = (!from || !anyOn(from->switches) || !newRungsIdle(work_, e, from->switches)) && climbFrom(work_, e);
        if (climbCount_ < int(climbs_.size())) {
            Climb& c = climbs_[climbCount_++];
            c.switches = e;
            c.solved = solved;
            std::memcpy(c.cand, work_.cand, sizeof c.cand);
        }
        return solved;
    }
    // Keeps the runs of a solved check, -1 for none: true.
    bool kept(int runs) {
        solved_ = runs;
        return true;
    }
    struct Climb {
        Switches switches;
        bool solved;
        Int cand[5][5][6];  // where it ended
    };
    Board& b_;
    Board work_;                                            // the climbs' board
    std::array<Climb, 2 * kRatingOrder.size() + 2> climbs_;  // more than a rating makes
    int climbCount_ = 0;
    TracedRuns runs_[3];
    int solved_ = -1;  // the runs of the last solved check, where they were traced
    int last_ = -1;    // the runs of the last check made as runs
};

}  // namespace

bool ratePuzzle(Board& b, Switches& rating) {
    Engine e;
    const auto& order = kRatingOrder;
    // A board without exactly one solution is solved by no set: none has a solution to end at, and
    // where there are two, every technique keeps both (each is sound). The climb up would end with
    // every technique on, unsolved, and the way down would put each one back.
    if (verifyPuzzle(b, 2) != 1) {
        for (const Technique* t : order) e.*t->flag = 1;
        rating = e;
        return false;
    }
    RatingChecks checks(b);
    for (const Technique* t : order) e.*t->flag = 0;
    int level = 0;
    // After the check without techniques, the longest start of the order whose check climbs:
    // where it leaves the puzzle open, so do the checks of the shorter starts (see climbSolves).
    Engine top;
    for (const Technique* t : order) {
        Engine longer = top;
        longer.*t->flag = 1;
        if (!climbIsExact(longer)) break;
        top = longer;
    }
    bool solved = false;
    do {
        for (int i = 0; i < level; ++i) e.*order[std::size_t(i)]->flag = 1;
        if (level == 1) checks.solved(top);
        solved = checks.solved(e);
        ++level;
    } while (!solved && level != int(order.size()) + 1);
    if (level > 1) {
        // The first set the way down tries, the last one switched on left off, is the one tried last
        // but one on the way up, which did not solve: the check would say so again.
        bool known = true;
        do {
            --level;
            const Technique& t = *order[std::size_t(level - 1)];
            e.*t.flag = 0;
            // Where the set climbs, the set without every technique below t is tried first: where
            // it solves, so does every set the way down tries from here (see climbSolves).
            if (!known && level > 1 && climbIsExact(e)) {
                Engine least = e;
                for (int i = 0; i < level - 1; ++i) least.*order[std::size_t(i)]->flag = 0;
                checks.solved(least);
            }
            const bool unsolved = known || !checks.solvedWithout(e, t);
            if (unsolved) e.*t.flag = 1;
            known = false;
        } while (level != 1);
    }
    rating = e;
    return solved;
}

}  // namespace ineq
