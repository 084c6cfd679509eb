// The messages a program shows when a puzzle file cannot be opened, read or written, each waiting
// for the key e, and the question whether to save. Whether a beep sounds is the program's choice.
#pragma once

#include <functional>
#include <string>

#include "model/puzzle_file.h"
#include "screen/screen.h"

namespace ineq {

// On the next lines: the text, then "press e to finish".
void showFileMessage(Screen& s, const std::string& text, bool beep);
// "bad filename. press e to finish" at the top left.
void showBadFileName(Screen& s, bool beep);

// "do you want to save this?" at the top, until y and a name save the board or the answer is n; after
// a bad name or a failed write, its message (with a beep when beep) and redraw, then the question again.
// A name already taken is replaced only after "NAME exists. replace it?" is answered y; n redraws and
// goes back to the name dialogue.
void saveQuestion(Screen& s, const Board& b, bool beep, const std::function<void()>& redraw);

// Runs a program's flow inside its failure trap: a missing file, a file that is not a puzzle and a
// bad name get their message, with one beep, and a wait for e; any other failure ends the program at
// once. Returns the flow's status, or 1 after a failure.
template <typename Flow>
int withFailureTrap(Screen& s, Flow flow) {
    try {
        return flow();
    } catch (const FileNotFound& f) {
        showFileMessage(s, "I can't find a file called " + f.name, true);
    } catch (const NotPuzzleFile& f) {
        showFileMessage(s, "not a puzzle file: " + f.name, true);
    } catch (const BadFileName&) {
        showBadFileName(s, true);
    } catch (const std::exception&) {
        // Any other failure ends the program at once.
    }
    return 1;
}

}  // namespace ineq
