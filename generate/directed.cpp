// The directed construction: puzzles aimed at techniques, made until their rating has the last one
// asked for.
#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "check/check_puzzle.h"
#include "check/verify.h"
#include "engine/plain_settle.h"
#include "engine/techniques.h"
#include "generate/generate.h"
#include "generate/plain_losses.h"

namespace ineq {

namespace {

// True when the observer asks the construction to stop before its next attempt.
bool stopAsked(GeneratorObserver* observer) { return observer != nullptr && observer->stopRequested(); }

}  // namespace

Switches ratingReach(const Switches& needs) {
    Switches reach;
    std::size_t last = 0;  // one past the last listed technique in rating order
    for (std::size_t i = 0; i < kRatingOrder.size(); ++i)
        if (needs.*kRatingOrder[i]->flag == 1) last = i + 1;
    for (std::size_t i = 0; i < last; ++i) reach.*kRatingOrder[i]->flag = 1;
    return reach;
}

bool hasEvery(const Switches& rating, const Switches& needs) {
    for (const Technique& t : kTechniques)
        if (needs.*t.flag == 1 && rating.*t.flag != 1) return false;
    return true;
}

namespace {

// The check of b with techniques, made on a copy: its verdict, and where it ended.
struct Checked {
    Board end;
    CheckStatus status;
};

Checked checkedBy(const Board& b, const Switches& techniques) {
    Checked checked{b, CheckStatus::Open};
    Engine e(techniques);
    checkPuzzle(checked.end, e);
    checked.status = checkStatus(e);
    return checked;
}

bool solvedBy(const Board& b, const Switches& techniques) {
    return checkedBy(b, techniques).status == CheckStatus::Solved;
}

// The dear steps of techniques (those off the climb), cheapest first as they cost here: on the
// boards the climb leaves open, the forced neighbours and partners take a tenth of the chains'
// instructions or less (measured for mc), then the clusters; any other after them, in cost order.
struct DearSteps {
    const Technique* step[kTechniques.size()];
    int count = 0;
};

DearSteps dearSteps(const Switches& techniques) {
    constexpr TechniqueId kFirst[] = {TechniqueId::LC, TechniqueId::II, TechniqueId::CH, TechniqueId::MC};
    DearSteps dear;
    auto add = [&](const Technique* t) {
        if (!t->step || t->climbRank != 0 || !t->brings(techniques)) return;
        for (int i = 0; i < dear.count; ++i)
            if (dear.step[i] == t) return;
        dear.step[dear.count++] = t;
    };
    for (const TechniqueId id : kFirst) add(&technique(id));
    for (const Technique* t : kCostOrder) add(t);
    return dear;
}

// One dear step alone on b, its marks committed: true when it removed a candidate.
bool dearStepRemoves(const Technique& t, Board& b, Engine& e) {
    clearMarksAndColours(b);
    CandidateMasks m(b);
    if (t.notOnContradiction) {
        evaluateBoard(m, e);
        if (e.contradiction != 0) return false;
    }
    const int before = candidateCount(b);
    t.step(b, e, m, false);
    if (t.alongLines) t.step(b, e, m, true);
    commitMarks(b, e);
    return candidateCount(b) != before;
}

// Nearly always what solvedBy(b, techniques) says, for less: the climb with the techniques of
// climbPart (those of techniques on the cheap climb), then a ladder of techniques' dear steps, each
// alone and the cheapest first, with the climb again after any removal: a whole run of every step
// costs more where a cheap one finds what is needed (measured: 0.93 of the instructions of mc, 0.96
// of fc; the same verdicts on every board of 20 to 30 puzzles of each technique above lc). Each
// step is sound, so where this says solved the board has one solution; its word is taken only
// where a wrong one changes no more than which puzzle is made (see its callers).
// climbed is the check of the board with climbPart, as checkedBy makes it: the ladder goes on from
// its end, on climbed itself; readII where that check read the implied inequalities already.
bool solvedFromTheClimb(Checked& climbed, bool readII, const Switches& climbPart, const Switches& techniques) {
    if (climbed.status != CheckStatus::Open) return climbed.status == CheckStatus::Solved;
    Board& copy = climbed.end;
    Engine e(techniques);
    const DearSteps dear = dearSteps(techniques);
    // The climb of the ladder reads the implied inequalities where techniques have them, as the
    // chain count of a whole run does, so it is climbed again with them first.
    Engine rungs(climbPart);
    rungs.useII = techniques.useII;
    if (rungs.useII == 1 && !readII && climbFrom(copy, rungs)) return true;
    for (int i = 0; i < dear.count; ++i) {
        if (!dearStepRemoves(*dear.step[i], copy, e)) continue;
        if (climbFrom(copy, rungs)) return true;
        i = -1;  // from the cheapest again
    }
    evaluateBoard(copy, e);
    return checkStatus(e) == CheckStatus::Solved;
}

// The climb here reads the implied inequalities at once where techniques have them, which spares
// the ladder's climbing again with them (the climb is exact with them too, see climbIsExact).
bool solvedFromTheClimb(const Board& b, const Switches& climbPart, const Switches& techniques) {
    Switches first = climbPart;
    first.useII = techniques.useII;
    Checked climbed = checkedBy(b, first);
    return solvedFromTheClimb(climbed, true, climbPart, techniques);
}

// The singles and the sign pruning kept settled while a board gains one clue at a time, as PlainCheck
// keeps them, but told where the clue came: the same verdicts and candidates, for the reason
// PlainCheck::settleClues gives. A given that is no candidate of the settled planes is a
// contradiction: every state within the board with it lies within those planes, so that cell is empty.
class GrowingPlain {
public:
    explicit GrowingPlain(Board& b) : signs_(b) {
        settled_ = planes_.setUp(b) && planes_.settle(signs_);
        planes_.writeCandidates(b);
    }
    // After b gained the given at (c, r), or the sign there in direction what (-1 for the given):
    // settles, and writes b's candidates where write or where the verdict is solved.
    CheckStatus add(Board& b, int c, int r, int what, bool write) {
        if (what >= 0) {
            signs_.add(c, r, what, b.relation[c][r][what]);
        } else if (!planes_.enterGiven(planeBit(c, r), b.givens[c][r])) {
            return CheckStatus::Contradiction;
        }
        settled_ = settled_ && planes_.settle(signs_);
        const CheckStatus status = !settled_ ? CheckStatus::Contradiction
                                   : planes_.open() == 0 ? CheckStatus::Solved
                                                         : CheckStatus::Open;
        if (write || status == CheckStatus::Solved) planes_.writeCandidates(b);
        return status;
    }

private:
    DigitPlanes planes_;
    SignPlanes signs_;
    bool settled_ = true;
};

// The place of the clue that b has and before had not, as Clues holds places (-1 for a given),
// where a step added one: false where none.
bool newClue(const Board& b, const Int (&givens)[5][5], const Int (&relation)[5][5][2], int (&place)[3]) {
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            if (b.givens[c][r] != givens[c][r]) return place[0] = c, place[1] = r, place[2] = -1, true;
            for (int dir = 0; dir < 2; ++dir)
                if (b.relation[c][r][dir] != relation[c][r][dir]) return place[0] = c, place[1] = r, place[2] = dir, true;
        }
    return false;
}

// Attempts until the singles and the sign bounds alone solve the board, the cheapest check there
// is, kept settled from clue to clue: digit steps first, then sign steps. A step that makes the board
// contradictory is taken back and another drawn; after kMisses of them, or with every sign place
// taken, the attempt starts again. An attempt makes at most 5 digit steps, 40 sign steps and
// kMisses steps taken back. False when the observer stopped it, or maxAttempts were made, first.
bool buildUntilPlainlySolved(Random& random, Board& b, Engine& e, GeneratorStats& stats,
                             GeneratorObserver* observer, DigitSteps given, int maxAttempts) {
    constexpr int kMisses = 8;
    for (;;) {
        if (stats.attempts >= maxAttempts || stopAsked(observer)) return false;
        ++stats.attempts;
        if (observer) observer->attemptStarted();
        const int digitSteps = std::min(given.fewest + random.below(given.choices), given.most);
        startAttempt(b, e);
        GrowingPlain check(b);
        int steps = 0, misses = 0;
        while (misses < kMisses) {
            // A step and its settle change only the clues and the candidates: those are kept to go back to.
            Int givens[5][5], relation[5][5][2], cand[5][5][6];
            std::memcpy(givens, b.givens, sizeof givens);
            std::memcpy(relation, b.relation, sizeof relation);
            std::memcpy(cand, b.cand, sizeof cand);
            const GrowingPlain settled = check;
            if (steps < digitSteps) {
                digitStep(random, b);
            } else if (!signStep(random, b)) {
                break;
            }
            // Only a digit step reads b's candidates, so they are written where one comes next.
            int place[3];
            const CheckStatus status = newClue(b, givens, relation, place)
                                           ? check.add(b, place[0], place[1], place[2], steps + 1 < digitSteps)
                                           : CheckStatus::Open;
            if (status == CheckStatus::Solved) return true;
            if (status == CheckStatus::Contradiction) {
                std::memcpy(b.givens, givens, sizeof givens);
                std::memcpy(b.relation, relation, sizeof relation);
                std::memcpy(b.cand, cand, sizeof cand);
                check = settled;
                ++misses;
            } else {
                ++steps;
            }
        }
    }
}

// The clues of a board as places (column, row, and -1 for the given or the sign's direction), in an
// order drawn from random.
struct Clues {
    int place[65][3];
    int count = 0;
};

Clues shuffledClues(Random& random, const Board& b) {
    Clues clues;
    auto add = [&](int c, int r, int what) {
        int* at = clues.place[clues.count++];
        at[0] = c, at[1] = r, at[2] = what;
    };
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            if (b.givens[c][r] != 0) add(c, r, -1);
            for (int dir = 0; dir < 2; ++dir)
                if (b.relation[c][r][dir] > 0) add(c, r, dir);
        }
    for (int i = clues.count - 1; i > 0; --i) {
        const int j = random.below(i + 1);
        for (int k = 0; k < 3; ++k) std::swap(clues.place[i][k], clues.place[j][k]);
    }
    return clues;
}

