/*
 * Draws the editor's screen in parts, so that a movement key repaints the cursor and leaves the
 * digits and signs alone. Each call of editorDrawBoard brings the switch panel up to date, then
 * paints the cursor, the contents or both. EditorView carries the place of the last drawn cursor
 * from call to call, so the same one has to be passed while its screen stands.
 */
#include "views/editor_view.h"

#include <string>

#include "engine/techniques.h"
#include "model/colour_commands.h"
#include "screen/board_view.h"
#include "screen/strokes.h"
#include "screen/switch_panel.h"

namespace ineq {

void editorSwitchPanel(Screen& s, const Switches& e, const EditorView& v) {
    for (const Technique& t : kTechniques)
        if (t.editorRow != 0) printSwitchLine(s, {33, 36, false}, t.editorRow, t.key, t.editorLabel, e.*t.flag == 1);
    // An odd coordinate lies between cells: (3, 0) is the gap between those at (2, 0) and (4, 0).
    // Away from gaps the old legend is overwritten with blanks, as nothing here clears the screen.
    const bool onGap = v.cursorX % 2 == 1 || v.cursorY % 2 == 1;
    if (!onGap) {
        s.locate(16, 33);
        s.print("       ");
        s.locate(17, 33);
        s.print("       ");
        return;
    }
    s.locate(16, 33);
    s.print("1 for");
    s.locate(17, 33);
    s.print("2 for ");
    auto sign = v.cursorX % 2 == 1 ? drawAcrossSign : drawDownSign;
    s.circle(305, 124, 0, 0);
    sign(s, 1, colour::kLightGrey);
    s.circle(305, 132, 0, 0);
    sign(s, 2, colour::kLightGrey);
}

namespace {

// The cursor's three boxes at a lattice position: the large grid in one colour, the small ones in another.
void cursorBoxes(Screen& s, int x, int y, int large, int small) {
    s.box(18 * x, 25 + 18 * y, 18 * x + 18, 43 + 18 * y, large);
    s.box(170 + 9 * x, 25 + 9 * y, 179 + 9 * x, 34 + 9 * y, small);
    s.box(170 + 9 * x, 118 + 9 * y, 179 + 9 * x, 127 + 9 * y, small);
}

bool isMove(char key) { return key == 'i' || key == 'j' || key == 'k' || key == 'm'; }

void drawContents(Screen& s, const Board& b) {
    drawCells(
        s, b, [&](int k, int c, int r) { drawSmallDigit(s, k, b.cand[c][r][k] == 1 ? colour::kBlue : colour::kBlack); },
        [&](int digit) { drawBigDigitOnBlank(s, digit); });
    drawSigns(s, b);
}

}  // namespace

void editorDrawBoard(Screen& s, const Board& b, const Engine& e, EditorView& v, char key) {
    editorSwitchPanel(s, e, v);
    s.setTextColour(15);
    if (isMove(key) || !v.cursorDrawn) {
        // Colour 0 wipes the old cursor, then the grid's boxes are redrawn, and the new cursor
        // goes over them last.
        cursorBoxes(s, v.drawnX, v.drawnY, 0, 0);
        drawBoardBoxes(s);
        cursorBoxes(s, v.cursorX, v.cursorY, 2, 4);
        v.drawnX = v.cursorX;
        v.drawnY = v.cursorY;
        v.cursorDrawn = true;
    }
    if (!isMove(key)) drawContents(s, b);
    s.setTextColour(15);
}

}  // namespace ineq
