#include <nlohmann/json.hpp>

#include <cstdio>

#include "check/check_puzzle.h"
#include "cli/command.h"
#include "cli/commands.h"
#include "cli/input.h"
#include "cli/output.h"
#include "cli/parallel.h"
#include "model/puzzle_file.h"

namespace ineq::cli {

namespace {

struct CheckResult {
    std::string error;  // empty when the file was read
    CheckStatus status = CheckStatus::Open;
    int candidates = 0;
    std::string json;  // the JSON line, without its line break, when JSON was asked for
};

// The JSON line is made here, on the worker, rather than by the thread that writes the lines in order.
CheckResult checkFile(const std::string& file, const Switches& switches, bool json) {
    CheckResult result;
    Board board;
    result.error = readInput(file, board);
    if (!result.error.empty()) return result;
    Engine engine(switches);
    result.candidates = checkPuzzle(board, engine);
    result.status = checkStatus(engine);
    if (!json) return result;
    // The members after the name, which need no escaping: each cell's candidates, row by row, as a
    // string of digits.
    std::string members = ",\"status\":\"" + std::string(statusName(result.status)) +
                          "\",\"candidates\":" + std::to_string(result.candidates) + ",\"cells\":[";
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c) {
            members += r + c == 0 ? "\"" : ",\"";
            for (int k = 1; k <= 5; ++k)
                if (board.cand[c][r][k] == 1) members += char('0' + k);
            members += '"';
        }
    members += ']';
    // Only the name may need escaping, or its bytes beside it: by hand where it needs neither.
    result.json = plainJsonString(file) ? "{\"file\":\"" + file + '"' + members + '}'
                                        : jsonTextWith(nlohmann::ordered_json{{"file", file}}, members);
    return result;
}

void print(const std::string& file, const CheckResult& r, bool json) {
    if (!r.error.empty()) {
        reportUnreadable(file, r.error, json);
    } else if (json) {
        outf("%s\n", r.json.c_str());
    } else if (r.status == CheckStatus::Open) {
        outf("%s: open (%s)\n", file.c_str(), counted(r.candidates, "candidate").c_str());
    } else {
        outf("%s: %s\n", file.c_str(), statusName(r.status));
    }
}

}  // namespace

int check(const std::vector<std::string>& files, const CheckOptions& options) {
    int status = 0;
    forEachFile<CheckResult>(
        files, options.jobs, [&](const std::string& file) { return checkFile(file, options.switches, options.json); },
        [&](const std::string& file, const CheckResult& result) {
            print(file, result, options.json);
            if (!result.error.empty()) status = 1;
        });
    return status;
}

namespace {

struct CheckCommand final : Command {
    std::vector<std::string> files;
    std::string techniques = "all";
    CheckOptions options;

    void add(CLI::App& app) override {
        sub = app.add_subcommand("check", "How far the logic gets on each puzzle: solved, open or contradiction");
        sub->footer(techniqueTable() + "\nExample: ineq check --techniques np,hp,xw --json puzzles/*.txt");
        sub->add_option("FILE", files, "Puzzle files")->required();
        sub->add_option("--techniques", techniques,
                        "Comma-separated codes (below), or all: " + allTechniques() + " (the default), solver: " +
                            solverTechniques() + ", none")
            ->capture_default_str();
        sub->add_flag("--json", options.json, "One JSON object per file and line");
        sub->add_option("-j,--jobs", options.jobs, "Files checked at once (default: the number of cores)")
            ->check(CLI::Range(1, 256))
            ->capture_default_str();
    }
    int run() override {
        if (!withinInputLimit(files) || !readTechniques("--techniques", techniques, options.switches)) return 2;
        return check(files, options);
    }
};

}  // namespace

std::unique_ptr<Command> checkCommand() { return std::make_unique<CheckCommand>(); }

}  // namespace ineq::cli