Int& clueAt(Board& b, const int (&place)[3]) {
    return place[2] < 0 ? b.givens[place[0]][place[1]] : b.relation[place[0]][place[1]][place[2]];
}

// True when b, a puzzle with one solution less the clue at place whose value was saved, has another
// solution now. Any other solves b and breaks that clue (else the puzzle had two), so the counter
// looks only for a solution with the given's cell holding another digit, or the sign turned round,
// which cuts its search short.
bool lostItsUniqueness(Board& b, const int (&place)[3], Int saved) {
    return hasSolutionBreaking(b, place[0], place[1], place[2], saved);
}

// True when the engine's techniques solve b, which has just lost the clue at place. No sound logic
// solves a puzzle with two solutions, so with countFirst the solution counter, which then costs
// less than the techniques, tells those at once; and with the contradiction by trial on, every
// puzzle of one solution is solved (see the check), so the counter's word is the answer.
bool techniquesSolve(Board& b, Engine& e, bool countFirst, const int (&place)[3], Int saved) {
    if (countFirst && lostItsUniqueness(b, place, saved)) return false;
    if (countFirst && technique(TechniqueId::TR).brings(e)) return true;
    checkPuzzle(b, e);
    return checkStatus(e) == CheckStatus::Solved;
}

// Takes away the first clue, in an order drawn from random, whose loss leaves a board that the
// singles and the sign bounds alone no longer solve but the techniques still do; false when there
// is none. A reduction from there never ends at a puzzle that needs no technique, where more than
// half of them end otherwise.
bool leaveThePlainLogic(Random& random, Board& b, Engine& e) {
    const Clues clues = shuffledClues(random, b);
    for (int i = 0; i < clues.count; ++i) {
        Int& at = clueAt(b, clues.place[i]);
        const Int saved = at;
        at = 0;
        if (!plainlySolved(b) && techniquesSolve(b, e, true, clues.place[i], saved)) return true;
        at = saved;
    }
    return false;
}

