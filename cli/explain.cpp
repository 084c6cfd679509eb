// ineq solve --explain and ineq hint: the explained path, in words, in JSON and as a picture, from the
// puzzle's givens or from a player's position.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "check/explain.h"
#include "cli/command.h"
#include "cli/commands.h"
#include "cli/input.h"
#include "cli/output.h"
#include "model/colour_commands.h"
#include "play/hint.h"
#include "play/position_file.h"

namespace ineq::cli {

namespace {

nlohmann::ordered_json stepJson(int n, const ExplainedStep& step) {
    nlohmann::ordered_json j;
    j["step"] = n;
    j["technique"] = step.technique;
    // The pattern's cells, each once, in the order the technique named them.
    std::vector<std::string> cells;
    for (const FindingEntry& e : step.pattern) {
        const std::string name = cellName(e.col, e.row);
        if (std::find(cells.begin(), cells.end(), name) == cells.end()) cells.push_back(name);
    }
    j["pattern"] = cells;
    j["removes"] = nlohmann::ordered_json::array();
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            if (step.removes[c][r] != 0)
                j["removes"].push_back({{"cell", cellName(c, r)}, {"digits", digitsText(step.removes[c][r])}});
    j["enters"] = nlohmann::ordered_json::array();
    if (step.enterDigit != 0)
        j["enters"].push_back({{"cell", cellName(step.enterCol, step.enterRow)}, {"digit", step.enterDigit}});
    j["text"] = step.text;
    return j;
}

nlohmann::ordered_json endJson(const std::string& file, CheckStatus status, const Board& b) {
    nlohmann::ordered_json j;
    j["file"] = file;
    j["status"] = statusName(status);
    j["board"] = cellTexts(b);
    return j;
}

// The puzzle and the player's position the command starts from. 0 when both are read, else the
// status after telling why: 2 for an --entered item at fault (its syntax is read before the file, a
// given's cell after), 1 for a file that cannot be read or a position of another puzzle.
int readStart(const std::string& file, const StartOptions& start, bool json, Board& puzzle, Position& p) {
    auto badEntry = [](const std::string& why) {
        std::fprintf(stderr, "ineq: --entered %s\n", why.c_str());
        return 2;
    };
    if (start.hasEntered) {
        Position scratch;
        if (std::string why = readEntryList(start.entered, ',', Board{}, scratch); !why.empty()) return badEntry(why);
    }
    if (std::string error = readInput(file, puzzle); !error.empty()) {
        reportUnreadable(file, error, json);
        return 1;
    }
    if (start.hasEntered) {
        if (std::string why = readEntryList(start.entered, ',', puzzle, p); !why.empty()) return badEntry(why);
    }
    if (start.positionFile.empty()) return 0;
    SavedPosition saved;
    try {
        saved = readPosition(start.positionFile);
    } catch (const PuzzleFileError& e) {
        reportUnreadable(start.positionFile, e.what(), json);
        return 1;
    }
    const std::string theirs = gameIdOf(saved.puzzle), ours = gameIdOf(puzzle);
    if (theirs != ours) {
        reportUnreadable(start.positionFile,
                         start.positionFile + ": a position of another puzzle (" + theirs + ") than " + file + " (" + ours + ")",
                         json);
        return 1;
    }
    p = saved.position;
    return 0;
}

// The position's wrong entries (as the hint calls them): their cells, and the words for each in one
// line, in cell order. False when there are none.
bool tellWrong(const Board& puzzle, const PuzzleSolution& solution, const Position& p, bool json, const char* prefix) {
    bool wrong[5][5];
    if (wrongEntries(puzzle, solution, p, wrong) == 0) return false;
    std::vector<std::string> cells;
    std::string text;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            if (wrong[c][r]) {
                cells.push_back(cellName(c, r));
                text.append(text.empty() ? "" : "; ").append(wrongEntryText(puzzle, solution, p, c, r));
            }
    if (json) {
        nlohmann::ordered_json j;
        j["wrong"] = cells;
        j["text"] = text;
        outJson(j);
    } else {
        outf("%s%s\n", prefix, text.c_str());
    }
    return true;
}

// The solver's screen for the hint's board: a step's pattern in its preview colours and its
// removals in the red the eliminations view gives marks (that view alone would hide the pattern),
// or the wrong entries' digits in that red.
bool writeHintPng(const Hint& hint, const Switches& switches, const std::string& png, int scale) {
    Board board = hint.board;
    clearMarksAndColours(board);
    if (hint.kind == HintKind::Step) {
        for (const FindingEntry& e : hint.step.pattern) board.candColour[e.col][e.row][e.digit] = e.colour;
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r)
                for (int k = 1; k <= 5; ++k)
                    if (hint.step.removes[c][r] >> k & 1u) board.candColour[c][r][k] = colour::kRed;
    }
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            if (hint.kind == HintKind::WrongEntry && hint.wrong[c][r]) board.candColour[c][r][board.cand[c][r][0]] = colour::kRed;
    return writeSolverScreen(board, switches, png, scale);
}

}  // namespace

