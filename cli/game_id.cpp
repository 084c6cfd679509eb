#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "cli/commands.h"
#include "cli/input.h"
#include "cli/output.h"
#include "model/game_id.h"
#include "model/puzzle_file.h"

namespace ineq::cli {

int importIds(const std::vector<std::string>& args, const std::string& out, bool force, std::size_t maxIds) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // No ID, or "-" alone, reads the IDs from standard input.
    std::vector<std::string> piped, where;
    const bool fromInput = args.empty() || (args.size() == 1 && args[0] == "-");
    if (fromInput && !readIdLines(std::cin, maxIds, piped, where)) {
        std::fprintf(stderr, "ineq: at most %zu IDs at once on standard input; give them in batches, e.g. with split\n",
                     maxIds);
        return 2;
    }
    const std::vector<std::string>& ids = fromInput ? piped : args;
    // An existing directory gets numbered files; otherwise a single ID goes to the named file.
    const bool numbered = (!out.empty() && fs::is_directory(out, ec)) || (out.empty() && ids.size() > 1);
    if (!numbered && ids.size() > 1) {
        std::fprintf(stderr, "ineq: %s: not a directory (several IDs need --out to name one)\n", out.c_str());
        return 1;
    }
    const std::size_t width = std::max<std::size_t>(4, std::to_string(ids.size()).size());
    auto pathOf = [&](std::size_t i) {
        if (!numbered) return out.empty() ? std::string("puzzle.txt") : out;
        std::string digits = std::to_string(i + 1);
        std::string name = std::string(width - digits.size(), '0') + digits + ".txt";
        return out.empty() ? name : (fs::path(out) / name).string();
    };
    int status = 0;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        Board board;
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
            if (force) {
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

}  // namespace ineq::cli
