// The editor program: type a puzzle in or load one, see after every key what the logic leaves, save it.
#pragma once

#include "model/board.h"
#include "screen/screen.h"

namespace ineq {

// The whole program from graphics mode to its end; returns the exit status. With a puzzle given,
// the load question is left out and editing starts on that puzzle as after loading it.
int runEditor(Screen& s, const Board* puzzle = nullptr);

}  // namespace ineq
