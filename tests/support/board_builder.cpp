/*
 * Turns short texts into boards for tests and prints a cell's candidates back as text. Candidate
 * pictures fill only the candidate table, while puzzle texts go through the program's own parser.
 */
#include "tests/support/board_builder.h"

#include <sstream>
#include <stdexcept>

#include "model/puzzle_file.h"

namespace ineq::test {

Board candidatesBoard(const char* const (&rows)[5]) {
    Board b;
    for (int r = 0; r < kSize; ++r) {
        std::istringstream in(rows[r]);
        for (int c = 0; c < kSize; ++c) {
            std::string cell;
            if (!(in >> cell)) throw std::invalid_argument("row " + std::to_string(r) + " has fewer than 5 cells");
            // Slot 0 is cleared too, so whole-table comparisons match. Characters outside 1 to 5
            // add nothing, which makes "-" an empty cell.
            for (int k = 0; k <= 5; ++k) b.cand[c][r][k] = 0;
            for (char ch : cell)
                if (ch >= '1' && ch <= '5') b.cand[c][r][ch - '0'] = 1;
        }
    }
    return b;
}

Board boardWith(const char* cells) {
    Board b;
    resetCandidates(b);
    std::istringstream in(cells);
    std::string item;
    while (in >> item) {
        int c = item[0] - '0', r = item[2] - '0';
        // In "2,3=145" the digits start at index 4, so the coordinates are never taken for
        // candidates.
        for (int k = 1; k <= 5; ++k) b.cand[c][r][k] = item.find(char('0' + k), 4) != std::string::npos;
    }
    return b;
}

Board puzzleBoard(std::string_view fileText) {
    Board b;
    parsePuzzle(fileText, "test", b);
    return b;
}

std::string candidatesOf(const Board& b, int c, int r) {
    std::string s;
    for (int k = 1; k <= 5; ++k)
        if (b.cand[c][r][k] == 1) s += char('0' + k);
    return s.empty() ? "-" : s;
}

}  // namespace ineq::test
