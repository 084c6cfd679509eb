// Builds boards for tests from short text pictures.
#pragma once

#include <string>
#include <string_view>

#include "model/board.h"

namespace ineq::test {

// Five rows, top to bottom, each five blank-separated cells naming their candidates ("125", "-" for none).
Board candidatesBoard(const char* const (&rows)[5]);
// All five candidates everywhere except the listed cells, given as "c,r=digits" blank-separated.
Board boardWith(const char* cells);
// A puzzle from the text of a puzzle file (15 lines of five digits); throws on a bad text.
Board puzzleBoard(std::string_view fileText);
// The candidates of one cell as digits, "-" for none, for readable failure messages.
std::string candidatesOf(const Board& b, int c, int r);

}  // namespace ineq::test
