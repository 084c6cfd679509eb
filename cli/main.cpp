// ineq: the batch tool for puzzle setters and scripts.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/output.h"
#include "engine/techniques.h"

namespace {

constexpr std::size_t kMaxInputs = 1000000;

// The codes of the table, blank-separated.
std::string techniqueCodes() {
    std::string codes;
    for (const ineq::Technique& t : ineq::kTechniques) codes += (codes.empty() ? "" : " ") + std::string(t.code);
    return codes;
}

// The help's table of techniques: code, the solver's key, name.
std::string techniqueTable() {
    std::string text = "Techniques (code, the solver's key, name):\n";
    for (const ineq::Technique& t : ineq::kTechniques) {
        text += "  " + std::string(t.code) + "  " + (t.solverRow != 0 ? std::string(1, t.key) : "-") + "  " +
                std::string(t.name) + (t.solverRow != 0 ? "" : " (not in the solver)") + "\n";
    }
    return text;
}

// Reads a list of techniques into e; false after telling of the unknown item.
bool readTechniques(const std::string& list, ineq::Engine& e) {
    std::string unknown;
    if (ineq::parseTechniqueList(list, e, unknown)) return true;
    std::fprintf(stderr, "ineq: unknown technique '%s' (codes: %s, or all, solver, none)\n", unknown.c_str(),
                 techniqueCodes().c_str());
    return false;
}

}  // namespace

