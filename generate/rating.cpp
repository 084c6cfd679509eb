// The rating: the techniques a puzzle needs, found as the generator's rating loop finds them.
#include <array>

#include "check/check_puzzle.h"
#include "check/verify.h"
#include "engine/techniques.h"
#include "generate/generate.h"

namespace ineq {

namespace {

// The verdicts of the checks of one rating of a puzzle with exactly one solution, each that
// checkPuzzle would give, some by a cheaper way. With the contradiction by trial brought in, the
// check ends at the one solution (see endsAtTheOneSolution in check/check_puzzle.cpp): solved,
// with no check made. A check that leaves the puzzle open on the climb alone is kept, so that a
// later check whose climb lies within its climb leaves out the look ahead (checkPuzzleClimbKnownOpen).
class RatingChecks {
public:
    explicit RatingChecks(Board& b) : b_(b) {}
    bool solved(Engine& e) {
        if (technique(TechniqueId::TR).brings(e)) return true;
        if (climbIsExact(e)) {
            checkPuzzle(b_, e);
            const CheckStatus status = checkStatus(e);
            if (status == CheckStatus::Open && openCount_ < int(open_.size())) open_[std::size_t(openCount_++)] = e;
            return status == CheckStatus::Solved;
        }
        bool known = false;
        for (int i = 0; i < openCount_ && !known; ++i) known = climbWithin(e, open_[std::size_t(i)]);
        if (known) checkPuzzleClimbKnownOpen(b_, e);
        else checkPuzzle(b_, e);
        return checkStatus(e) == CheckStatus::Solved;
    }

private:
    Board& b_;
    std::array<Switches, 2 * kRatingOrder.size() + 1> open_{};  // more checks than a rating makes
    int openCount_ = 0;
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
            Int& flag = e.*order[std::size_t(level - 1)]->flag;
            flag = 0;
            const bool unsolved = known || !checks.solved(e);
            if (unsolved) flag = 1;
            known = false;
        } while (level != 1);
    }
    rating = e;
    return solved;
}

}  // namespace ineq
