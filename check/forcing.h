// The forcing extension of the colour test: groups of three or more options of which one must hold.
#pragma once

#include "engine/engine.h"

namespace ineq {

// The group tests for the current assumed colour: the places of each digit in each column and in
// each row, then the candidates of each cell. A group whose every option sees the assumed colour
// proves it false (its whole colour class leaves cand); a group with one option left forces it.
void forcingGroups(Board& b, Engine& e);

}  // namespace ineq
