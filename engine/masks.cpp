#include "engine/masks.h"

#include <array>
#include <cstdint>

namespace ineq {

CandidateMasks::CandidateMasks(const Board& b) {
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) cell[c][r] = cellMask(b.cand[c][r]);
    derive();
}

namespace {

// The smallest and the largest bit of a cell mask, 5 and 1 for an empty one.
constexpr auto kLowest = [] {
    std::array<signed char, 64> t{};
    for (unsigned m = 0; m < 64; ++m) t[m] = m ? (signed char)__builtin_ctz(m) : 5;
    return t;
}();
constexpr auto kHighest = [] {
    std::array<signed char, 64> t{};
    for (unsigned m = 0; m < 64; ++m) t[m] = m ? (signed char)(31 - __builtin_clz(m)) : 1;
    return t;
}();

}  // namespace

void CandidateMasks::derive() {
    // Each column's cell masks side by side, six bits a cell; a column's places of k are its
    // planes' five bits, and a row's are gathered from the planes.
    std::uint32_t columnCells[5] = {};
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            const unsigned m = cell[c][r];  // bits 1..5 only
            lo[c][r] = kLowest[m & 63u];
            hi[c][r] = kHighest[m & 63u];
            columnCells[c] |= m << (6 * r);
        }
    for (std::uint32_t& plane : has) plane = 0;
    for (int c = 0; c < kSize; ++c) {
        inColumn[c][0] = 0;
        for (int k = 1; k <= 5; ++k) {
            inColumn[c][k] = gatherFive<6>(columnCells[c] >> k);
            has[k] |= std::uint32_t(inColumn[c][k]) << (5 * c);
        }
    }
    for (int r = 0; r < kSize; ++r) {
        inRow[r][0] = 0;
        for (int k = 1; k <= 5; ++k) inRow[r][k] = gatherFive<5>(has[k] >> r);
    }
}

void cellsFromPlanes(const std::uint32_t (&has)[6], unsigned (&cell)[5][5]) {
    // Bit r of five bits moved to bit 6r: a column's five cells side by side, six bits a cell.
    static constexpr auto kSpread = [] {
        std::array<std::uint32_t, 32> t{};
        for (unsigned m = 0; m < 32; ++m)
            for (int r = 0; r < kSize; ++r) t[m] |= (m >> r & 1u) << (6 * r);
        return t;
    }();
    for (int c = 0; c < kSize; ++c) {
        std::uint32_t cells = 0;
        for (int k = 1; k <= 5; ++k) cells |= kSpread[has[k] >> (5 * c) & 0x1Fu] << k;
        for (int r = 0; r < kSize; ++r) cell[c][r] = cells >> (6 * r) & 63u;
    }
}

void CandidateMasks::setFromPlanes(const std::uint32_t (&planes)[6]) {
    has[0] = 0;
    for (int k = 1; k <= 5; ++k) has[k] = planes[k] & ((1u << 25) - 1);  // the 25 cells' bits only
    cellsFromPlanes(has, cell);
    for (int c = 0; c < kSize; ++c) {
        inColumn[c][0] = 0;
        for (int k = 1; k <= 5; ++k) inColumn[c][k] = has[k] >> (5 * c) & 0x1Fu;
        for (int r = 0; r < kSize; ++r) {
            lo[c][r] = kLowest[cell[c][r]];
            hi[c][r] = kHighest[cell[c][r]];
        }
    }
    for (int r = 0; r < kSize; ++r) {
        inRow[r][0] = 0;
        for (int k = 1; k <= 5; ++k) inRow[r][k] = gatherFive<5>(has[k] >> r);
    }
}

void CandidateMasks::place(int col, int row, int digit) {
    const unsigned bit = 1u << digit;
    for (int i = 0; i < kSize; ++i) {
        cell[col][i] &= ~bit;
        cell[i][row] &= ~bit;
    }
    cell[col][row] = bit;
}

}  // namespace ineq
