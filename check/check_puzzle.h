// How far the engine gets on a puzzle alone: from the givens until the techniques change nothing.
#pragma once

#include "engine/plain_settle.h"
#include "engine/engine.h"
#include "engine/masks.h"

namespace ineq {

enum class CheckStatus { Solved, Open, Contradiction };
// The word the command-line tool prints for a status: "solved", "open" or "contradiction".
const char* statusName(CheckStatus s);

// Sets the candidates up from the givens and makes whole apply runs of solveStep until a run removes
// nothing, then evaluates the board. Reads the switches of e; returns the candidate count. Where that
// end state is provably the same, it gets there by a faster way (each technique alone, cheapest first,
// or with the contradiction by trial on, the solution counter); tells no observer; leaves no pattern
// colours.
int checkPuzzle(Board& b, Engine& e);
// The same by the whole runs alone, with nothing skipped: the reference that checkPuzzle must equal.
int checkPuzzleByRuns(Board& b, Engine& e);
// True when the climb with the switches s (the rungs that it brings in, and the implied
// inequalities that shape the chain count) is within the climb with p: every rung of s's is one
// of p's and reads the same switches.
bool climbWithin(const Switches& s, const Switches& p);
// The climb with e's switches (singles and the sign pruning settled, then each rung of the ladder
// alone, cheapest first) from b as it stands, not from the set-up: true when it ends at a
// solution, with every digit entered. Leaves no marks or colours.
bool climbFrom(Board& b, Engine& e);
// True when checkPuzzle with these switches gets to its end by the cheap way alone (each technique
// by itself, cheapest first), which every technique it brings in allows.
bool climbIsExact(const Switches& e);
// The verdict of the last evaluation: a contradiction first, then solved, else open.
CheckStatus checkStatus(const RunReport& e);
// The verdict on a board as it stands: a contradiction also where a sign or a line is broken
// (breaksARule), as the check would find it.
CheckStatus boardStatus(const Board& b);

// checkPuzzle with no technique, kept up to date while a puzzle gains clues one at a time: after
// each clue the singles and the sign pruning go on from the candidates the earlier clues left
// instead of from a new set-up. That ends where checkPuzzle ends for all the clues, with the same
// verdict (see settleClues in the source); a copy taken before a clue is the state to go back to.
class PlainCheck {
public:
    // Sets b's candidates up from its clues and settles them, as checkPuzzle does.
    explicit PlainCheck(Board& b);
    // After b gained givens or signs: settles again and writes b's candidates. Where a clue was
    // taken away or changed instead, it sets up afresh.
    CheckStatus settleClues(Board& b);
    // The same in two halves. addClues takes in b's new clues without settling them: the planes
    // then hold the settled candidates of the earlier clues with the new givens entered, within which
    // lies every solution. Where it cannot (a clue taken away or changed, or a contradiction last),
    // it sets up and settles afresh and returns false, status() the verdict. settle then settles and
    // writes b's candidates where write or where the verdict is solved.
    bool addClues(Board& b);
    CheckStatus settle(Board& b, bool write);
    // The verdict of the last settling.
    CheckStatus status() const { return status_; }
    // The settled candidates and the signs they were settled under.
    const DigitPlanes& planes() const { return planes_; }
    const SignPlanes& signs() const { return signs_; }

private:
    CheckStatus fromScratch(Board& b);
    // Settles planes_ under b's signs unless they are not ready (a given is no digit), and writes
    // the verdict, and b's candidates where write or where it is solved.
    CheckStatus settleFrom(Board& b, bool ready, bool write);
    DigitPlanes planes_;
    SignPlanes signs_;
    Int givens_[5][5];
    Int relation_[5][5][2];
    CheckStatus status_ = CheckStatus::Open;
};

// checkPuzzle(b, e) for a board that gains clues one at a time, as the generator's construction
// makes it: the same verdict, where provably the same by a cheaper way (see the source). Where the
// verdict is solved, and where it is open with candidates asked for, b's candidates and entered
// digits are also those that checkPuzzle leaves; elsewhere they say nothing. e's report holds the
// verdict only where checkPuzzle was made.
class GrowingCheck {
public:
    // Sets b's candidates up from its clues and settles them, as PlainCheck does.
    explicit GrowingCheck(Board& b) : plain_(b) {}
    // After b gained givens or signs: checkPuzzle's verdict.
    CheckStatus check(Board& b, Engine& e, bool candidates);
    // After b gained givens or signs: true where two solutions show, so that the verdict is open;
    // false where the pool and the counter do not show two (the verdict is then unknown: a copy
    // taken before is the state to go back to). b's candidates say nothing afterwards.
    bool twoSolutions(Board& b);
    const PlainCheck& plain() const { return plain_; }

private:
    // Takes in the clues and tries the pool, settling and counting where it holds fewer than two:
    // the plain verdict, and the pool as it then stands.
    CheckStatus poolOrPlain(Board& b);
    // True when the climb from the plain end, with e's switches, ends at a contradiction: then so
    // does checkPuzzle.
    bool climbContradicts(const Board& b, Engine& e) const;
    static constexpr int kPool = 2;
    PlainCheck plain_;
    std::uint32_t pool_[kPool][6];  // solutions of the clues so far, as planes: the first pooled_
    int pooled_ = 0;
};
// True when b has at most four givens and the signs are none: with no contradiction, every
// candidate that the singles leave such a board is then in one of its solutions.
bool fewGivensNoSigns(const Board& b, const SignPlanes& signs);

}  // namespace ineq
