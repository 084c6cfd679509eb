// The solver's screen, which ineq show draws too: the switch panel, the board with the line above
// it, and the first screen before any key.
#pragma once

#include "engine/engine.h"
#include "screen/screen.h"

namespace ineq {

// The switch panel: key letters at column 33, labels at column 36, white when on, dark grey when off.
void drawSolverPanel(Screen& s, const Switches& e);
// The line above the board and the board view, in the eliminations view or the pattern view.
void showSolverBoard(Screen& s, const Board& b, const Engine& e, bool showElims);
// The screen the solver shows before the first key, for a board already set up from its givens.
void drawSolverStart(Screen& s, const Board& b, const Engine& e);

}  // namespace ineq
