// The traced runs against the whole runs of checkPuzzleByRuns: the same verdict and, where the
// runs do not end at a solution, the same end; and the check with a technique fewer, read off the
// traced runs, against that check made in full.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "check/rating_runs.h"
#include "model/game_id.h"
#include "tests/support/fixture_lines.h"
#include "tests/support/random_puzzle.h"

namespace ineq {
namespace {

// The peer's puzzles of every level, random ones with one, many or no solutions, and empty-ish
// free boards.
std::vector<Board> boards() {
    std::vector<Board> list;
    for (const std::string& id : test::fixtureLines("peer_ids.txt")) {
        Board b;
        parseGameId(id, b);
        list.push_back(b);
    }
    std::mt19937 rng(281);
    for (int i = 0; i < 60; ++i) {
        const test::Solution s = test::randomLatinSquare(rng);
        list.push_back(test::puzzleFor(s, rng, 0.05 + 0.01 * (i % 20), 0.2 + 0.02 * (i % 30)));
    }
    for (int i = 0; i < 10; ++i) list.push_back(test::freeBoard(rng));
    return list;
}

// A random set of the techniques below the contradiction by trial, each on with one chance in two,
// the bivalue chains always (the sets the rating traces go beyond the climb).
Switches randomSet(std::mt19937& rng) {
    Switches s;
    for (const Technique& t : kTechniques)
        if (t.flag != &Switches::useTR) s.*t.flag = Int(rng() % 2);
    s.useCH = 1;
    return s;
}

struct Whole {
    CheckStatus status;
    Int cand[5][5][6];
};

Whole wholeCheck(const Board& puzzle, const Switches& s) {
    Board b = puzzle;
    Engine e(s);
    checkPuzzleByRuns(b, e);
    Whole w{checkStatus(e), {}};
    std::memcpy(w.cand, b.cand, sizeof w.cand);
    return w;
}

// Where the runs do not end at a solution, the traced runs end on the same board.
void expectSame(const Whole& whole, CheckStatus status, const Board& b) {
    EXPECT_EQ(status, whole.status);
    if (whole.status != CheckStatus::Solved) {
        EXPECT_EQ(std::memcmp(b.cand, whole.cand, sizeof b.cand), 0);
    }
}

TEST(TracedRuns, AsTheWholeRuns) {
    std::mt19937 rng(28);
    int solved = 0, open = 0;
    for (const Board& puzzle : boards()) {
        const Switches s = randomSet(rng);
        Board b = puzzle;
        TracedRuns runs;
        const CheckStatus status = runs.check(b, s);
        expectSame(wholeCheck(puzzle, s), status, b);
        (status == CheckStatus::Solved ? solved : open)++;
    }
    EXPECT_GT(solved, 20);
    EXPECT_GT(open, 20);
}

// Each technique that can be dropped from a random set, and from what that leaves a second one,
// as the rating drops them one after another.
TEST(TracedRuns, WithoutOneAsTheWholeCheckWithout) {
    std::mt19937 rng(82);
    int readOff = 0, madeAgain = 0, fewerRuns = 0, refused = 0;
    for (const Board& puzzle : boards()) {
        const Switches s = randomSet(rng);
        Board b = puzzle;
        TracedRuns all;
        all.check(b, s);
        for (const Technique& t : kTechniques) {
            if (s.*t.flag != 1) continue;
            if (!all.canDrop(t)) {
                ++refused;
                continue;
            }
            SCOPED_TRACE(std::string(t.code));
            Switches less = s;
            less.*t.flag = 0;
            TracedRuns fewer;
            expectSame(wholeCheck(puzzle, less), fewer.withoutOne(b, all, t), b);
            TracedRuns full;
            Board again = puzzle;
            full.check(again, less);
            (fewer.made() == 0 ? readOff : madeAgain)++;
            fewerRuns += fewer.made() < full.made();
            for (const Technique& u : kTechniques) {
                if (&u == &t || less.*u.flag != 1 || !fewer.canDrop(u)) continue;
                SCOPED_TRACE(std::string(u.code));
                Switches least = less;
                least.*u.flag = 0;
                TracedRuns fewest;
                expectSame(wholeCheck(puzzle, least), fewest.withoutOne(b, fewer, u), b);
                break;
            }
        }
    }
    // Every way is taken: read off, made again in part, and refused.
    EXPECT_GT(readOff, 50);
    EXPECT_GT(madeAgain, 50);
    EXPECT_GT(fewerRuns, 20);
    EXPECT_GT(refused, 20);
}

// Each technique that can be added to a random set, as the climb up adds them.
TEST(TracedRuns, WithOneAsTheWholeCheckWith) {
    std::mt19937 rng(83);
    int readOff = 0, madeAgain = 0, refused = 0;
    for (const Board& puzzle : boards()) {
        const Switches s = randomSet(rng);
        Board b = puzzle;
        TracedRuns some;
        some.check(b, s);
        for (const Technique& t : kTechniques) {
            if (s.*t.flag != 0 || t.flag == &Switches::useTR) continue;
            if (!some.canAdd(t)) {
                ++refused;
                continue;
            }
            SCOPED_TRACE(std::string(t.code));
            Switches more = s;
            more.*t.flag = 1;
            TracedRuns with;
            expectSame(wholeCheck(puzzle, more), with.withOne(b, some, t), b);
            (with.made() == 0 ? readOff : madeAgain)++;
        }
    }
    EXPECT_GT(readOff, 20);
    EXPECT_GT(madeAgain, 20);
    EXPECT_GT(refused, 20);
}

// The forcing extension takes candidates off the board inside the colour test, beside the marks,
// so the colour test is never dropped while it is on; without it, it may be.
TEST(TracedRuns, ColourTestKeptWhileTheForcingExtensionIsOn) {
    TracedRuns runs;
    Board b;
    parseGameId(test::fixtureLines("peer_ids.txt").front(), b);
    Switches s;
    s.useCH = s.useMC = s.useFC = 1;
    runs.check(b, s);
    EXPECT_FALSE(runs.canDrop(technique(TechniqueId::MC)));
    EXPECT_TRUE(runs.canDrop(technique(TechniqueId::CH)));
    s.useFC = 0;
    runs.check(b, s);
    EXPECT_TRUE(runs.canDrop(technique(TechniqueId::MC)));
    // With the colour test's extensions on, its clusters come in without their switch.
    s.useNL = 1;
    runs.check(b, s);
    EXPECT_TRUE(runs.canDrop(technique(TechniqueId::MC)));
    EXPECT_FALSE(runs.canDrop(technique(TechniqueId::NL)));
}

}  // namespace
}  // namespace ineq
