// The editor's screen: the three grids of the board view with a cursor, the switch panel with its
// sign legend, and the puzzle drawn as the last check left it.
#pragma once

#include "engine/engine.h"
#include "screen/screen.h"

namespace ineq {

struct EditorView {
    int cursorX = 0, cursorY = 0;  // on the 9x9 lattice of cells (both even) and gaps
    int drawnX = 0, drawnY = 0;    // where the cursor was drawn last
    bool cursorDrawn = false;
};

// The switches at the rows the table gives them (4..14), and the legend of the sign codes when the cursor is on a gap.
void editorSwitchPanel(Screen& s, const Switches& e, const EditorView& v);
// The panel, then the cursor after a movement key (or when not drawn yet), or else the contents:
// candidates, givens and entered digits on cleared boxes, and the signs. key 0 means none.
void editorDrawBoard(Screen& s, const Board& b, const Engine& e, EditorView& v, char key);

}  // namespace ineq
