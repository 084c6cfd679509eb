// The solver program: load a puzzle, switch techniques with single keys, step with the space key.
#pragma once

#include "engine/engine.h"
#include "screen/screen.h"

namespace ineq {

// The whole program from graphics mode to its end; returns the exit status. With a puzzle given,
// the name dialogue is left out and the program starts as after loading that puzzle from a file.
int runSolver(Screen& s, const Board* puzzle = nullptr);

}  // namespace ineq
