#include <cstdio>

#include "check/check_puzzle.h"
#include "cli/commands.h"
#include "cli/input.h"
#include "cli/output.h"
#include "engine/techniques.h"
#include "model/puzzle_file.h"
#include "screen/png.h"
#include "views/solver_view.h"

namespace ineq::cli {

bool readShownBoard(const std::string& file, bool solution, Board& board) {
    if (!readSetUp(file, board, false)) return false;
    if (!solution) return true;
    Engine all(everyTechnique());
    checkPuzzle(board, all);
    if (checkStatus(all) == CheckStatus::Solved) return true;
    std::fprintf(stderr, "ineq: %s: the logic does not solve it\n", file.c_str());
    return false;
}

// Draws the solver's first screen for the puzzle in file and writes it as a PNG, to standard output
// when png is "-".
int show(const std::string& file, const std::string& png, int scale, bool solution) {
    Board board;
    if (!readShownBoard(file, solution, board)) return 1;
    return writeSolverScreen(board, Switches{}, png, scale) ? 0 : 1;
}

bool writeSolverScreen(const Board& board, const Switches& switches, const std::string& png, int scale) {
    NullBackend backend;
    Screen screen(backend);
    const Engine engine(switches);
    screen.setGraphicsMode();
    drawSolverStart(screen, board, engine);
    std::string error;
    if (png == "-") {
        std::string bytes;
        if (!encodePng(screen.frame(), scale, bytes, error)) {
            std::fprintf(stderr, "ineq: %s\n", error.c_str());
            return false;
        }
        outBytes(bytes);
        return true;
    }
    if (!writePng(screen.frame(), png, scale, error)) {
        std::fprintf(stderr, "ineq: %s: %s\n", png.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace ineq::cli
