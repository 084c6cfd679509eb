// The game ID: a puzzle as one line of text, "5:" and then the 25 cells row by row, each ended by a
// comma, the form the peer program sgt-unequal prints. Each cell is its given digit (0 for none) and
// any of U R D L, each saying that the cell holds the larger digit than its neighbour above, to the
// right, below or to the left.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "model/board.h"

namespace ineq {

// A game ID that cannot be read. The message quotes the ID and names the cell at fault.
struct GameIdError : std::runtime_error {
    GameIdError(std::string_view id, int cell, const std::string& reason);
    int cell;  // 0..24 row by row, 25 and on for cells past the last, -1 when no cell is at fault
};

// The name users see for a cell: column letter a..e, row number 1..5 ("b2" is column 1, row 1).
std::string cellName(int c, int r);

// The ID of the board's givens and inner signs; letters come in the order U R D L, codes other than
// kSmaller and kLarger and the entries without a neighbour are left out.
// Throws std::invalid_argument for a given outside 0..5, which the ID cannot hold.
std::string gameIdOf(const Board& board);

// Fills the givens and both relation layers from an ID; entries without a neighbour become 0.
// Letters may come in any order within a cell and a repeated letter says nothing more; the comma
// after the last cell may be left out, the size may name one of the peer's levels ("5dx:"), and
// blanks, tabs and line ends around the ID are dropped.
// Throws GameIdError, leaving the board unchanged.
void parseGameId(std::string_view id, Board& board);

}  // namespace ineq
