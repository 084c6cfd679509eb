// Making a puzzle at random: clues added until the logic solves the board, the unneeded ones taken
// away, and the rating by the smallest set of techniques that still solves it.
#pragma once

#include "engine/engine.h"
#include "model/random.h"

namespace ineq {

// Told when an attempt starts afresh (the program shows "creating puzzle" then), and asked before
// each attempt whether the construction is to stop there.
struct GeneratorObserver {
    virtual void attemptStarted() {}
    virtual bool stopRequested() { return false; }
    virtual ~GeneratorObserver() = default;
};

struct GeneratorStats {
    int attempts = 0;    // attempts started, the successful one included
    int reductions = 0;  // constructions reduced, the one returned included
    bool finished = true;  // false when the construction stopped short: b then holds no puzzle
};

// One construction: the givens and relation of b hold the reduced puzzle afterwards, and the
// switches of rating hold the techniques it needs. The random source decides everything (it may be
// drawn from a little further than the construction uses: the draws of a look ahead). As the
// generator program has it, the attempts are not bounded (each ends solved with a fair chance:
// a median of 6 attempts, at most 106, over 100,000 constructions); it stops short only when the
// observer asks.
GeneratorStats generatePuzzle(Random& random, Board& b, Switches& rating, GeneratorObserver* observer = nullptr);

// Every technique of the rating order up to and including the last one that needs switches on;
// none when needs has none.
Switches ratingReach(const Switches& needs);
// True when every technique switched on in needs is on in rating.
bool hasEvery(const Switches& rating, const Switches& needs);
// A construction aimed at puzzles whose rating has the techniques of needs: clues are added until
// the singles and sign bounds alone solve the board, then reduced against ratingReach(needs) in an
// order drawn from random (where the techniques below the last one asked for are all on the cheap
// climb, taking first the clues that leave those unable to solve it; short of the trial, those of
// them on the climb), and the result rated as generatePuzzle's are. Constructions start again until the techniques below
// the last one asked for leave the reduced puzzle unsolved, so the rating always has that one; with
// several asked for it may lack the others (see hasEvery). Everything comes from random.
// How many digit steps a construction starts with: fewest + a draw below choices, but at most most
// (a reduction only takes givens away, so that bounds them). Few digits make puzzles that need more;
// as generatePuzzle draws them (1 to 5), the givens come out as they do there.
struct DigitSteps {
    int fewest = 0, choices = 2, most = 5;
};
inline constexpr DigitSteps kGeneratorDigitSteps{1, 5};
// The most attempts a directed construction makes before it stops short, so that it ends even for
// a technique that could never be the hardest one of a puzzle. Far more than any technique takes:
// over 100,000 constructions each, the most were 722 (mc), and 1,442 for hp with the generator's
// digit steps; the attempts fall off geometrically (medians 6 to 94), so 10,000 is out of reach.
inline constexpr int kDirectedAttempts = 10000;
// It stops short too when the observer asks.
GeneratorStats generateDirected(Random& random, Board& b, Switches& rating, const Switches& needs,
                                GeneratorObserver* observer = nullptr, DigitSteps digitSteps = {},
                                int maxAttempts = kDirectedAttempts);

// Attempt set-up: switches for the construction, an empty board with every candidate.
void startAttempt(Board& b, Engine& e);
// One digit step: a random open cell takes one of its remaining candidates at random.
void digitStep(Random& random, Board& b);
// One sign step: a random free inner sign place takes a random code. False when every place
// already holds a sign.
bool signStep(Random& random, Board& b);
// Takes away every clue the engine with every technique does not need: signs first, then
// digits, each tried once.
void reduceClues(Board& b, Engine& e);
// Switches on in rating order until the board is solved, then off again from the top wherever the
// board stays solved. Returns whether the board is solved with every technique. Leaves b's clues;
// its candidates are those of the last check it made (some verdicts need none), so they say nothing.
bool ratePuzzle(Board& b, Switches& rating);

}  // namespace ineq
