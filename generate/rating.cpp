// The rating: the techniques a puzzle needs, found as the generator's rating loop finds them.
#include <array>
#include <cstring>
#include <optional>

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
// with no check made. A check that leaves the puzzle open on the climb alone is kept, so that a
// later check whose climb lies within its climb leaves out the look ahead (checkPuzzleClimbKnownOpen):
// those checks are made as traced runs, and the last solved one is kept, so that the check with a
// technique fewer is read off its runs where it can be (TracedRuns::withoutOne).
//
// climbsOpenBelow: where the check with switches p climbs (climbIsExact) and leaves a puzzle with
// exactly one solution open, so does the check with switches s whose climb lies within p's
// (climbWithin). Let R be the end of p's check, which holds the solution, so it is a calm state
// (see climbIsExact in check/check_puzzle.cpp) of p's steps, and so of s's, which are some of them
// and read the same switches. s's steps remove only what every calm state within a board lacks, so
// by induction over the removals of s's check R lies within its end; R has an open cell, and so has
// that end.
class RatingChecks {
public:
    explicit RatingChecks(Board& b) : b_(b) {}
    bool solved(Engine& e) {
        if (technique(TechniqueId::TR).brings(e)) return kept(-1);
        if (climbIsExact(e)) {
            if (!climbed_ || !climbWithin(*climbed_, e)) {
                climb_ = b_;
                setUpFromGivens(climb_);
            }
            const bool open = climbed_ && climbWithin(*climbed_, e) && !climbSolved_ && newRungsIdle(climb_, e, *climbed_);
            climbed_ = e;
            climbSolved_ = !open && climbFrom(climb_, e);
            if (climbSolved_) return kept(-1);
            if (openCount_ < int(open_.size())) open_[std::size_t(openCount_++)] = e;
            return false;
        }
        bool known = false;
        for (int i = 0; i < openCount_ && !known; ++i) known = climbWithin(e, open_[std::size_t(i)]);
        if (!known) {
            checkPuzzle(b_, e);
            return checkStatus(e) == CheckStatus::Solved && kept(-1);
        }
        const int trial = solved_ == 0 ? 1 : 0;
        return runs_[trial].check(b_, e) == CheckStatus::Solved && kept(trial);
    }
    // The check with e's switches, those of the last solved check with t off.
    bool solvedWithout(Engine& e, const Technique& t) {
        if (solved_ < 0 || !runs_[solved_].canDrop(t)) return solved(e);
        const int trial = 1 - solved_;
        return runs_[trial].withoutOne(b_, runs_[solved_], t) == CheckStatus::Solved && kept(trial);
    }

private:
    // Keeps the runs of a solved check, -1 for none: true.
    bool kept(int runs) {
        solved_ = runs;
        return true;
    }
    Board& b_;
    std::array<Switches, 2 * kRatingOrder.size() + 1> open_{};  // more checks than a rating makes
    int openCount_ = 0;
    // The end of the last climb and its switches: where checkPuzzle climbs, a climb with more rungs
    // goes on from there (see goesOnFrom).
    Board climb_;
    std::optional<Switches> climbed_;
    bool climbSolved_ = false;
    TracedRuns runs_[2];
    int solved_ = -1;  // the runs of the last solved check, where they were traced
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
    // The longest start of the order whose check climbs: where it leaves the puzzle open, so does
    // the check of each shorter start whose climb lies within its climb (see climbsOpenBelow), and
    // the climb up goes on above them.
    Engine top;
    int exact = 0;
    for (; exact < int(order.size()); ++exact) {
        Engine longer = top;
        longer.*order[std::size_t(exact)]->flag = 1;
        if (!climbIsExact(longer)) break;
        top = longer;
    }
    if (exact > 0 && !checks.solved(top))
        while (level <= exact) {
            Switches start;
            for (int i = 0; i < level; ++i) start.*order[std::size_t(i)]->flag = 1;
            if (!climbWithin(start, top)) break;
            ++level;
        }
    bool solved = false;
    do {
        for (int i = 0; i < level; ++i) e.*order[std::size_t(i)]->flag = 1;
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
            const bool unsolved = known || !checks.solvedWithout(e, t);
            if (unsolved) e.*t.flag = 1;
            known = false;
        } while (level != 1);
    }
    rating = e;
    return solved;
}

}  // namespace ineq
