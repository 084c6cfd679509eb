/*
 * Counts the solutions of each puzzle file and tells the counts as text or JSON. verifyFile reads
 * and counts one file, keeping a read error in its result, and forEachFile brings it together with
 * print. The limit goes to both: it bounds the search, and it decides how print words the count.
 * The counts do not change the exit status, which tells only of unreadable files and refused
 * arguments.
 */
#include <nlohmann/json.hpp>

#include <cstdio>

#include "check/verify.h"
#include "cli/command.h"
#include "cli/commands.h"
#include "cli/input.h"
#include "cli/output.h"
#include "cli/parallel.h"
#include "model/puzzle_file.h"

namespace ineq::cli {

namespace {

struct VerifyResult {
    std::string error;  // empty when the file was read
    int solutions = 0;
};

VerifyResult verifyFile(const std::string& file, int limit) {
    VerifyResult result;
    Board board;
    result.error = readInput(file, board);
    if (!result.error.empty()) return result;
    result.solutions = verifyPuzzle(board, limit);
    return result;
}

void print(const std::string& file, const VerifyResult& r, int limit, bool json) {
    const char* name = file.c_str();
    if (!r.error.empty()) {
        reportUnreadable(file, r.error, json);
    } else if (json) {
        nlohmann::ordered_json line;
        line["file"] = file;
        // A count equal to the limit means only that there are at least that many, so a reader
        // needs both numbers.
        line["solutions"] = r.solutions;
        line["limit"] = limit;
        outJson(line);
    } else if (r.solutions == 0) {
        outf("%s: no solution\n", name);
    } else if (r.solutions >= limit) {
        // The search stopped at the limit, so the true count may be higher.
        outf("%s: at least %s\n", name, counted(limit, "solution").c_str());
    } else if (r.solutions == 1) {
        // Reached only with a limit of 2 or more. With a limit of 1, a count of 1 is taken by the
        // branch above, since the search stopped before it could meet a second solution.
        outf("%s: unique\n", name);
    } else {
        outf("%s: %s\n", name, counted(r.solutions, "solution").c_str());
    }
}

}  // namespace

int verify(const std::vector<std::string>& files, int limit, bool json, int jobs) {
    // The option's range check keeps such a limit from the command; this guards direct callers of
    // verify.
    if (limit < 1) {
        std::fprintf(stderr, "ineq: the limit must be at least 1\n");
        return 2;
    }
    int status = 0;
    forEachFile<VerifyResult>(
        files, jobs, [&](const std::string& file) { return verifyFile(file, limit); },
        [&](const std::string& file, const VerifyResult& result) {
            print(file, result, limit, json);
            // One unreadable file sets the status, and no later result puts it back to 0.
            if (!result.error.empty()) status = 1;
        });
    return status;
}

namespace {

struct VerifyCommand final : Command {
    std::vector<std::string> files;
    // Two is the smallest limit that tells a unique puzzle from one with several solutions.
    int limit = 2;
    bool json = false;
    int jobs = defaultJobs();

    void add(CLI::App& app) override {
        sub = app.add_subcommand("verify", "Count each puzzle's solutions by exhaustive search, up to a limit");
        sub->footer("Example: ineq verify --limit 100 --json puzzles/*.txt");
        sub->add_option("FILE", files, "Puzzle files")->required();
        // No puzzle has more than 161280 solutions (all 5x5 Latin squares), so any limit ends in time.
        sub->add_option("--limit", limit, "Stop counting at this many solutions")
            ->check(CLI::Range(1, std::numeric_limits<int>::max()))
            ->capture_default_str();
        sub->add_flag("--json", json, "One JSON object per file and line");
        sub->add_option("-j,--jobs", jobs, "Files verified at once (default: the number of cores)")
            ->check(CLI::Range(1, 256))
            ->capture_default_str();
    }
    int run() override { return withinInputLimit(files) ? verify(files, limit, json, jobs) : 2; }
};

}  // namespace

std::unique_ptr<Command> verifyCommand() { return std::make_unique<VerifyCommand>(); }

}  // namespace ineq::cli
