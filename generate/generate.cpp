#include "generate/generate.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "check/check_puzzle.h"
#include "check/verify.h"
#include "engine/plain_settle.h"
#include "engine/techniques.h"

namespace ineq {

namespace {

bool hasFreeSignPlace(const Board& b) {
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            if ((c < 4 && b.relation[c][r][kAcross] == 0) || (r < 4 && b.relation[c][r][kDown] == 0)) return true;
    return false;
}

// True when the check solves b, which has just lost the clue at (c, r) (a given, dir < 0, or the
// sign of direction dir) that was saved. Where b has a solution that breaks that clue (the sign
// turned round, the given's cell another digit), and the board had a solution with it, b has two:
// no sound technique solves that, so the counter, far cheaper, tells. Only a sign between two cells
// of the board counts for the check, so only such a sign is turned round.
bool solvedWithout(Board& b, Engine& e, bool hadSolution, int c, int r, int dir, Int saved) {
    if (hadSolution && hasSolutionBreaking(b, c, r, dir, saved)) return false;
    checkPuzzle(b, e);
    return checkStatus(e) == CheckStatus::Solved;
}

// Takes away every clue the engine with its switches as they are does not need: signs first, then
// digits, each tried once. Taking clues away loses no solution, so a board that had one keeps it.
void removeUnneededClues(Board& b, Engine& e) {
    const bool hadSolution = verifyPuzzle(b, 1) == 1;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            for (int dir = 0; dir < 2; ++dir) {
                const Int saved = b.relation[c][r][dir];
                if (saved <= 0) continue;
                b.relation[c][r][dir] = 0;
                if (!solvedWithout(b, e, hadSolution, c, r, dir, saved)) b.relation[c][r][dir] = saved;
            }
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            const Int saved = b.givens[c][r];
            if (saved <= 0) continue;
            b.givens[c][r] = 0;
            if (!solvedWithout(b, e, hadSolution, c, r, -1, saved)) b.givens[c][r] = saved;
        }
}

// True when the observer asks the construction to stop before its next attempt.
bool stopAsked(GeneratorObserver* observer) { return observer != nullptr && observer->stopRequested(); }

// A random source that hands on the draws of another and keeps those made since a mark, so that
// they can be handed out again, in the same order, before any new draw.
class ReplayableRandom final : public Random {
public:
    explicit ReplayableRandom(Random& source) : source_(source) { kept_.reserve(256); }
    double next() override {
        if (at_ < kept_.size()) return kept_[at_++];
        const double draw = source_.next();
        if (keeping_) {
            kept_.push_back(draw);
            ++at_;
        }
        return draw;
    }
    // Keeps the draws from here on.
    void mark() {
        forgetUsed();
        keeping_ = true;
    }
    // The draws since the mark are used for good; none is kept further.
    void accept() {
        forgetUsed();
        keeping_ = false;
    }
    // The draws since the mark are handed out again.
    void rewind() {
        at_ = 0;
        keeping_ = false;
    }

private:
    void forgetUsed() {
        kept_.erase(kept_.begin(), kept_.begin() + std::ptrdiff_t(at_));
        at_ = 0;
    }
    Random& source_;
    std::vector<double> kept_;
    std::size_t at_ = 0;
    bool keeping_ = false;
};

// Makes up to `ahead` sign steps at once and keeps them where the board they leave shows two
// solutions: each board on the way, with fewer clues, has those two as well, so each check on the
// way would have said open, and a step-by-step construction would have made just these steps.
// Otherwise the board and the check go back and the draws are made again; false.
bool signsAhead(ReplayableRandom& random, Board& b, GrowingCheck& check, int ahead) {
    Int relation[5][5][2];
    std::memcpy(relation, b.relation, sizeof relation);
    const GrowingCheck before = check;
    random.mark();
    int made = 0;
    while (made < ahead && signStep(random, b)) ++made;
    if (made > 0 && check.twoSolutions(b)) {
        random.accept();
        return true;
    }
    std::memcpy(b.relation, relation, sizeof relation);
    check = before;
    random.rewind();
    return false;
}

// Attempts until one ends solved by the techniques: digit steps first (how many is drawn anew each
// attempt), then sign steps, each checked; a contradiction or a board full of signs starts again.
// Sign steps are made several at a time while the board they leave has two solutions. False when
// the observer stopped it first.
bool buildUntilSolved(Random& source, Board& b, Engine& e, const Switches& techniques, GeneratorStats& stats,
                      GeneratorObserver* observer) {
    ReplayableRandom random(source);
    for (;;) {
        if (stopAsked(observer)) return false;
        ++stats.attempts;
        if (observer) observer->attemptStarted();
        const int digitStepLimit = random.below(5);
        startAttempt(b, e);
        static_cast<Switches&>(e) = techniques;
        GrowingCheck check(b);
        // Steps to look ahead, until a look fails; one step at a time then (a look that fails is
        // mostly near the end, where a shorter look fails too: measured, 5 then 1 fewest instructions,
        // against 4 halved, 3, 6 or 8).
        int ahead = 5;
        for (int stepCount = 0;; ++stepCount) {
            if (digitStepLimit < stepCount && ahead > 1) {
                if (signsAhead(random, b, check, ahead)) continue;
                ahead = 1;
            }
            if (digitStepLimit >= stepCount) {
                digitStep(random, b);
            } else if (!signStep(random, b)) {
                break;  // every sign place is taken and the board is still open: start again
            }
            // The check's candidates matter only to a digit step after it; a sign step reads none.
            const CheckStatus status = check.check(b, e, digitStepLimit > stepCount);
            if (status == CheckStatus::Contradiction) break;
            if (status == CheckStatus::Solved) return true;
        }
    }
}

}  // namespace

