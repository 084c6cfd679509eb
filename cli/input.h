// Reading a command's puzzle files and telling of those that cannot be read, the same way in every command.
#pragma once

#include <cstdio>
#include <istream>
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
// end may be CR LF; blank lines are skipped. False when there are more than max IDs.
inline bool readIdLines(std::istream& in, std::size_t max, std::vector<std::string>& ids, std::vector<std::string>& where) {
    std::size_t number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        if (ids.size() == max) return false;
        ids.push_back(std::move(line));
        where.push_back("standard input line " + std::to_string(number) + ": ");
    }
    return true;
}

}  // namespace ineq::cli
