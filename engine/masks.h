// The engine's working form of the candidates: one mask per cell, bit k set for candidate k
// (bits 1..5, bit 0 never), with the bit helpers every technique uses. The board's `cand` table
// is read into masks and written back from them only through the converters below.
#pragma once

#include <array>
#include <cstdint>

#include "model/board.h"

namespace ineq {

constexpr unsigned kAllDigits = 0x3Eu;  // the candidates 1..5

constexpr unsigned digitBit(int k) { return 1u << k; }

// The number of bits set in a mask below 64, by table: the build has no population count instruction.
inline int bitCount(unsigned m) {
    static constexpr signed char kBits[64] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4, 1, 2, 2, 3, 2, 3,
                                              3, 4, 2, 3, 3, 4, 3, 4, 4, 5, 1, 2, 2, 3, 2, 3, 3, 4, 2, 3, 3, 4,
                                              3, 4, 4, 5, 2, 3, 3, 4, 3, 4, 4, 5, 3, 4, 4, 5, 4, 5, 5, 6};
    return kBits[m & 63u];
}

// The lowest and the highest set bit of a mask that is not empty.
inline int lowestBit(unsigned m) { return __builtin_ctz(m); }
inline int highestBit(unsigned m) { return 31 - __builtin_clz(m); }

// Bits 0, S, 2S, 3S and 4S of x brought together as bits 0..4, by one product: the partial
// products land in distinct places, so nothing carries. For S = 6 these are one digit's bits across
// five cell masks side by side; for S = 5, the first bit of each five-bit group.
template <int S>
constexpr unsigned gatherFive(std::uint32_t x) {
    static_assert(S >= 5 && 5 * S <= 32);
    constexpr std::uint32_t lanes = 1u | 1u << S | 1u << (2 * S) | 1u << (3 * S) | 1u << (4 * S);
    constexpr std::uint32_t product = 1u | 1u << (S - 1) | 1u << (2 * (S - 1)) | 1u << (3 * (S - 1)) | 1u << (4 * (S - 1));
    return ((x & lanes) * product) >> (4 * (S - 1)) & 0x1Fu;
}

// A cell of the board's candidate or mark tables ([k] = 1 for digit k) as a mask.
inline unsigned cellMask(const Int (&flags)[6]) {
    return unsigned(flags[1] == 1) << 1 | unsigned(flags[2] == 1) << 2 | unsigned(flags[3] == 1) << 3 |
           unsigned(flags[4] == 1) << 4 | unsigned(flags[5] == 1) << 5;
}
// Takes the digits of a mask off a cell of the board's candidate table.
inline void clearCandidates(Int (&cell)[6], unsigned gone) {
    for (; gone; gone &= gone - 1) cell[lowestBit(gone)] = 0;
}
// Sets a cell's candidate flags to those of a mask, leaving its entered digit.
inline void setCandidates(Int (&cell)[6], unsigned mask) {
    for (int k = 1; k <= 5; ++k) cell[k] = Int(mask >> k & 1u);
}

// The board's candidates as masks, with what the steps ask of them most: each digit's places in
// every line and on the whole board, and each cell's smallest and largest candidate.
struct CandidateMasks {
    unsigned cell[5][5];       // [c][r]: bit k for candidate k
    unsigned inColumn[5][6];   // [c][k]: bit r where column c has candidate k
    unsigned inRow[5][6];      // [r][k]: bit c where row r has candidate k
    // [k]: bit 5c + r where cell (c, r) has candidate k, the settle's digit planes; [0] is 0. Laid
    // end to end from digit 1 they are the entry set of the candidates (engine/entry_set.h).
    std::uint32_t has[6];
    int lo[5][5], hi[5][5];    // smallest and largest candidate; 5 and 1 for a cell without any
    explicit CandidateMasks(const Board& b);
    // Fills the line masks, the planes and the ranges from `cell` again, after the cells changed.
    void derive();
    // Sets every mask from the cells of each digit k, has[k] with bit 5c + r for cell (c, r).
    void setFromPlanes(const std::uint32_t (&has)[6]);
    // What placeDigit does to the board, done to `cell`; derive() brings the rest up to date.
    void place(int col, int row, int digit);
};

// The cell masks of digit planes: has[k] with bit 5c + r where cell (c, r) has candidate k.
void cellsFromPlanes(const std::uint32_t (&has)[6], unsigned (&cell)[5][5]);

// The cells with a candidate and those with two or more, bit 5c + r, from the digit planes: a cell
// in some digit's plane after another's has several.
struct PlaneCover {
    std::uint32_t some = 0, several = 0;
    explicit PlaneCover(const std::uint32_t (&has)[6]) {
        for (int k = 1; k <= 5; ++k) {
            several |= some & has[k];
            some |= has[k];
        }
    }
};

// The cells with exactly two candidates, bit 5c + r, from the digit planes: a count of each cell's
// candidates kept bit-sliced, "at least one", "at least two" and "at least three" at once.
inline std::uint32_t bivalueCells(const std::uint32_t (&has)[6]) {
    std::uint32_t one = 0, two = 0, three = 0;
    for (int k = 1; k <= 5; ++k) {
        three |= two & has[k];
        two |= one & has[k];
        one |= has[k];
    }
    return two & ~three;
}

// The board model's hasContradiction on the candidates as masks, the same rule: a cell without a
// candidate, or a digit without a place in some column or row.
inline bool hasContradiction(const CandidateMasks& m) {
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            if (m.cell[c][r] == 0) return true;
    for (int i = 0; i < kSize; ++i)
        for (int k = 1; k <= 5; ++k)
            if (m.inColumn[i][k] == 0 || m.inRow[i][k] == 0) return true;
    return false;
}

}  // namespace ineq
