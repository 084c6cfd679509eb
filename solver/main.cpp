/*
 * Builds the solver's help text from the technique table, then hands it with runSolver to the
 * desktop's window runner, whose result is the exit status.
 */
#include <string>

#include "engine/techniques.h"
#include "screen/desktop.h"
#include "solver/solver_app.h"

int main(int argc, char** argv) {
    std::string keys;
    // The same solverRow test as in isSolverKey, so the help names just the technique keys the key
    // loop accepts; the space after each key also parts the last one from "switch" below.
    for (const ineq::Technique& t : ineq::kTechniques)
        if (t.solverRow != 0) keys += std::string(1, t.key) + ' ';
    const ineq::desktop::Program solver{
        "solver",
        "Works through the logical solution of a 5x5 inequality puzzle step by step, in a window.\n"
        "FILE is a puzzle file and GAME-ID a game ID (5:...): the solver starts on that puzzle. Without\n"
        "either it asks for the name of a puzzle file in the current folder.\n"
        "Keys: " + keys + "switch a technique on or off, a all of them; h the other view;\n"
        "space one step; e one last step and the end. F11 full screen.\n",
        true};
    return ineq::desktop::runInWindow(solver, argc, argv, ineq::runSolver);
}
