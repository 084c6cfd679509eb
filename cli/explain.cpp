// ineq solve --explain and ineq hint: the explained path, in words, in JSON and as a picture.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "check/explain.h"
#include "cli/commands.h"
#include "cli/input.h"
#include "cli/output.h"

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

// The solver's screen for the board with the step's pattern in its preview colours and its
// removals in the red the eliminations view gives marks (that view alone would hide the pattern).
bool writeHintPng(const Board& start, const Switches& switches, const ExplainedStep* step, const std::string& png,
                  int scale) {
    Board board = start;
    clearMarksAndColours(board);
    if (step) {
        for (const FindingEntry& e : step->pattern) board.candColour[e.col][e.row][e.digit] = e.colour;
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r)
                for (int k = 1; k <= 5; ++k)
                    if (step->removes[c][r] >> k & 1u) board.candColour[c][r][k] = "c4";
    }
    return writeSolverScreen(board, switches, png, scale);
}

}  // namespace

int explain(const std::string& file, const Switches& switches, bool json) {
    Board board;
    if (!readSetUp(file, board, json)) return 1;
    const ExplainedPath path = explainPath(board, switches);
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

int hint(const std::string& file, const Switches& switches, bool json, const std::string& png, int scale) {
    Board board;
    if (!readSetUp(file, board, json && png != "-")) return 1;
    const std::optional<ExplainedStep> step = nextExplainedStep(board, switches);
    if (!png.empty() && !writeHintPng(board, switches, step ? &*step : nullptr, png, scale)) return 1;
    // A picture on standard output is all that is written there.
    if (png == "-") return 0;
    if (step) {
        if (json)
            outJson(stepJson(1, *step));
        else
            outf("%s\n", step->text.c_str());
        return 0;
    }
    // No step: the board is solved, or the logic is stuck, or it has a contradiction.
    const CheckStatus status = boardStatus(board);
    if (json)
        outJson(endJson(file, status, board));
    else
        outf("%s: %s, no step left\n", file.c_str(), statusName(status));
    return 0;
}

}  // namespace ineq::cli