// Parses the arguments and runs the command; returns the exit status.
int run(int argc, char** argv) {
    CLI::App app{"ineq: check, rate and draw 5x5 inequality puzzles"};
    app.require_subcommand(1);
    app.set_version_flag("--version", "ineq " INEQ_VERSION);
    app.failure_message([](const CLI::App* a, const CLI::Error& e) {
        std::string command = "ineq";
        for (const CLI::App* sub : a->get_subcommands()) command += " " + sub->get_name();
        return "ineq: " + std::string(e.what()) + " (see " + command + " --help)\n";
    });

    std::string showFile, showOut;
    int showScale = 3;
    bool showSolution = false;
    CLI::App* show = app.add_subcommand("show", "Write the solver's first screen for a puzzle as a PNG");
    show->footer("Example: ineq show puzzles/easy1.txt --png easy1.png --scale 2");
    show->add_option("FILE", showFile, "Puzzle file")->required();
    show->add_option("--png", showOut, "PNG file to write, or - for standard output")->required();
    show->add_option("--scale", showScale, "Pixels per screen pixel")->check(CLI::Range(1, 16))->capture_default_str();
    show->add_flag("--solution", showSolution, "Draw the board the logic solves instead (all eleven techniques)");

    std::vector<std::string> checkFiles;
    std::string checkTechniques = "all";
    ineq::cli::CheckOptions checkOptions;
    CLI::App* check = app.add_subcommand("check", "How far the logic gets on each puzzle: solved, open or contradiction");
    check->footer(techniqueTable() + "\nExample: ineq check --techniques np,hp,xw --json puzzles/*.txt");
    check->add_option("FILE", checkFiles, "Puzzle files")->required();
    check->add_option("--techniques", checkTechniques,
                      "Comma-separated codes (below), or all: all eleven (the default), solver: the solver's ten, none")
        ->capture_default_str();
    check->add_flag("--json", checkOptions.json, "One JSON object per file and line");
    check->add_option("-j,--jobs", checkOptions.jobs, "Files checked at once (default: the number of cores)")
        ->check(CLI::Range(1, 256))
        ->capture_default_str();

    ineq::cli::GenerateOptions generateOptions;
    std::string needs;
    CLI::App* generate = app.add_subcommand("generate", "Make rated puzzles at random, DIR/0001.txt and on");
    generate->footer(techniqueTable() +
                     "\n-j defaults to the number of cores (" + std::to_string(ineq::cli::defaultJobs()) +
                     " here).\nExisting names are never replaced without --force: the run tells what is there and stops\n"
                     "(status 1), keeping the files written before. Ctrl-C, SIGTERM or a closed output stop it\n"
                     "with 128 + the signal, leaving whole numbered files and no temporary file.\n"
                     "Example: ineq generate -n 100 --seed 7 -j 4 --out batch --needs mc");
    generate->add_option("-n,--count", generateOptions.count, "How many puzzles")->required()->check(CLI::Range(1, int(kMaxInputs)));
    std::string seedText;
    generate->add_option("--seed", seedText, "Seed, a whole number from 0 to 2^64-1; the same seed gives the same puzzles")
        ->type_name("UINT64");
    generate->add_option("-j,--jobs", generateOptions.jobs, "Puzzles made at once")->check(CLI::Range(1, 256));
    generate->add_option("--out", generateOptions.out, "Directory for the files, made where missing (default: here)");
    generate->add_option("--needs", needs, "Keep only puzzles whose rating has every technique of this list");
    generate->add_flag("--json", generateOptions.json, "One JSON object per puzzle and line");
    generate->add_flag("--force", generateOptions.force, "Replace existing files and links");

    std::vector<std::string> rateFiles;
    bool rateJson = false;
    CLI::App* rate = app.add_subcommand("rate", "The techniques each puzzle needs, as the generator rates them");
    rate->footer(techniqueTable() + "\nExample: ineq rate --json batch/*.txt");
    rate->add_option("FILE", rateFiles, "Puzzle files")->required();
    rate->add_flag("--json", rateJson, "One JSON object per file and line");

    std::string solveFile, solveTechniques = "solver";
    bool solveTrace = false, solveJson = false;
    CLI::App* solve = app.add_subcommand("solve", "Step a puzzle as the solver's space key does and print the board");
    solve->footer(techniqueTable() + "\nExample: ineq solve --trace puzzles/pairs.txt");
    solve->add_option("FILE", solveFile, "Puzzle file")->required();
    solve->add_option("--techniques", solveTechniques,
                      "Comma-separated codes (below), or solver (the default): the solver's ten, as the solver has no "
                      "forcing extension; all: all eleven; none")
        ->capture_default_str();
    solve->add_flag("--trace", solveTrace, "Tell each step in words");
    solve->add_flag("--json", solveJson, "One JSON object per step and line, then the board");

    std::vector<std::string> verifyFiles;
    int verifyLimit = 2;
    bool verifyJson = false;
    int verifyJobs = ineq::cli::defaultJobs();
    CLI::App* verify = app.add_subcommand("verify", "Count each puzzle's solutions by exhaustive search, up to a limit");
    verify->footer("Example: ineq verify --limit 100 --json puzzles/*.txt");
    verify->add_option("FILE", verifyFiles, "Puzzle files")->required();
    // No puzzle has more than 161280 solutions (all 5x5 Latin squares), so any limit ends in time.
    verify->add_option("--limit", verifyLimit, "Stop counting at this many solutions")
        ->check(CLI::Range(1, std::numeric_limits<int>::max()))
        ->capture_default_str();
    verify->add_flag("--json", verifyJson, "One JSON object per file and line");
    verify->add_option("-j,--jobs", verifyJobs, "Files verified at once (default: the number of cores)")
        ->check(CLI::Range(1, 256))
        ->capture_default_str();

    std::vector<std::string> importIdArgs;
    std::string importOut;
    bool importForce = false;
    CLI::App* importCmd = app.add_subcommand("import", "Write a puzzle file for each game ID");
    importCmd->footer("A game ID is 5: and the 25 cells row by row, each ended by a comma, as sgt-unequal prints them:\n"
                      "the given digit (0 for none) and any of U R D L, the cell being larger than its neighbour up,\n"
                      "right, down or left.\n"
                      "Example: ineq import --out batch 5:0,0L,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0, 5:...\n"
                      "Example: sgt-unequal --generate 20 5dx | ineq import --out batch");
    importCmd->add_option("ID", importIdArgs, "Game IDs; none or - reads them from standard input, one a line");
    importCmd->add_option("--out", importOut,
                          "File for a single ID (default: puzzle.txt), or an existing directory for 0001.txt and on "
                          "(default for several IDs: here)");
    importCmd->add_flag("--force", importForce,
                        "Replace existing files and links; without it an ID whose name is taken is skipped (status 1)");

    std::vector<std::string> exportFiles;
    bool exportJson = false;
    CLI::App* exportCmd = app.add_subcommand("export", "Print the game ID of each puzzle file, one per line");
    exportCmd->footer("Example: ineq export --json puzzles/*.txt");
    exportCmd->add_option("FILE", exportFiles, "Puzzle files")->required();
    exportCmd->add_flag("--json", exportJson, "One JSON object per file and line");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // The help and the version go to standard output through the same checked writes.
        std::ostringstream out, err;
        const int code = app.exit(e, out, err);
        // CLI11 ends the help with its footer and no line end.
        const std::string text = out.str();
        ineq::cli::outf("%s%s", text.c_str(), text.empty() || text.back() == '\n' ? "" : "\n");
        std::fputs(err.str().c_str(), stderr);
        return code == 0 ? 0 : 2;
    }
    // One run takes at most as many files or IDs as `generate -n` makes; longer lists go in batches.
    for (const std::vector<std::string>* list : {&checkFiles, &rateFiles, &verifyFiles, &exportFiles, &importIdArgs})
        if (list->size() > kMaxInputs) {
            std::fprintf(stderr, "ineq: at most %zu files or IDs at once (got %zu); give them in batches, e.g. with xargs\n",
                         kMaxInputs, list->size());
            return 2;
        }
    if (show->parsed()) return ineq::cli::show(showFile, showOut, showScale, showSolution);
    if (check->parsed()) {
        if (!readTechniques(checkTechniques, checkOptions.switches)) return 2;
        return ineq::cli::check(checkFiles, checkOptions);
    }
    if (generate->parsed()) {
        // Decimal digits within 64 bits only: a sign or a larger value would otherwise wrap to another seed.
        if (generate->count("--seed") != 0) {
            const char* end = seedText.data() + seedText.size();
            auto [at, error] = std::from_chars(seedText.data(), end, generateOptions.seed);
            if (seedText.empty() || error != std::errc() || at != end) {
                std::fprintf(stderr, "ineq: --seed %s: not a whole number from 0 to 18446744073709551615\n", seedText.c_str());
                return 2;
            }
        }
        if (!needs.empty()) {
            if (!readTechniques(needs, generateOptions.needs)) return 2;
            generateOptions.filter = true;
        }
        return ineq::cli::generate(generateOptions);
    }
    if (rate->parsed()) return ineq::cli::rate(rateFiles, rateJson);
    if (verify->parsed()) return ineq::cli::verify(verifyFiles, verifyLimit, verifyJson, verifyJobs);
    if (importCmd->parsed()) return ineq::cli::importIds(importIdArgs, importOut, importForce, kMaxInputs);
    if (exportCmd->parsed()) return ineq::cli::exportIds(exportFiles, exportJson);
    if (solve->parsed()) {
        ineq::Engine switches;
        if (!readTechniques(solveTechniques, switches)) return 2;
        return ineq::cli::solve(solveFile, switches, solveTrace, solveJson);
    }
    return 2;
}

int main(int argc, char** argv) { return ineq::cli::finishOutput(run(argc, argv)); }
