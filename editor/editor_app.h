// The editor program: type a puzzle in or load one, see after every key what the logic leaves, save it.
#pragma once

#include "screen/screen.h"

namespace ineq {

// The whole program from graphics mode to its end; returns the exit status.
int runEditor(Screen& s);

}  // namespace ineq