// Where leaveTheLowerLogic left the board: no clue found; one whose loss the lower techniques cannot
// make up for, nor (where asked) those beyond them; or one that only the lower techniques cannot.
enum class Left { Nowhere, Beyond, Within };

// Takes away clues, in an order drawn from random, until the techniques of below no longer solve
// the board while the engine's still do; Nowhere when that cannot be done. Each round tries the
// clues still open: one whose loss leaves two solutions, or that the engine's techniques cannot do
// without, stays for good; the first whose loss the lower techniques cannot make up for is taken
// away, which ends it; otherwise the first whose loss they can is taken away for good and the
// others are tried again. Fewer clues leave the lower techniques no more to go on, so a reduction
// from there seldom ends at a puzzle they solve (measured: none of 300 each for cc and hp).
// Where beyond is given (techniques above below's, all of them below the engine's), the round goes
// on past a clue that beyond's make up for, Within, to one that they cannot either, Beyond: from
// there a reduction ends at a puzzle beyond's cannot solve (they get no more to go on; measured
// for mc: 54 of 54), from the other about one in twenty-five. The engine's techniques include
// beyond's, so the first clue of Within is taken at the end of the round where none of Beyond was
// found (beyond's word is that of solvedFromTheClimb: where it is wrong, the reduction tells).
Left leaveTheLowerLogic(Random& random, Board& b, Engine& e, const Switches& below, const Switches* beyond) {
    const Clues clues = shuffledClues(random, b);
    int open[65], count = clues.count;
    // The clues whose loss the singles and signs were seen not to make up for: with fewer clues
    // they get no more to go on, so they never will (their settle is monotone in the clues).
    bool beyondPlain[65] = {};
    bool lowerBefore[65] = {};  // the clues whose loss the lower techniques made up for, though not the plain logic
    for (int i = 0; i < count; ++i) open[i] = i;
    for (;;) {
        int lower = 0;  // the open clues whose loss the lower techniques make up for, moved to the front
        int within = -1;  // the first clue whose loss the techniques of beyond make up for
        // plainlySolved for the board without each open clue not yet seen beyond the plain logic.
        int asked[65][3], askedCount = 0;
        bool plainLoss[65];
        for (int k = 0; k < count; ++k)
            if (!beyondPlain[open[k]]) std::copy_n(clues.place[open[k]], 3, asked[askedCount++]);
        plainLosses(b, asked, askedCount, plainLoss);
        for (int k = 0, a = 0; k < count; ++k) {
            const int(&place)[3] = clues.place[open[k]];
            Int& at = clueAt(b, place);
            const Int saved = at;
            at = 0;
            // A board the singles and signs solve has one solution and the lower techniques solve it.
            bool plain = false;
            if (!beyondPlain[open[k]]) plain = plainLoss[a++];
            if (!plain) beyondPlain[open[k]] = true;
            // Where the lower techniques solve the board it has one solution (they are sound), so
            // for a clue whose loss they made up for in an earlier round, likely again, they are
            // asked first; otherwise the solution counter, which costs less where there are two.
            // The lower check, kept where made: beyond's ladder goes on from its end.
            bool unique = false, lowerSolve = false;
            Checked lowerCheck;
            if (plain) {
                unique = lowerSolve = true;
            } else if (lowerBefore[open[k]]) {
                lowerCheck = checkedBy(b, below);
                lowerSolve = lowerCheck.status == CheckStatus::Solved;
                unique = lowerSolve || !lostItsUniqueness(b, place, saved);
            } else {
                unique = !lostItsUniqueness(b, place, saved);
                if (unique) lowerCheck = checkedBy(b, below);
                lowerSolve = unique && lowerCheck.status == CheckStatus::Solved;
            }
            if (lowerSolve && !plain) lowerBefore[open[k]] = true;
            if (unique && !lowerSolve) {
                if (beyond != nullptr && solvedFromTheClimb(lowerCheck, false, below, *beyond)) {
                    if (within < 0) within = open[k];
                } else if (techniquesSolve(b, e, false, place, saved)) {
                    return Left::Beyond;
                }
            }
            at = saved;
            if (lowerSolve) open[lower++] = open[k];
        }
        if (within >= 0) {
            clueAt(b, clues.place[within]) = 0;
            return Left::Within;
        }
        if (lower == 0) return Left::Nowhere;
        clueAt(b, clues.place[open[0]]) = 0;
        // Where the singles and signs no longer solve the board, they solve it with no clue fewer either.
        if (beyondPlain[open[0]])
            for (int k = 1; k < lower; ++k) beyondPlain[open[k]] = true;
        for (int k = 1; k < lower; ++k) open[k - 1] = open[k];
        count = lower - 1;
    }
}

