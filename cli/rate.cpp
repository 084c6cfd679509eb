// ineq rate: the techniques each puzzle needs, as the generator rates them.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "check/check_puzzle.h"
#include "cli/command.h"
#include "cli/commands.h"
#include "cli/input.h"
#include "cli/output.h"
#include "cli/parallel.h"
#include "engine/techniques.h"
#include "generate/generate.h"

namespace ineq::cli {

namespace {

// The verdict of the check with every technique.
CheckStatus checkedAll(Board board) {
    // The board came in by value, so what the check enters stays out of the caller's board.
    Engine all(everyTechnique());
    checkPuzzle(board, all);
    return checkStatus(all);
}

// Filled by rateFile and read by print. With an error set, the other fields keep their defaults
// and print does not look at them.
struct RateResult {
    std::string error;  // empty when the file was read
    bool solved = false;
    CheckStatus verdict = CheckStatus::Open;
    Switches rating;
};

// Prints nothing itself: a read error travels in the result, for print to tell.
RateResult rateFile(const std::string& file) {
    RateResult result;
    Board board;
    result.error = readInput(file, board);
    if (!result.error.empty()) return result;
    result.solved = ratePuzzle(board, result.rating);
    // Unsolved: a contradiction (no solution) or open, as the check with every technique tells.
    result.verdict = result.solved ? CheckStatus::Solved : checkedAll(board);
    return result;
}

// The order of the branches matters: a contradiction is also unsolved, so it is tested first, or
// it would be told as a puzzle the techniques are too weak for.
void print(const std::string& file, const RateResult& r, bool json) {
    if (!r.error.empty()) {
        reportUnreadable(file, r.error, json);
        return;
    }
    const auto codes = techniqueCodes(r.rating);
    if (json) {
        nlohmann::ordered_json line;
        line["file"] = file;
        line["solved"] = r.solved;
        line["status"] = statusName(r.verdict);
        // Codes gathered on a puzzle that stayed unsolved are dropped. An empty array beside a
        // true "solved" means that no technique was needed.
        line["techniques"] = r.solved ? codes : std::vector<std::string>{};
        outJson(line);
    } else if (r.verdict == CheckStatus::Contradiction) {
        outf("%s: contradiction: the logic finds no solution\n", file.c_str());
    } else if (!r.solved) {
        outf("%s: not solved by %s techniques\n", file.c_str(), allTechniques().c_str());
    } else {
        std::string list;
        // The space goes before each code but the first, so the list has none at its end.
        for (const std::string& code : codes) list += (list.empty() ? "" : " ") + code;
        outf("%s: %s\n", file.c_str(), list.empty() ? "no technique" : list.c_str());
    }
}

}  // namespace

// Returns 1 when at least one file could not be read, else 0; a contradiction or an unsolved
// puzzle leaves the status alone.
int rate(const std::vector<std::string>& files, bool json, int jobs) {
    int status = 0;
    forEachFile<RateResult>(files, jobs, rateFile, [&](const std::string& file, const RateResult& result) {
        print(file, result, json);
        if (!result.error.empty()) status = 1;
    });
    return status;
}

namespace {

struct RateCommand final : Command {
    std::vector<std::string> files;
    bool json = false;
    int jobs = defaultJobs();

    void add(CLI::App& app) override {
        sub = app.add_subcommand("rate", "The techniques each puzzle needs, as the generator rates them");
        sub->footer(techniqueTable() + "\nExample: ineq rate --json batch/*.txt");
        sub->add_option("FILE", files, "Puzzle files")->required();
        sub->add_flag("--json", json, "One JSON object per file and line");
        sub->add_option("-j,--jobs", jobs, "Files rated at once (default: the number of cores)")
            ->check(CLI::Range(1, 256))
            ->capture_default_str();
    }
    // When withinInputLimit refuses the list, the command ends with 2 and rates nothing.
    int run() override { return withinInputLimit(files) ? rate(files, json, jobs) : 2; }
};

}  // namespace

std::unique_ptr<Command> rateCommand() { return std::make_unique<RateCommand>(); }

}  // namespace ineq::cli
