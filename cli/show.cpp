/*
 * Turns a puzzle file into a picture of the solver's opening screen. The command first refuses
 * options that do not fit together, then passes an SVG request to showSvg and a PNG request to
 * show. There readShownBoard fills the board and writeSolverScreen draws it on a Screen over a
 * NullBackend and encodes the frame. Wrong usage ends with 2; a PNG request whose file cannot be
 * read, solved as asked or written ends with 1.
 */
#include <cstdio>

#include "check/check_puzzle.h"
#include "cli/command.h"
#include "cli/commands.h"
#include "cli/input.h"
#include "cli/output.h"
#include "engine/techniques.h"
#include "model/puzzle_file.h"
#include "screen/png.h"
#include "views/solver_view.h"

namespace ineq::cli {

// With solution set, the check works on the caller's own board, so on success that board holds the
// solved grid. After false it is not meant to be drawn.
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

// The switches only set up the engine that drawSolverStart is given. show passes default ones even
// for a solved board, whatever techniques solved it.
bool writeSolverScreen(const Board& board, const Switches& switches, const std::string& png, int scale) {
    NullBackend backend;
    Screen screen(backend);
    const Engine engine(switches);
    screen.setGraphicsMode();
    drawSolverStart(screen, board, engine);
    std::string error;
    // The picture is encoded whole in memory before a byte goes out, so a failed encoding leaves
    // standard output empty.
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

namespace {

struct ShowCommand final : Command {
    std::string file, png, svg;
    int scale = 3;
    bool solution = false;

    void add(CLI::App& app) override {
        sub = app.add_subcommand("show", "Draw a puzzle: the solver's first screen as a PNG, or the printed grid as an SVG");
        sub->footer("Exactly one of --png and --svg.\nExample: ineq show puzzles/easy1.txt --png easy1.png --scale 2");
        sub->add_option("FILE", file, "Puzzle file")->required();
        sub->add_option("--png", png, "PNG file to write, or - for standard output");
        sub->add_option("--svg", svg, "SVG file of the grid as ineq print draws it, or - for standard output");
        sub->add_option("--scale", scale, "Pixels per screen pixel of the PNG")->check(CLI::Range(1, 16))->capture_default_str();
        sub->add_flag("--solution", solution, "Draw the board the logic solves instead (" + allTechniques() + " techniques)");
    }
    int run() override {
        // Neither option gives 0 and both give 2, so one test refuses both cases.
        if (sub->count("--png") + sub->count("--svg") != 1) {
            std::fprintf(stderr, "ineq: show: give exactly one of --png and --svg (see ineq show --help)\n");
            return 2;
        }
        // An option given with an empty value still counts as given, so it passes the test above
        // and has to be caught here.
        if ((sub->count("--png") != 0 && png.empty()) || (sub->count("--svg") != 0 && svg.empty())) {
            std::fprintf(stderr, "ineq: show: --png and --svg need a file name, or - for standard output\n");
            return 2;
        }
        if (sub->count("--svg") != 0) {
            // scale holds 3 even when the user said nothing, so only the count tells whether
            // --scale was given.
            if (sub->count("--scale") != 0) {
                std::fprintf(stderr, "ineq: show: --scale goes with --png only (an SVG has no pixels)\n");
                return 2;
            }
            return showSvg(file, svg, solution);
        }
        // Asked before the puzzle is read, so that a refusal costs no drawing.
        if (png == "-" && binaryToTerminal("show", "a PNG", "--png")) return 2;
        return show(file, png, scale, solution);
    }
};

}  // namespace

std::unique_ptr<Command> showCommand() { return std::make_unique<ShowCommand>(); }

}  // namespace ineq::cli
