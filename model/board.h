// The board tables of one puzzle and its solving state, and the operations every program shares.
#pragma once

#include <cstdint>

namespace ineq {

using Int = std::int16_t;  // every table entry is a 16-bit signed integer

constexpr int kSize = 5;

// Relation codes: the cell holds the smaller or the larger digit than its neighbour; any other value is none.
constexpr Int kSmaller = 1;
constexpr Int kLarger = 2;
constexpr int kAcross = 0;  // relation[c][r][kAcross] relates (c, r) to (c + 1, r)
constexpr int kDown = 1;    // relation[c][r][kDown] relates (c, r) to (c, r + 1)

// The four neighbours of a cell, in the order right, down, left, up.
struct Direction {
    int dc, dr;
};
inline constexpr Direction kDirections[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};

struct Board {
    Int givens[5][5]{};                   // [column][row], 0 = empty
    Int relation[5][5][2]{};              // [c][r][kAcross / kDown]
    Int cand[5][5][6]{};                  // [k] 1..5 candidate flags, [0] the entered digit
    Int elimMark[5][5][6]{};              // exclusions found by the current engine run
    const char* candColour[5][5][6]{};    // colour command ("c3") or empty / null for the default
    Int placedList[26][3]{};              // (column, row, digit) of the last singles entered, from 1
};

// The sign between (c, r) and its neighbour in direction d (0..3), seen from (c, r): kSmaller when
// (c, r) must hold the smaller digit, kLarger the larger, 0 for none or no neighbour.
inline Int signTowards(const Board& b, int c, int r, int d) {
    const int nc = c + kDirections[d].dc, nr = r + kDirections[d].dr;
    if (nc < 0 || nc >= kSize || nr < 0 || nr >= kSize) return 0;
    // Right and down read the cell's own entry; left and up the neighbour's, seen from the other side.
    const bool own = d < 2;
    const Int code = own ? b.relation[c][r][d] : b.relation[nc][nr][d - 2];
    if (code != kSmaller && code != kLarger) return 0;
    if (own) return code;
    return code == kSmaller ? kLarger : kSmaller;
}

// Enters digit (1..5) in cell (col, row): clears the cell's other flags and the digit elsewhere in its lines.
void placeDigit(Board& b, int col, int row, int digit);
// Every cell back to five candidates and no entered digit.
void resetCandidates(Board& b);
// The reset, then every non-zero given placed, columns outer, rows inner.
void setUpFromGivens(Board& b);
// The number of candidate flags set over the whole board (125 without givens).
int candidateCount(const Board& b);
// True when a cell has no candidate, or a digit has no cell left in some column or row.
bool hasContradiction(const Board& b);
// True when the digits the candidates leave cannot keep the rules: a sign whose smaller cell has no
// candidate below a candidate of its larger cell (an entered pair against its sign among them), or
// two entered digits equal in a line. hasContradiction may miss these where the candidates alone
// look whole.
bool breaksARule(const Board& b);
// The number of candidates of one cell.
inline int cellCandidateCount(const Board& b, int col, int row) {
    const Int* cell = b.cand[col][row];
    return cell[1] + cell[2] + cell[3] + cell[4] + cell[5];
}

}  // namespace ineq
