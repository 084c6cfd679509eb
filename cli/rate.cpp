// ineq rate: the techniques each puzzle needs, as the generator rates them.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "check/check_puzzle.h"
#include "cli/command.h"
#include "cli/commands.h"
#include "cli/input.h"
#include "cli/output.h"
#include "engine/techniques.h"
#include "generate/generate.h"

namespace ineq::cli {

namespace {

// The verdict of the check with every technique.
CheckStatus checkedAll(Board board) {
    Engine all(everyTechnique());
    checkPuzzle(board, all);
    return checkStatus(all);
}

}  // namespace

int rate(const std::vector<std::string>& files, bool json) {
    int status = 0;
    for (const std::string& file : files) {
        Board board;
        if (std::string error = readInput(file, board); !error.empty()) {
            status = 1;
            reportUnreadable(file, error, json);
            continue;
        }
        Switches rating;
        const bool solved = ratePuzzle(board, rating);
        const auto codes = techniqueCodes(rating);
        // Unsolved: a contradiction (no solution) or open, as the check with every technique tells.
        const CheckStatus verdict = solved ? CheckStatus::Solved : checkedAll(board);
        const bool contradiction = verdict == CheckStatus::Contradiction;
        if (json) {
            nlohmann::ordered_json line;
            line["file"] = file;
            line["solved"] = solved;
            line["status"] = statusName(verdict);
            line["techniques"] = solved ? codes : std::vector<std::string>{};
            outJson(line);
        } else if (contradiction) {
            outf("%s: contradiction: the logic finds no solution\n", file.c_str());
        } else if (!solved) {
            outf("%s: not solved by %s techniques\n", file.c_str(), allTechniques().c_str());
        } else {
            std::string list;
            for (const std::string& code : codes) list += (list.empty() ? "" : " ") + code;
            outf("%s: %s\n", file.c_str(), list.empty() ? "no technique" : list.c_str());
        }
    }
    return status;
}

namespace {

struct RateCommand final : Command {
    std::vector<std::string> files;
    bool json = false;

    void add(CLI::App& app) override {
        sub = app.add_subcommand("rate", "The techniques each puzzle needs, as the generator rates them");
        sub->footer(techniqueTable() + "\nExample: ineq rate --json batch/*.txt");
        sub->add_option("FILE", files, "Puzzle files")->required();
        sub->add_flag("--json", json, "One JSON object per file and line");
    }
    int run() override { return withinInputLimit(files) ? rate(files, json) : 2; }
};

}  // namespace

std::unique_ptr<Command> rateCommand() { return std::make_unique<RateCommand>(); }

}  // namespace ineq::cli
