// The pieces of the technique findings' tests: a listener that keeps every finding, and one
// expected finding as texts.
#pragma once

#include <vector>

#include "engine/finding.h"

namespace ineq::test {

struct FindingCollector final : FindingListener {
    std::vector<Finding> findings;
    void found(const Finding& f) override { findings.push_back(f); }
};

// One finding: its words, and its pattern and removes in the text form of the test's file.
struct ExpectedFinding {
    const char* words;
    const char* pattern;
    const char* removes;
};

}  // namespace ineq::test
