/*
 * Builds the desktop editor's help text from the technique table, then hands it, the command line
 * and runEditor to the window runner, whose result becomes the exit status.
 */
#include <string>

#include "editor/editor_app.h"
#include "engine/techniques.h"
#include "screen/desktop.h"

int main(int argc, char** argv) {
    std::string keys;
    // Techniques lacking a solver row are left out here, though editorKey still accepts their
    // keys.
    for (const ineq::Technique& t : ineq::kTechniques)
        if (t.editorRow != 0 && t.solverRow != 0) keys += std::string(1, t.key) + ' ';
    const ineq::desktop::Program editor{
        "editor",
        "Edits a 5x5 inequality puzzle in a window, shows after every key what the solving logic leaves,\n"
        "and saves it. FILE is a puzzle file and GAME-ID a game ID (5:...): the editor starts on that\n"
        "puzzle. Without either it asks whether to load a puzzle file from the current folder.\n"
        "Keys: i m j k move up, down, left, right; on a cell 1 to 5 give a digit, 0 clears it; on a gap\n"
        "1 and 2 set a sign, 0 removes it; " + keys + "switch a technique, a all of them,\n"
        "# the forcing extension; e the end, after asking whether to save. F11 full screen.\n",
        true};
    // Passed as a function, runEditor loses its default argument; a null board brings the load
    // question.
    return ineq::desktop::runInWindow(editor, argc, argv, ineq::runEditor);
}
