// The pieces of the technique findings' tests: a listener that keeps every finding, a sign to put
// on a board, and one expected finding as texts.
#pragma once

#include <vector>

#include "engine/finding.h"
#include "model/board.h"
#include "tests/support/board_builder.h"

namespace ineq::test {

struct FindingCollector final : FindingListener {
    std::vector<Finding> findings;
    void found(const Finding& f) override { findings.push_back(f); }
};

struct SignAt {
    int c, r, dir;  // relation[c][r][dir]
    Int code;
};

// One finding: its words, and its pattern and removes in the text form of the test's file.
struct ExpectedFinding {
    const char* words;
    const char* pattern;
    const char* removes;
};

// A board of candidates (as candidatesBoard reads them) with these signs.
inline Board boardWithSigns(const char* const (&rows)[5], const std::vector<SignAt>& signs) {
    Board b = candidatesBoard(rows);
    for (const SignAt& s : signs) b.relation[s.c][s.r][s.dir] = s.code;
    return b;
}

}  // namespace ineq::test
