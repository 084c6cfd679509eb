// The soundness oracle: on random puzzles whose solutions the brute-force search knows, no engine run
// may ever remove a digit that some solution puts in a cell, and checkPuzzle must agree with the truth.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>
#include <vector>

#include "check/check_puzzle.h"
#include "engine/techniques.h"
#include "model/puzzle_file.h"
#include "tests/support/brute_force.h"
#include "tests/support/random_puzzle.h"

namespace ineq {
namespace {

struct TechniqueSet {
    std::string name;
    Engine switches;
};

// No technique, each technique alone, the colour test with each of its extensions, and all together.
std::vector<TechniqueSet> techniqueSets() {
    std::vector<TechniqueSet> sets;
    std::string unknown;
    for (std::string list : {"none", "all", "solver", "mc,ac", "nl,ac", "mc,fc", "nl,fc", "mc,nl,ac,fc", "lc,ii", "cc,ii"}) {
        TechniqueSet s{list, {}};
        parseTechniqueList(list, s.switches, unknown);
        sets.push_back(s);
    }
    for (const Technique& t : kTechniques) {
        TechniqueSet s{std::string(t.code), {}};
        parseTechniqueList(t.code, s.switches, unknown);
        sets.push_back(s);
    }
    return sets;
}

int puzzleCount() {
    const char* n = std::getenv("INEQ_SOAK_PUZZLES");
    return n ? std::atoi(n) : 1500;
}

// The first candidate that a solution needs and the board has lost, or "".
std::string lost(const Board& b, const Int truth[5][5][6]) {
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r)
            for (int k = 1; k <= 5; ++k)
                if (truth[c][r][k] == 1 && b.cand[c][r][k] != 1) {
                    std::ostringstream out;
                    out << "digit " << k << " of cell (" << c << ", " << r << ")";
                    return out.str();
                }
    return "";
}

std::string describe(const Board& puzzle, const std::string& set, const std::string& what) {
    return what + " with techniques " + set + " on the puzzle\n" + puzzleText(puzzle);
}

TEST(Soundness, NoRunRemovesATrueCandidate) {
    std::mt19937 rng(424242);
    const auto sets = techniqueSets();
    const int puzzles = puzzleCount();
    int unique = 0;
    for (int n = 0; n < puzzles; ++n) {
        test::Solution s = test::randomLatinSquare(rng);
        // From nearly empty boards with many solutions to well-clued ones.
        double give = std::uniform_real_distribution<double>(0.0, 0.45)(rng);
        double sign = std::uniform_real_distribution<double>(0.0, 0.8)(rng);
        Board puzzle = test::puzzleFor(s, rng, give, sign);
        Int truth[5][5][6];
        test::Solution first;
        int solutions = test::countSolutions(puzzle, 2, &first);
        ASSERT_GE(solutions, 1);
        test::solutionDigits(puzzle, truth, 3000);
        if (solutions == 1) ++unique;
        for (const TechniqueSet& set : sets) {
            // Stepping as the solver does: a preview run coloured for some key, then an apply run.
            Board b = puzzle;
            setUpFromGivens(b);
            Engine e = set.switches;
            for (int step = 0; step < 40; ++step) {
                int before = candidateCount(b);
                e.previewMode = 1;
                e.lastKey = kTechniques[std::size_t(step) % kTechniques.size()].key;
                solveStep(b, e);
                ASSERT_EQ(lost(b, truth), "") << describe(puzzle, set.name, "preview run lost a true candidate");
                e.previewMode = 0;
                solveStep(b, e);
                ASSERT_EQ(lost(b, truth), "") << describe(puzzle, set.name, "apply run lost a true candidate");
                if (candidateCount(b) == before) break;
            }
            Board checked = puzzle;
            Engine ce = set.switches;
            checkPuzzle(checked, ce);
            ASSERT_EQ(lost(checked, truth), "") << describe(puzzle, set.name, "checkPuzzle lost a true candidate");
            ASSERT_NE(checkStatus(ce), CheckStatus::Contradiction)
                << describe(puzzle, set.name, "checkPuzzle found a contradiction");
            if (checkStatus(ce) == CheckStatus::Solved) {
                ASSERT_EQ(solutions, 1) << describe(puzzle, set.name, "solved a puzzle with several solutions");
                for (int c = 0; c < 5; ++c)
                    for (int r = 0; r < 5; ++r)
                        ASSERT_EQ(checked.cand[c][r][first.digit[c][r]], 1)
                            << describe(puzzle, set.name, "solved to a wrong board");
            }
        }
    }
    // The mix must include puzzles with one solution, or the solved branch tests nothing.
    EXPECT_GT(unique, puzzles / 10);
}

}  // namespace
}  // namespace ineq
