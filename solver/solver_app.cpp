#include "solver/solver_app.h"

#include <string>

#include "engine/techniques.h"
#include "model/puzzle_file.h"
#include "screen/file_messages.h"
#include "views/solver_view.h"

namespace ineq {

namespace {

bool isSolverKey(char key) {
    if (key == 'a' || key == 'e' || key == ' ') return true;
    const Technique* t = techniqueForKey(key);
    // Same solverRow test as in drawSolverPanel, so a technique without a line on the panel can't
    // be switched by its key.
    return t && t->solverRow != 0;
}

// The key loop; returns the exit status when the program ends.
int solverLoop(Screen& s, Board& b, Engine& e) {
    bool showElims = false;
    for (;;) {
        showSolverBoard(s, b, e, showElims);
        // Poll until h or an accepted key; every other poll, an empty one included, sets lastKey.
        for (;;) {
            std::string key = s.pollKey();
            if (key == "h") {
                showElims = !showElims;
                break;
            }
            e.lastKey = key.empty() ? 0 : key[0];
            // Only the solver's keys get here, so the forcing extension's # never flips.
            if (key.size() == 1 && isSolverKey(key[0])) {
                toggleSwitch(e, key[0]);
                drawSolverPanel(s, e);
                e.previewMode = 1;
                solveStep(b, e);
                break;
            }
        }
        if (e.lastKey != ' ' && e.lastKey != 'e') continue;
        e.previewMode = 0;
        solveStep(b, e);
        bool contradiction = hasContradiction(b);
        if (e.lastKey != 'e' && !contradiction) continue;
        if (contradiction) {
            s.locate(1, 1);
            s.print("this puzzle has no solution");
            s.endLine();
            s.beep();
        }
        if (e.lastKey == 'e') return 0;
        s.locate(3, 1);
        s.print("press e to finish              ");
        s.endLine();
        s.waitForKey('e');
        return 0;
    }
}

}  // namespace

int runSolver(Screen& s, const Board* puzzle) {
    Board board;
    Engine engine;
    return withFailureTrap(s, [&] {
        s.setGraphicsMode();
        if (puzzle) {
            board = *puzzle;
        } else {
            const std::string name = fileNameDialogue(s);
            readPuzzle(name, board);
            s.puzzleOpened(name);
        }
        setUpFromGivens(board);
        drawSolverStart(s, board, engine);
        return solverLoop(s, board, engine);
    });
}

}  // namespace ineq
