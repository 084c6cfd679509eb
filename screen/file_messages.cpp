/*
 * Prints a message or question on the screen and then blocks on the keyboard until an accepted key
 * arrives. saveQuestion builds on the two message functions and loops until the board is written
 * or the answer is n.
 */
#include "screen/file_messages.h"

namespace ineq {

void showFileMessage(Screen& s, const std::string& text, bool beep) {
    s.endLine();
    s.print(text);
    s.endLine();
    s.print("press e to finish");
    s.endLine();
    if (beep) s.beep();
    s.waitForKey('e');
}

void showBadFileName(Screen& s, bool beep) {
    s.locate(1, 1);
    // The trailing spaces blank leftover text on the row, since each printed character replaces
    // its whole cell.
    s.print("bad filename. press e to finish     ");
    s.endLine();
    if (beep) s.beep();
    s.waitForKey('e');
}

void saveQuestion(Screen& s, const Board& b, bool beep, const std::function<void()>& redraw) {
    for (;;) {
        s.fillBox(0, 0, 320, 23, 0);
        s.locate(1, 1);
        s.print("do you want to save this?");
        s.endLine();
        // Case is kept in keys, so only lower-case y and n end this wait.
        std::string key;
        while (key != "y" && key != "n") key = s.pollKey();
        if (key == "n") return;
        try {
            // Either call may throw; the two failures caught here lead to the question again,
            // while any other exception leaves the function.
            writePuzzle(fileNameDialogue(s), b);
            return;
        } catch (const BadFileName&) {
            showBadFileName(s, beep);
        } catch (const SaveFailed& f) {
            showFileMessage(s, "I can't save a file called " + f.name, beep);
        }
        redraw();
    }
}

}  // namespace ineq
