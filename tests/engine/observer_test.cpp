// The observer of a run tells exactly what the step did: every candidate that leaves the board is
// either reported as excluded by a technique or follows from a digit reported as entered.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <tuple>

#include "engine/techniques.h"
#include "tests/support/random_puzzle.h"
#include "tests/support/technique_case.h"

namespace ineq {
namespace {

struct Recorder final : EngineObserver {
    bool pruningOnly = false;  // a preview run's marks are not exclusions; its pruning is
    std::set<std::tuple<int, int, int>> excludedEntries;
    std::set<std::string> techniques;
    std::vector<std::tuple<int, int, int>> enteredDigits;
    void entered(int c, int r, int d, bool) override { enteredDigits.push_back({c, r, d}); }
    void excluded(const char* t, int c, int r, int k) override {
        if (pruningOnly && std::string(t) != "bounds") return;
        excludedEntries.insert({c, r, k});
        techniques.insert(t);
    }
};

TEST(Observer, ReportsExplainEveryRemovedCandidate) {
    std::mt19937 rng(77);
    std::set<std::string> seen;
    for (int n = 0; n < 300; ++n) {
        test::Solution s = test::randomLatinSquare(rng);
        Board b = test::puzzleFor(s, rng, 0.2, 0.5);
        setUpFromGivens(b);
        Engine e;
        std::string unknown;
        parseTechniqueList("all", e, unknown);
        for (int step = 0; step < 10; ++step) {
            Recorder log;
            e.observer = &log;
            const Board before = b;
            e.previewMode = 1;
            test::colourFor(e, nullptr);
            log.pruningOnly = true;
            solveStep(b, e);
            log.pruningOnly = false;
            e.previewMode = 0;
            solveStep(b, e);
            for (const auto& [c, r, k] : log.excludedEntries) EXPECT_EQ(b.cand[c][r][k], 0) << "reported but kept";
            for (int c = 0; c < 5; ++c)
                for (int r = 0; r < 5; ++r)
                    for (int k = 1; k <= 5; ++k) {
                        if (before.cand[c][r][k] != 1 || b.cand[c][r][k] != 0) continue;
                        bool explained = log.excludedEntries.count({c, r, k}) > 0;
                        for (const auto& [ec, er, d] : log.enteredDigits)
                            explained = explained || (ec == c && er == r && d != k) ||
                                        (d == k && (ec == c) != (er == r));
                        EXPECT_TRUE(explained) << "digit " << k << " of (" << c << ", " << r << ") left unreported";
                    }
            seen.insert(log.techniques.begin(), log.techniques.end());
        }
    }
    // The mix exercised the pruning and several techniques, so the reports were really compared.
    EXPECT_TRUE(seen.count("bounds"));
    EXPECT_GE(seen.size(), 5u);
}

}  // namespace
}  // namespace ineq
