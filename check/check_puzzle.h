// How far the engine gets on a puzzle alone: apply runs from the givens until nothing changes.
#pragma once

#include "engine/engine.h"

namespace ineq {

enum class CheckStatus { Solved, Open, Contradiction };

// Sets the candidates up from the givens, repeats apply runs until the candidate count stops
// changing, then evaluates the board. Reads the switches of e; returns the candidate count.
int checkPuzzle(Board& b, Engine& e);
// The verdict of the last evaluation: a contradiction first, then solved, else open.
CheckStatus checkStatus(const Engine& e);

}  // namespace ineq
