// The explained path: the steps a person would take, one pattern a step. At each step the cheapest
// thing that changes the board as it stands: a single, else a sign's bounds, else the first
// pattern of the switched-on techniques in cost order that removes a candidate still there.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "check/check_puzzle.h"
#include "engine/engine.h"
#include "model/game_id.h"

namespace ineq {

struct ExplainedStep {
    std::string technique;               // the code the run reports under, "single" or "bounds"
    std::vector<FindingEntry> pattern;   // the pattern's entries, coloured as its preview colours them
    unsigned removes[5][5]{};            // [c][r]: bit k for each candidate it removes, all still there
    int enterCol = -1, enterRow = -1, enterDigit = 0;  // a single: the digit it enters
    std::string text;                    // the words, with the removals
};

// The next step on a board whose candidates are set up, or none when nothing changes it (or it
// has a contradiction).
std::optional<ExplainedStep> nextExplainedStep(const Board& b, const Switches& switches);
// Enters the step's digit and takes its removals off the board.
void applyExplainedStep(Board& b, const ExplainedStep& step);

struct ExplainedPath {
    std::vector<ExplainedStep> steps;
    Board end;
    CheckStatus status = CheckStatus::Open;
};
// The steps from a set-up board until none changes it; the board they leave and its status.
ExplainedPath explainPath(const Board& start, const Switches& switches);

// "3,4,5" for bits 3, 4 and 5.
std::string digitsText(unsigned digits);

}  // namespace ineq