// Puts first the clues whose loss leaves the most candidates to the singles and signs, the givens
// counted kGivenLag fewer, the order drawn from random kept among equals. Their loss is the likeliest
// to leave the lower techniques short (measured for fc: 0.89 of the time a puzzle against the drawn
// order; without the lag, 0.87, but the givens fall to 1.44 on average, against 1.50). Only which
// puzzle is made changes: every loss is still checked.
void firstTheLossesThatOpenMost(const Board& b, Clues& clues) {
    constexpr int kGivenLag = 8;
    int left[65], order[65];
    for (int i = 0; i < clues.count; ++i) {
        Board without = b;
        clueAt(without, clues.place[i]) = 0;
        DigitPlanes p;
        left[i] = clues.place[i][2] < 0 ? -kGivenLag : 0;
        if (p.setUp(without) && p.settle(SignPlanes(without)))
            for (int k = 1; k <= 5; ++k) left[i] += std::popcount(p.has[k]);
        order[i] = i;
    }
    // The drawn place breaks ties, as a stable sort keeps them, without the buffer one allocates.
    std::sort(order, order + clues.count, [&](int x, int y) { return left[x] != left[y] ? left[x] > left[y] : x < y; });
    const Clues drawn = clues;
    for (int i = 0; i < clues.count; ++i) std::copy_n(drawn.place[order[i]], 3, clues.place[i]);
}

