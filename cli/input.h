// Reading a command's puzzle files and telling of those that cannot be read, the same way in every command.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/output.h"
#include "model/puzzle_file.h"

namespace ineq::cli {

// Reads file into board; the reader's message when it fails, "" when it was read.
inline std::string readInput(const std::string& file, Board& board) {
    try {
        readPuzzle(file, board);
    } catch (const PuzzleFileError& e) {
        return e.what();
    }
    return "";
}

// An unreadable file: a JSON line with the file and the error, or a line on standard error.
inline void reportUnreadable(const std::string& file, const std::string& error, bool json) {
    if (json) {
        nlohmann::ordered_json line;
        line["file"] = file;
        line["error"] = error;
        outJson(line);
    } else {
        std::fprintf(stderr, "ineq: %s\n", error.c_str());
    }
}

// Reads file into board and sets its candidates up from the givens; false after telling why it
// could not be read.
inline bool readSetUp(const std::string& file, Board& board, bool json) {
    if (std::string error = readInput(file, board); !error.empty()) {
        reportUnreadable(file, error, json);
        return false;
    }
    setUpFromGivens(board);
    return true;
}

// The IDs of standard input, one a line, and for each a prefix naming its line for messages. A line
// end may be CR LF; blank lines are skipped. Standard input is read with read(2), so that a read that
// fails (standard input a directory, say) is told as such rather than taken for its end; the lines
// before it are kept. Returns 0; 1 after telling of a failed read; 2 after telling of more than max IDs.
inline int readStandardInputIds(std::size_t max, std::vector<std::string>& ids, std::vector<std::string>& where) {
    std::size_t number = 0;
    std::string pending;
    auto take = [&](std::string line) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t\r") == std::string::npos) return true;
        if (ids.size() == max) return false;
        ids.push_back(std::move(line));
        where.push_back("standard input line " + std::to_string(number) + ": ");
        return true;
    };
    auto tooMany = [max] {
        std::fprintf(stderr, "ineq: at most %zu IDs at once on standard input; give them in batches, e.g. with split\n",
                     max);
        return 2;
    };
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            if (!pending.empty() && !take(std::move(pending))) return tooMany();
            std::fprintf(stderr, "ineq: cannot read standard input: %s\n", std::strerror(error));
            return 1;
        }
        if (n == 0) break;
        pending.append(chunk, std::size_t(n));
        std::size_t start = 0;
        for (std::size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1)
            if (!take(pending.substr(start, end - start))) return tooMany();
        pending.erase(0, start);
    }
    if (!pending.empty() && !take(std::move(pending))) return tooMany();
    return 0;
}

}  // namespace ineq::cli
