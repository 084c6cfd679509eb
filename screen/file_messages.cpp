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

namespace {

// Reads keys until y or n arrives; every other key is ignored.
char yesOrNo(Screen& s) {
    std::string key;
    while (key != "y" && key != "n") key = s.pollKey();
    return key[0];
}

void askToSave(Screen& s) {
    s.fillBox(0, 0, 320, 23, 0);
    s.locate(1, 1);
    s.print("do you want to save this?");
    s.endLine();
}

// Something stands at the name that a save would replace: anything but a directory, which the writer
// cannot replace and reports as a failed save.
bool nameTaken(const std::string& name) {
    const std::string kind = entryKind(name);
    return !kind.empty() && kind != "a directory";
}

// On the line under the name: whether to replace what stands there.
bool replaceAgreed(Screen& s, const std::string& name) {
    s.print(name + " exists. replace it?");
    s.endLine();
    return yesOrNo(s) == 'y';
}

}  // namespace

void saveQuestion(Screen& s, const Board& b, bool beep, const std::function<void()>& redraw) {
    askToSave(s);
    if (yesOrNo(s) == 'n') return;
    for (;;) {
        try {
            const std::string name = fileNameDialogue(s);
            if (nameTaken(name) && !replaceAgreed(s, name)) {
                // Back to the name dialogue, on the screen as it stood when the dialogue first asked.
                redraw();
                askToSave(s);
                continue;
            }
            writePuzzle(name, b);
            s.puzzleOpened(name);
            return;
        } catch (const BadFileName&) {
            showBadFileName(s, beep);
        } catch (const SaveFailed& f) {
            showFileMessage(s, "I can't save a file called " + f.name, beep);
        }
        redraw();
        askToSave(s);
        if (yesOrNo(s) == 'n') return;
    }
}

}  // namespace ineq
