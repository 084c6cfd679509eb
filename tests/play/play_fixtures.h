// Small puzzles and positions for the play tests, written as ineq names cells.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "model/game_id.h"
#include "play/position.h"
#include "play/position_file.h"

namespace ineq::test {

// A puzzle from its givens ("a1=3 c2=5") and signs ("a1<b1 c2>c3": the first cell smaller or
// larger than its right or lower neighbour).
inline Board puzzleOf(const std::string& givens, const std::string& signs = "") {
    Board b;
    Position p;
    EXPECT_EQ(readEntryList(givens, ' ', b, p), "");
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) b.givens[c][r] = p.entered[c][r];
    std::istringstream in(signs);
    for (std::string sign; in >> sign;) {
        int c = 0, r = 0, nc = 0, nr = 0;
        EXPECT_TRUE(sign.size() == 5 && readCellName(sign.substr(0, 2), c, r) && readCellName(sign.substr(3), nc, nr)) << sign;
        EXPECT_TRUE((nc == c + 1 && nr == r) || (nc == c && nr == r + 1)) << sign;
        b.relation[c][r][nc == c + 1 ? kAcross : kDown] = sign[2] == '<' ? kSmaller : kLarger;
    }
    return b;
}

// A position from its entries ("b2=4") and marks ("c3=125").
inline Position positionOf(const Board& puzzle, const std::string& entered, const std::string& marks = "") {
    Position p;
    EXPECT_EQ(readEntryList(entered, ' ', puzzle, p), "");
    std::istringstream in(marks);
    for (std::string item; in >> item;) {
        int c = 0, r = 0;
        EXPECT_TRUE(item.size() > 3 && readCellName(item.substr(0, 2), c, r)) << item;
        for (char ch : item.substr(3)) p.marks[c][r] |= 1u << (ch - '0');
    }
    return p;
}

// The cells of a [5][5] table of flags, blank-separated in cell order ("a1 c4").
inline std::string cellsOf(const bool (&cells)[5][5]) {
    std::string out;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            if (cells[c][r]) out.append(out.empty() ? "" : " ").append(cellName(c, r));
    return out;
}

}  // namespace ineq::test
