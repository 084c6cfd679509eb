// One pattern that a technique found, told to a listener that explains the solution step by step:
// the pattern's entries (coloured as the technique's preview colours them), what follows from it
// (removals, or for a single the entry), and the words that say why. A run without a listener
// builds none of it.
#pragma once

#include <cstddef>

#include "model/board.h"

namespace ineq {

// An entry (cell and digit) of a pattern, with the colour command a preview gives it (model/colour_commands.h).
struct FindingEntry {
    Int col, row, digit;
    const char* colour;
};

struct Finding {
    static constexpr int kMaxPattern = 125;
    // Room for a whole proof: a trial of the colour test names each of its at most 125 entries
    // once and takes a step for each, a few thousand characters at most.
    static constexpr std::size_t kMaxWords = 8192;

    // The words start empty; the rest of the room is not cleared, as only wordCount of it is read.
    Finding() { words[0] = '\0'; }

    const char* technique = "";  // the code the run reports under; "single" and "bounds" for those steps
    FindingEntry pattern[kMaxPattern];
    int patternCount = 0;
    unsigned removes[5][5]{};  // [c][r]: bit k for each digit k the finding excludes from the cell
    int enterCol = -1, enterRow = -1, enterDigit = 0;  // a single: the digit it enters
    char words[kMaxWords];     // why, in words, without the list of removals
    std::size_t wordCount = 0;

    // An entry of the pattern, once; the first colour given to it stays.
    void addPattern(int c, int r, int k, const char* colour);
    // Every entry of the cell whose digit is in the mask (bit k for digit k).
    void addPatternCell(int c, int r, unsigned digits, const char* colour);
    void remove(int c, int r, int k) { removes[c][r] |= 1u << k; }

    // The words, appended piece by piece; what does not fit is cut.
    Finding& say(const char* text);
    Finding& sayCell(int c, int r);             // "b3": the column letter, then the row number
    Finding& sayColumn(int c);                  // "column b"
    Finding& sayRow(int r);                     // "row 3"
    Finding& sayLine(bool isRow, int index);    // a column or a row
    Finding& sayDigit(int k);
    Finding& sayDigits(unsigned digits);        // "2,5" for bits 2 and 5
    Finding& sayNumber(int n);
};

struct FindingListener {
    virtual void found(const Finding& f) = 0;
    virtual ~FindingListener() = default;
};

}  // namespace ineq
