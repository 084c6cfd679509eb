#include <cstdio>

#include "cli/commands.h"
#include "model/puzzle_file.h"
#include "screen/png.h"
#include "solver/solver_app.h"

namespace ineq::cli {

// Draws the solver's first screen for the puzzle in file and writes it as a PNG.
int show(const std::string& file, const std::string& png, int scale) {
    Board board;
    try {
        readPuzzle(file, board);
    } catch (const PuzzleFileError& e) {
        std::fprintf(stderr, "ineq: %s\n", e.what());
        return 1;
    }
    setUpFromGivens(board);
    NullBackend backend;
    Screen screen(backend);
    Engine engine;
    screen.setGraphicsMode();
    drawSolverStart(screen, board, engine);
    std::string error;
    if (!writePng(screen.frame(), png, scale, error)) {
        std::fprintf(stderr, "ineq: %s: %s\n", png.c_str(), error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace ineq::cli
