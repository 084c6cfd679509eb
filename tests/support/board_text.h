// Marks and colours of a board as short texts, so a test can compare a whole finding at once.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>

#include "model/board.h"

namespace ineq::test {

// Cells where test(c, r, k) holds for some digit, as "c,r:digits", columns outer, blank-separated.
template <typename Test>
std::string cellsWhere(Test test) {
    std::string out;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            std::string digits;
            for (int k = 1; k <= 5; ++k)
                if (test(c, r, k)) digits += char('0' + k);
            if (digits.empty()) continue;
            if (!out.empty()) out += ' ';
            out += std::to_string(c) + "," + std::to_string(r) + ":" + digits;
        }
    return out;
}

// Entries where test(c, r, k) holds, as "c,r:k", columns outer, then rows, then digits.
template <typename Test>
std::string entriesWhere(Test test) {
    std::string out;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            for (int k = 1; k <= 5; ++k)
                if (test(c, r, k)) {
                    if (!out.empty()) out += ' ';
                    out += std::string{char('0' + c), ',', char('0' + r), ':', char('0' + k)};
                }
    return out;
}

inline bool hasColour(const Board& b, int c, int r, int k, const char* colour) {
    const char* got = b.candColour[c][r][k];
    return std::strcmp(got ? got : "", colour) == 0;
}

// The marks of a board, by cell.
inline std::string marksOf(const Board& b) {
    return cellsWhere([&](int c, int r, int k) { return b.elimMark[c][r][k] == 1; });
}
// The candidates drawn in this colour command, by cell.
inline std::string colouredWith(const Board& b, const char* colour) {
    return cellsWhere([&](int c, int r, int k) { return hasColour(b, c, r, k, colour); });
}
inline std::string cyanOf(const Board& b) { return colouredWith(b, "c3"); }

// The same two, entry by entry.
inline std::string entryMarksOf(const Board& b) {
    return entriesWhere([&](int c, int r, int k) { return b.elimMark[c][r][k] == 1; });
}
inline std::string entriesColouredWith(const Board& b, const char* colour) {
    return entriesWhere([&](int c, int r, int k) { return hasColour(b, c, r, k, colour); });
}

// The non-zero entries of a cluster colour table as "c,r:k=+n", columns outer, then rows, then digits.
inline std::string colourTableOf(const Int (&table)[5][5][6]) {
    std::string out;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            for (int k = 1; k <= 5; ++k) {
                if (table[c][r][k] == 0) continue;
                char item[32];
                std::snprintf(item, sizeof item, "%s%d,%d:%d=%+d", out.empty() ? "" : " ", c, r, k, table[c][r][k]);
                out += item;
            }
    return out;
}

// Writes a list in the form colourTableOf prints (any order) into a table; false on a bad item.
inline bool paintColours(Int (&table)[5][5][6], const char* list) {
    const char* at = list;
    while (*at) {
        while (*at == ' ') ++at;
        if (!*at) break;
        int c, r, k, colour, used = 0;
        if (std::sscanf(at, "%d,%d:%d=%d%n", &c, &r, &k, &colour, &used) != 4) return false;
        table[c][r][k] = Int(colour);
        at += used;
    }
    return true;
}

// The same list in the order colourTableOf prints it.
inline std::string normalisedColours(const char* list) {
    Int table[5][5][6]{};
    if (!paintColours(table, list)) return std::string("bad colour list: ") + list;
    return colourTableOf(table);
}

inline bool sameCandidates(const Board& a, const Board& b) { return std::memcmp(a.cand, b.cand, sizeof a.cand) == 0; }

}  // namespace ineq::test