// Takes away each clue, in an order drawn from random, whose loss leaves one solution and a board
// that the engine's techniques solve, as removeInRandomOrder does, for a board that the lower
// techniques solve where lowerSolves. While they do, a loss they make up for is taken without the
// engine's dearer check (they are within them), and their word on the board as it ends is known:
// returned. A board that ends so is made again, so every board kept was last seen solved by the
// engine's techniques themselves, after the loss the lower ones could not make up for. While they
// solve it, the losses likeliest to leave them short are tried first.
bool removeBesideTheLower(Random& random, Board& b, Engine& e, const Switches& climbPart, const Switches& below,
                          bool lowerSolves) {
    Clues clues = shuffledClues(random, b);
    if (lowerSolves) firstTheLossesThatOpenMost(b, clues);
    for (int i = 0; i < clues.count; ++i) {
        const int(&place)[3] = clues.place[i];
        Int& at = clueAt(b, place);
        const Int saved = at;
        at = 0;
        if (lostItsUniqueness(b, place, saved)) {
            at = saved;
        } else if (lowerSolves && solvedFromTheClimb(b, climbPart, below)) {
        } else if (techniquesSolve(b, e, false, place, saved)) {
            lowerSolves = false;
        } else {
            at = saved;
        }
    }
    return lowerSolves;
}

