// How far the engine gets on a puzzle alone: from the givens until the techniques change nothing.
#pragma once

#include "engine/engine.h"

namespace ineq {

enum class CheckStatus { Solved, Open, Contradiction };

// Sets the candidates up from the givens, brings them to a state that an apply run of solveStep
// leaves as it is, then evaluates the board. Reads the switches of e; returns the candidate count.
// Each technique runs alone there, a costly one only where the cheaper ones have stalled; tells no
// observer; leaves no pattern colours.
int checkPuzzle(Board& b, Engine& e);
// The same by whole apply runs of solveStep until the candidate count stops changing. Both end in
// such a state, and in the same one unless the forced partners, the sign forcing of the colour test
// or the forcing extension leave more than one within reach (rare on a board with a solution).
int checkPuzzleByRuns(Board& b, Engine& e);
// The verdict of the last evaluation: a contradiction first, then solved, else open.
CheckStatus checkStatus(const Engine& e);

}  // namespace ineq
