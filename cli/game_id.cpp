#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "cli/command.h"
#include "cli/commands.h"
#include "cli/input.h"
#include "cli/names.h"
#include "cli/output.h"
#include "model/game_id.h"
#include "model/puzzle_file.h"

namespace ineq::cli {

namespace {

// The highest index among the numbered puzzle files in dir, 0 when there is none. Any name of
// digits and ".txt" counts, also one padded otherwise than numberedName pads (an older run's).
std::uint64_t highestNumber(const std::string& dir) {
    namespace fs = std::filesystem;
    std::uint64_t highest = 0;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() < 5 || name.size() > 23 || name.compare(name.size() - 4, 4, ".txt") != 0) continue;
        const std::string digits = name.substr(0, name.size() - 4);
        if (digits.find_first_not_of("0123456789") != std::string::npos) continue;
        highest = std::max<std::uint64_t>(highest, std::stoull(digits));
    }
    return highest;
}

}  // namespace

int importIds(const std::vector<std::string>& args, const ImportOptions& o, std::size_t maxIds) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // No ID, or "-" alone, reads the IDs from standard input.
    std::vector<std::string> piped, where;
    const bool fromInput = args.empty() || (args.size() == 1 && args[0] == "-");
    int status = 0;
    if (fromInput) {
        status = readStandardInputIds(maxIds, piped, where);
        if (status == 2) return 2;
    }
    const std::vector<std::string>& ids = fromInput ? piped : args;
    // Several IDs, an existing directory, or a name ending in '/' get numbered files in a folder,
    // made where missing; a single ID otherwise goes to the named file.
    const std::string& out = o.out;
    const bool numbered = ids.size() > 1 || (!out.empty() && (out.back() == '/' || fs::is_directory(out, ec)));
    const std::string dir = out.empty() ? "." : out;
    if (!numbered && o.first != 0) {
        std::fprintf(stderr, "ineq: import: --first goes with numbered files (several IDs, or --out naming a folder)\n");
        return 2;
    }
    if (numbered && !ids.empty() && !fs::is_directory(dir, ec)) {
        if (fs::exists(fs::symlink_status(dir, ec))) {
            std::fprintf(stderr, "ineq: %s: not a directory (several IDs go to numbered files in a folder)\n", dir.c_str());
            return 1;
        }
        fs::create_directories(dir, ec);
        if (ec) {
            std::fprintf(stderr, "ineq: %s: cannot make the folder: %s\n", dir.c_str(), ec.message().c_str());
            return 1;
        }
    }
    // The numbering goes on after the highest number already in the folder, so that a second batch
    // joins the first; --first sets it instead.
    const std::uint64_t first = o.first != 0 ? o.first : (numbered ? highestNumber(dir) + 1 : 1);
    auto pathOf = [&](std::size_t i) {
        if (!numbered) return out.empty() ? std::string("puzzle.txt") : out;
        const std::string name = numberedName(first + i);
        return out.empty() ? name : (fs::path(out) / name).string();
    };
    for (std::size_t i = 0; i < ids.size(); ++i) {        Board board;
        try {
            parseGameId(ids[i], board);
        } catch (const GameIdError& e) {
            std::fprintf(stderr, "ineq: %s%s\n", fromInput ? where[i].c_str() : "", e.what());
            status = 1;
            continue;
        }
        // Each ID keeps the file of its place in the list, so a bad ID leaves a gap, not a shift.
        const std::string path = pathOf(i);
        // Without force the name is taken in the same step as the file gets it, so nothing that
        // appears there meanwhile (a file, a directory, a link, dangling or not) is replaced.
        try {
            if (o.force) {
                writePuzzle(path, board);
            } else {
                FileOps ops;
                claimPuzzle(stagePuzzle(path, board, ops), path, ops);
            }
        } catch (const NameTaken& e) {
            reportTaken(e);
            status = 1;
            continue;
        } catch (const SaveFailed& e) {
            std::fprintf(stderr, "ineq: %s\n", e.what());
            status = 1;
            continue;
        }
        outf("%s\n", path.c_str());
    }
    return status;
}

int exportIds(const std::vector<std::string>& files, bool json) {
    int status = 0;
    for (const std::string& file : files) {
        nlohmann::ordered_json line;
        line["file"] = file;
        Board board;
        if (std::string error = readInput(file, board); !error.empty()) {
            status = 1;
            reportUnreadable(file, error, json);
            continue;
        }
        // The reader allows only givens 0..5, all of which the ID can hold.
        const std::string id = gameIdOf(board);
        if (json) {
            line["id"] = id;
            outJson(line);
        } else {
            outf("%s\n", id.c_str());
        }
    }
    return status;
}

namespace {

struct ImportCommand final : Command {
    std::vector<std::string> ids;
    ImportOptions options;

    void add(CLI::App& app) override {
        sub = app.add_subcommand("import", "Write a puzzle file for each game ID");
        sub->footer("A game ID is 5: and the 25 cells row by row, each ended by a comma, as sgt-unequal prints them:\n"
                    "the given digit (0 for none) and any of U R D L, the cell being larger than its neighbour up,\n"
                    "right, down or left.\n"
                    "Example: ineq import --out batch 5:0,0L,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0, 5:...\n"
                    "Example: sgt-unequal --generate 20 5dx | ineq import --out batch");
        sub->add_option("ID", ids, "Game IDs; none or - reads them from standard input, one a line");
        sub->add_option("--out", options.out,
                        "File for a single ID (default: puzzle.txt), or a folder (one that exists, or a name ending "
                        "in /, or any name for several IDs; made where missing) for numbered files 0001.txt and on "
                        "(default for several IDs: here)");
        sub->add_option("--first", options.first,
                        "Number of the first numbered file (default: one more than the highest number already in "
                        "the folder, so a second batch follows the first)")
            ->check(CLI::Range(std::uint64_t{1}, std::uint64_t{1} << 62));
        sub->add_flag("--force", options.force,
                      "Replace existing files and links; without it an ID whose name is taken is skipped (status 1)");
    }
    int run() override { return withinInputLimit(ids) ? importIds(ids, options, kMaxInputs) : 2; }
};

}  // namespace

std::unique_ptr<Command> importCommand() { return std::make_unique<ImportCommand>(); }

namespace {

struct ExportCommand final : Command {
    std::vector<std::string> files;
    bool json = false;

    void add(CLI::App& app) override {
        sub = app.add_subcommand("export", "Print the game ID of each puzzle file, one per line");
        sub->footer("Example: ineq export --json puzzles/*.txt");
        sub->add_option("FILE", files, "Puzzle files")->required();
        sub->add_flag("--json", json, "One JSON object per file and line");
    }
    int run() override { return withinInputLimit(files) ? exportIds(files, json) : 2; }
};

}  // namespace

std::unique_ptr<Command> exportCommand() { return std::make_unique<ExportCommand>(); }

}  // namespace ineq::cli