// Takes away each clue the engine's techniques do not need, in an order drawn from random: a fixed
// order keeps the same places of clue from puzzle to puzzle, and so fewer that need more. Where the
// techniques go beyond the cheap climb, the solution counter tells first which losses leave two
// solutions, and the plain logic is left first (measured: that pays only there). Where no clue
// leaves it, the reduction is given up, false: it would seldom end at a puzzle that needs the
// techniques at all (measured: 5 to 18 % faster than reducing it all the same).
bool removeInRandomOrder(Random& random, Board& b, Engine& e, bool leavePlainFirst) {
    const bool costly = !climbIsExact(e);
    if (costly && leavePlainFirst && !leaveThePlainLogic(random, b, e)) return false;
    const Clues clues = shuffledClues(random, b);
    for (int i = 0; i < clues.count; ++i) {
        Int& at = clueAt(b, clues.place[i]);
        const Int saved = at;
        at = 0;
        if (!techniquesSolve(b, e, costly, clues.place[i], saved)) at = saved;
    }
    return true;
}

}  // namespace

GeneratorStats generateDirected(Random& random, Board& b, Switches& rating, const Switches& needs,
                                GeneratorObserver* observer, DigitSteps digitSteps, int maxAttempts) {
    GeneratorStats stats;
    Engine e;
    const Switches reach = ratingReach(needs);
    // The techniques below the last one asked for: a puzzle they solve is not rated with it.
    Switches below = reach;
    bool any = false;
    for (auto t = kRatingOrder.rbegin(); t != kRatingOrder.rend() && !any; ++t)
        if (below.*(*t)->flag == 1) {
            below.*(*t)->flag = 0;
            any = true;
        }
    // The techniques below that are on the check's climb, alone.
    Switches climbPart;
    bool hasClimbPart = false;
    for (const Technique& t : kTechniques)
        if (t.climbRank > 0 && below.*t.flag == 1) climbPart.*t.flag = 1, hasClimbPart = true;
    // Reduced puzzles that the lower techniques solve, and reductions given up, are made again
    // before any rating; what is left always has the last technique asked for. Each pass makes
    // one attempt or more, so the attempts bound the passes.
    for (;;) {
        if (!buildUntilPlainlySolved(random, b, e, stats, observer, digitSteps, maxAttempts)) {
            stats.finished = false;
            return stats;
        }
        static_cast<Switches&>(e) = reach;
        ++stats.reductions;
        // Where the lower techniques are all on the cheap climb, the reduction leaves them first,
        // trying each clue against them; beyond it, that costs more than the reductions it saves
        // (measured: 0.5 to 0.6 of the time for cc, np, hp and xw, 0.95 for ch; 1.0 to 1.6 for the others).
        // Beyond it, short of the trial, it leaves those of them on the climb first the same way,
        // looking on for a clue the others cannot make up for either, and the final check says
        // whether the others solve it (measured: 0.92 of the time for mc and nl, 0.90 for ac, 0.93
        // for fc, 1.0 for ii and lc; 1.06 for tr, which so does not); where the reduction is known to
        // end at a board they solve, it is made again at once.
        if (any && climbIsExact(below)) {
            if (leaveTheLowerLogic(random, b, e, below, nullptr) == Left::Nowhere) continue;
            removeInRandomOrder(random, b, e, false);
        } else if (any && hasClimbPart && !technique(TechniqueId::TR).brings(reach)) {
            const Left left = leaveTheLowerLogic(random, b, e, climbPart, &below);
            if (left == Left::Nowhere) continue;
            if (removeBesideTheLower(random, b, e, climbPart, below, left == Left::Within)) continue;
        } else if (!removeInRandomOrder(random, b, e, true)) {
            continue;
        }
        if (!(any && solvedBy(b, below))) break;
    }
    ratePuzzle(b, rating);
    return stats;
}

}  // namespace ineq
