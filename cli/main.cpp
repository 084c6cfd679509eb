// ineq: the batch tool for puzzle setters and scripts.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "model/puzzle_file.h"
#include "screen/png.h"
#include "solver/solver_app.h"

namespace {

// Draws the solver's first screen for the puzzle in file and writes it as a PNG.
int showCommand(const std::string& file, const std::string& out, int scale) {
    ineq::Board board;
    try {
        ineq::readPuzzle(file, board);
    } catch (const ineq::PuzzleFileError& e) {
        std::fprintf(stderr, "ineq: %s\n", e.what());
        return 1;
    }
    ineq::setUpFromGivens(board);
    ineq::NullBackend backend;
    ineq::Screen screen(backend);
    ineq::Engine engine;
    screen.setGraphicsMode();
    ineq::drawSolverStart(screen, board, engine);
    std::string error;
    if (!ineq::writePng(screen.frame(), out, scale, error)) {
        std::fprintf(stderr, "ineq: %s: %s\n", out.c_str(), error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"ineq: check, rate and draw 5x5 inequality puzzles"};
    app.require_subcommand(1);

    std::string showFile, showOut;
    int showScale = 3;
    CLI::App* show = app.add_subcommand("show", "Write the solver's first screen for a puzzle as a PNG");
    show->add_option("FILE", showFile, "Puzzle file")->required();
    show->add_option("--png", showOut, "PNG file to write")->required();
    show->add_option("--scale", showScale, "Pixels per screen pixel")->check(CLI::Range(1, 16));

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    if (show->parsed()) return showCommand(showFile, showOut, showScale);
    return 2;
}