int explain(const std::string& file, const Switches& switches, bool json, const StartOptions& start) {
    Board puzzle;
    Position p;
    if (const int status = readStart(file, start, json, puzzle, p); status != 0) return status;
    const PuzzleSolution solution = solvePuzzle(puzzle);
    // The wrong entries first; the path then goes on without them.
    if (tellWrong(puzzle, solution, p, json, "wrong: ")) {
        bool wrong[5][5];
        wrongEntries(puzzle, solution, p, wrong);
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r)
                if (wrong[c][r]) p.entered[c][r] = 0;
    }
    const ExplainedPath path = explainPath(positionBoard(puzzle, p), switches);
    for (std::size_t i = 0; i < path.steps.size(); ++i) {
        if (json)
            outJson(stepJson(int(i + 1), path.steps[i]));
        else
            outf("step %zu: %s\n", i + 1, path.steps[i].text.c_str());
    }
    if (json)
        outJson(endJson(file, path.status, path.end));
    else
        printBoardText(file, statusName(path.status), path.end);
    return 0;
}

int hint(const std::string& file, const Switches& switches, bool json, const std::string& png, int scale,
         const StartOptions& start) {
    Board puzzle;
    Position p;
    if (const int status = readStart(file, start, json && png != "-", puzzle, p); status != 0) return status;
    const PuzzleSolution solution = solvePuzzle(puzzle);
    const Hint h = hintFor(puzzle, solution, p, switches);
    if (!png.empty() && !writeHintPng(h, switches, png, scale)) return 1;
    // A picture on standard output is all that is written there.
    if (png == "-") return 0;
    if (h.kind == HintKind::WrongEntry) {
        tellWrong(puzzle, solution, p, json, "");
    } else if (h.kind == HintKind::Step) {
        if (json)
            outJson(stepJson(1, h.step));
        else
            outf("%s\n", h.step.text.c_str());
    } else if (json) {
        // No step: the board is solved, or the logic is stuck, or it has a contradiction.
        outJson(endJson(file, h.status, h.board));
    } else {
        outf("%s: %s, no step left\n", file.c_str(), statusName(h.status));
    }
    return 0;
}

namespace {

struct HintCommand final : Command {
    // Every technique by default, so that a puzzle of one solution always has a next step.
    std::string file, techniques = "all", png;
    int scale = 3;
    bool json = false;
    StartFlags from;

    void add(CLI::App& app) override {
        sub = app.add_subcommand("hint", "The next step a person would take, named and explained");
        sub->footer(techniqueTable() + "\nExample: ineq hint --png hint.png puzzles/pairs.txt\n"
                                       "Example: ineq hint --entered a1=2,c4=1 puzzles/pairs.txt");
        sub->add_option("FILE", file, "Puzzle file")->required();
        sub->add_option("--techniques", techniques,
                        "Comma-separated codes (below), or all (the default): " + allTechniques() +
                            ", so that a puzzle of one solution always has a next step; solver: " +
                            solverTechniques() + "; none")
            ->capture_default_str();
        from.add(sub);
        sub->add_flag("--json", json, "The step as one JSON object");
        sub->add_option("--png", png,
                        "Also draw the solver's board with the step's pattern and removals, to this PNG file "
                        "(- for standard output, then nothing else is written there)");
        sub->add_option("--scale", scale, "Pixels per screen pixel of the PNG")->check(CLI::Range(1, 16))->capture_default_str();
    }
    int run() override {
        Switches switches;
        if (!readTechniques("--techniques", techniques, switches) || !from.read(sub)) return 2;
        if (sub->count("--png") != 0 && png.empty()) {
            std::fprintf(stderr, "ineq: hint: --png needs a file name, or - for standard output\n");
            return 2;
        }
        if (png == "-" && binaryToTerminal("hint", "a PNG", "--png")) return 2;
        return hint(file, switches, json, png, scale, from.start);
    }
};

}  // namespace

std::unique_ptr<Command> hintCommand() { return std::make_unique<HintCommand>(); }

}  // namespace ineq::cli
