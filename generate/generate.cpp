#include "generate/generate.h"

#include <algorithm>
#include <array>
#include <string>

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

// Takes away every clue the engine with its switches as they are does not need: signs first, then
// digits, each tried once.
void removeUnneededClues(Board& b, Engine& e) {
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            for (int dir = 0; dir < 2; ++dir) {
                const Int saved = b.relation[c][r][dir];
                if (saved <= 0) continue;
                b.relation[c][r][dir] = 0;
                checkPuzzle(b, e);
                if (checkStatus(e) != CheckStatus::Solved) b.relation[c][r][dir] = saved;
            }
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            const Int saved = b.givens[c][r];
            if (saved <= 0) continue;
            b.givens[c][r] = 0;
            checkPuzzle(b, e);
            if (checkStatus(e) != CheckStatus::Solved) b.givens[c][r] = saved;
        }
}

// True when the observer asks the construction to stop before its next attempt.
bool stopAsked(GeneratorObserver* observer) { return observer != nullptr && observer->stopRequested(); }

// Attempts until one ends solved by the techniques: digit steps first (how many is drawn anew each
// attempt), then sign steps, each checked; a contradiction or a board full of signs starts again.
// False when the observer stopped it first.
bool buildUntilSolved(Random& random, Board& b, Engine& e, const Switches& techniques, GeneratorStats& stats,
                      GeneratorObserver* observer) {
    for (;;) {
        if (stopAsked(observer)) return false;
        ++stats.attempts;
        if (observer) observer->attemptStarted();
        const int digitStepLimit = random.below(5);
        startAttempt(b, e);
        static_cast<Switches&>(e) = techniques;
        for (int stepCount = 0;; ++stepCount) {
            if (digitStepLimit >= stepCount) {
                digitStep(random, b);
            } else if (!signStep(random, b)) {
                break;  // every sign place is taken and the board is still open: start again
            }
            checkPuzzle(b, e);
            if (checkStatus(e) == CheckStatus::Contradiction) break;
            if (checkStatus(e) == CheckStatus::Solved) return true;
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

bool ratePuzzle(Board& b, Switches& rating) {
    Engine e;
    const auto& order = kRatingOrder;
    for (const Technique* t : order) e.*t->flag = 0;
    int level = 0;
    do {
        for (int i = 0; i < level; ++i) e.*order[std::size_t(i)]->flag = 1;
        checkPuzzle(b, e);
        ++level;
        // A board can end both contradictory and with one candidate a cell: solved means neither open nor
        // contradictory.
    } while (checkStatus(e) != CheckStatus::Solved && level != int(order.size()) + 1);
    const bool solved = checkStatus(e) == CheckStatus::Solved;
    if (level > 1) {
        do {
            --level;
            Int& flag = e.*order[std::size_t(level - 1)]->flag;
            flag = 0;
            checkPuzzle(b, e);
            if (checkStatus(e) != CheckStatus::Solved) flag = 1;
        } while (level != 1);
    }
    rating = e;
    return solved;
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