void startAttempt(Board& b, Engine& e) {
    std::string unknown;
    parseTechniqueList("solver", e, unknown);
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            b.givens[c][r] = 0;
            b.relation[c][r][kAcross] = b.relation[c][r][kDown] = 0;
            b.cand[c][r][0] = 0;
            for (int k = 1; k <= 5; ++k) b.cand[c][r][k] = 1;
        }
}

void digitStep(Random& random, Board& b) {
    int c, r;
    do {
        c = random.below(5);
        r = random.below(5);
    } while (b.cand[c][r][0] != 0);
    int options[5], n = 0;
    for (int d = 1; d <= 5; ++d)
        if (b.cand[c][r][d] == 1) options[n++] = d;
    // An open cell of a board without contradiction has two or more candidates.
    if (n > 0) b.givens[c][r] = Int(options[random.below(n)]);
}

bool signStep(Random& random, Board& b) {
    if (!hasFreeSignPlace(b)) return false;
    for (;;) {
        int c, r;
        do {
            c = random.below(5);
            r = random.below(5);
        } while (c * r >= 16);
        int dir = random.below(2);
        if (c == 4) dir = kDown;
        if (r == 4) dir = kAcross;
        if (b.relation[c][r][dir] != 0) continue;
        b.relation[c][r][dir] = Int(1 + random.below(2));
        return true;
    }
}

void reduceClues(Board& b, Engine& e) {
    e.useFC = 1;
    removeUnneededClues(b, e);
}

GeneratorStats generatePuzzle(Random& random, Board& b, Switches& rating, GeneratorObserver* observer) {
    GeneratorStats stats;
    Engine e;
    Switches solver;
    std::string unknown;
    parseTechniqueList("solver", solver, unknown);
    if (!buildUntilSolved(random, b, e, solver, stats, observer)) {
        stats.finished = false;
        return stats;
    }
    reduceClues(b, e);
    stats.reductions = 1;
    ratePuzzle(b, rating);
    return stats;
}

}  // namespace ineq
