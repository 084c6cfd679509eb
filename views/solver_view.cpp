/*
 * Draws the solver's screen; the start screen clears it once, then builds on the panel and board
 * routines, which make no clear call themselves.
 */
#include "views/solver_view.h"

#include "engine/techniques.h"
#include "screen/board_view.h"
#include "screen/switch_panel.h"

namespace ineq {

void drawSolverPanel(Screen& s, const Switches& e) {
    // Row 0 keeps a technique off the panel; t.flag is a member pointer selecting its switch in e,
    // and only 1 shows as on.
    for (const Technique& t : kTechniques)
        if (t.solverRow != 0) printSwitchLine(s, {33, 36, true}, t.solverRow, t.key, t.label, e.*t.flag == 1);
}

void showSolverBoard(Screen& s, const Board& b, const Engine& e, bool showElims) {
    s.locate(3, 1);
    s.print("press space for next solutions");
    s.endLine();
    drawBoard(s, b, {e.lastHiddenCount, e.lastPlacedCount, showElims});
}

void drawSolverStart(Screen& s, const Board& b, const Engine& e) {
    s.clear();
    drawSolverPanel(s, e);
    s.locate(22, 33);
    s.print("press e");
    s.endLine();
    s.locate(23, 33);
    s.print("to end");
    s.endLine();
    // Passing false opens in the pattern view.
    showSolverBoard(s, b, e, false);
}

}  // namespace ineq
