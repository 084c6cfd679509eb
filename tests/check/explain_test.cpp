// The explained path: each step's words, pattern and changes on small boards; no step removes a
// true candidate; the path ends where the check ends.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "check/explain.h"
#include "engine/techniques.h"
#include "generate/filter.h"
#include "generate/generate.h"
#include "model/game_id.h"
#include "model/puzzle_file.h"
#include "model/random.h"
#include "tests/support/board_builder.h"
#include "tests/support/fixture_lines.h"
#include "tests/support/soundness.h"

namespace ineq {
namespace {

Switches switchesOf(const char* list) {
    Switches s;
    std::string unknown;
    EXPECT_TRUE(parseTechniqueList(list, s, unknown)) << unknown;
    return s;
}

std::string removesOf(const ExplainedStep& step) {
    std::string out;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            if (step.removes[c][r] != 0) {
                if (!out.empty()) out.append(" ");
                out.append(cellName(c, r)).append(":").append(digitsText(step.removes[c][r]));
            }
    return out;
}

std::string patternOf(const ExplainedStep& step) {
    std::string out;
    for (const FindingEntry& e : step.pattern) {
        if (!out.empty()) out.append(" ");
        out.append(cellName(e.col, e.row)).append(":").append(std::to_string(e.digit)).append("=").append(e.colour);
    }
    return out;
}

TEST(ExplainedStep, EachKindOfStepInWords) {
    struct Case {
        const char* name;
        const char* cells;   // candidates, as boardWith takes them
        bool signA2A3;       // a2 < a3
        const char* techniques;
        const char* technique;
        const char* text;
        const char* removes;
        const char* pattern;
    };
    const Case cases[] = {
        {"hidden single in a row", "0,2=1235 2,2=1235 3,2=1235 4,2=1235", false, "all", "single",
         "b3 = 4: the only place for 4 in row 3", "", "b3:4=c2"},
        {"naked single", "3,0=2", false, "all", "single", "d1 = 2: the only digit left in d1", "", "d1:2=c2"},
        {"a sign's upper bound", "0,2=23", true, "all", "bounds",
         "a2 < a3 and a3 is at most 3, so a2 is at most 2: removes 3,4,5 from a2", "a2:3,4,5", "a3:3=c3"},
        {"a sign's lower bound from a full cell", "", true, "all", "bounds", "a2 < a3, so a3 is at least 2: removes 1 from a3",
         "a3:1", "a2:1=c3"},
        {"naked pair in a column", "2,0=25 2,3=25 2,1=1234 2,2=1345 2,4=134", false, "np", "np",
         "naked pair 2,5 in c1 and c4 (column c): removes 2 from c2, 5 from c3", "c2:2 c3:5",
         "c1:2=c3 c1:5=c3 c4:2=c3 c4:5=c3"},
        {"naked pair in a row", "0,0=12 2,0=12", false, "np", "np",
         "naked pair 1,2 in a1 and c1 (row 1): removes 1,2 from b1, 1,2 from d1, 1,2 from e1", "b1:1,2 d1:1,2 e1:1,2",
         "a1:1=c3 a1:2=c3 c1:1=c3 c1:2=c3"},
        {"hidden pair", "0,0=345 0,2=345 0,4=345", false, "hp", "hp",
         "hidden pair 1,2 in a2 and a4 (column a): removes 3,4,5 from a2, 3,4,5 from a4", "a2:3,4,5 a4:3,4,5",
         "a2:1=c3 a2:2=c3 a4:1=c3 a4:2=c3"},
        {"x-wing", "0,0=1245 0,2=1245 0,3=1245 3,0=1245 3,2=1245 3,3=1245", false, "xw", "xw",
         "x-wing on 3 in columns a and d, rows 2 and 5 (a2, a5, d2, d5): removes 3 from b2, 3 from b5, 3 from c2, "
         "3 from c5, 3 from e2, 3 from e5",
         "b2:3 b5:3 c2:3 c5:3 e2:3 e5:3", "a2:3=c3 a5:3=c3 d2:3=c3 d5:3=c3"},
        // Three cells of a row share two digits: either digit in the first leaves the third empty.
        {"contradiction by trial", "0,0=12 1,0=12 2,0=12", false, "tr", "tr",
         "if a1 = 1 then b1 = 2 (only digit left), and c1 has no digit left: so a1 is not 1: removes 1 from a1",
         "a1:1", "a1:1=c2 b1:2=c3"},
    };
    for (const Case& t : cases) {
        Board b = test::boardWith(t.cells);
        if (t.signA2A3) b.relation[0][1][kDown] = kSmaller;
        const auto step = nextExplainedStep(b, switchesOf(t.techniques));
        ASSERT_TRUE(step) << t.name;
        EXPECT_EQ(step->technique, t.technique) << t.name;
        EXPECT_EQ(step->text, t.text) << t.name;
        EXPECT_EQ(removesOf(*step), t.removes) << t.name;
        EXPECT_EQ(patternOf(*step), t.pattern) << t.name;
    }
}

TEST(ExplainedStep, TheCheapestStepComesFirstAndNothingLeftIsNoStep) {
    // A naked pair and a sign's bound both apply: the bound is cheaper.
    Board b = test::boardWith("2,0=25 2,3=25 2,1=1234 2,2=1345 2,4=134");
    b.relation[0][1][kDown] = kSmaller;
    auto step = nextExplainedStep(b, switchesOf("all"));
    ASSERT_TRUE(step);
    EXPECT_EQ(step->technique, "bounds");
    // Without the technique the pair is not seen; a board with nothing to find has no step.
    EXPECT_FALSE(nextExplainedStep(test::boardWith("2,0=25 2,3=25 2,1=1234 2,2=1345 2,4=134"), switchesOf("hp,xw")));
    EXPECT_FALSE(nextExplainedStep(test::boardWith(""), switchesOf("all")));
    // A contradictory board has no step either.
    EXPECT_FALSE(nextExplainedStep(test::boardWith("1,1=-"), switchesOf("all")));
}

TEST(ExplainedStep, AStepChangesOnlyCandidatesStillThere) {
    // The pair's digits are gone from c2's neighbours already except one: only that one is removed.
    Board b = test::boardWith("2,0=25 2,3=25 2,1=1234 2,2=134 2,4=134");
    const auto step = nextExplainedStep(b, switchesOf("np"));
    ASSERT_TRUE(step);
    EXPECT_EQ(removesOf(*step), "c2:2");
    EXPECT_EQ(step->text, "naked pair 2,5 in c1 and c4 (column c): removes 2 from c2");
    applyExplainedStep(b, *step);
    EXPECT_EQ(test::candidatesOf(b, 2, 1), "134");
}

// On random puzzles whose solutions are all known: no step removes a digit that some solution puts
// in its cell, a single enters such a digit, every removal is of a candidate still there in a cell
// without an entered digit, and every step changes the board and shows a pattern.
TEST(ExplainedPath, NoStepRemovesATrueCandidate) {
#if defined(__SANITIZE_ADDRESS__)
    const int puzzles = 60;
#else
    const int puzzles = 400;
#endif
    int withSolution = 0;
    for (int n = 0; n < puzzles; ++n) {
        const test::SoundnessCase c = test::soundnessCase(161616, std::uint64_t(n));
        const test::Truth truth = test::exactTruth(c.puzzle);
        if (truth.solutions > 0) ++withSolution;
        for (const test::TechniqueSet& set : {c.randomSet, test::TechniqueSet{"all", everyTechnique()}}) {
            Board b = c.puzzle;
            setUpFromGivens(b);
            for (int s = 1; auto step = nextExplainedStep(b, set.switches); ++s) {
                SCOPED_TRACE("puzzle " + std::to_string(n) + ", " + set.name + ", step " + std::to_string(s) + ": " +
                             step->text);
                bool changes = step->enterDigit != 0 && b.cand[step->enterCol][step->enterRow][0] == 0;
                for (int col = 0; col < kSize; ++col)
                    for (int row = 0; row < kSize; ++row)
                        for (int k = 1; k <= 5; ++k) {
                            if (!(step->removes[col][row] >> k & 1u)) continue;
                            changes = true;
                            ASSERT_EQ(b.cand[col][row][k], 1) << "removes a candidate already gone";
                            ASSERT_EQ(b.cand[col][row][0], 0) << "removes from an entered cell";
                            if (truth.solutions > 0) {
                                ASSERT_EQ(truth.digits[col][row][k], 0) << "removes a true candidate";
                            }
                        }
                ASSERT_TRUE(changes);
                ASSERT_FALSE(step->pattern.empty()) << "a step without a pattern";
                if (step->enterDigit != 0 && truth.solutions > 0) {
                    ASSERT_EQ(truth.digits[step->enterCol][step->enterRow][step->enterDigit], 1);
                }
                applyExplainedStep(b, *step);
                ASSERT_LT(s, 400) << "the path does not end";
            }
        }
    }
    EXPECT_GT(withSolution, puzzles / 4);
}

// The path stops where whole runs stop: its end has the check's status, and is the board the
// check leaves.
TEST(ExplainedPath, EndsWhereTheCheckEnds) {
#if defined(__SANITIZE_ADDRESS__)
    const int generated = 150, randomPuzzles = 150;
#else
    const int generated = 2000, randomPuzzles = 1500;
#endif
    auto compare = [](const Board& puzzle, const Switches& switches, const std::string& what) {
        Board start = puzzle;
        setUpFromGivens(start);
        const ExplainedPath path = explainPath(start, switches);
        Board checked = start;
        Engine e(switches);
        checkPuzzle(checked, e);
        ASSERT_EQ(std::string(statusName(path.status)), statusName(checkStatus(e))) << what;
        if (path.status == CheckStatus::Contradiction) return;
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r) {
                EXPECT_EQ(cellMask(path.end.cand[c][r]), cellMask(checked.cand[c][r])) << what << " at " << cellName(c, r);
            }
    };
    for (int n = 0; n < generated; ++n) {
        SeededRandom draws(std::uint64_t(9000 + n));
        Board b;
        Switches rating;
        generatePuzzle(draws, b, rating);
        compare(b, everyTechnique(), "generated puzzle " + std::to_string(n) + ", all");
        compare(b, rating, "generated puzzle " + std::to_string(n) + ", its rating");
    }
    for (int n = 0; n < randomPuzzles; ++n) {
        const test::SoundnessCase c = test::soundnessCase(272727, std::uint64_t(n));
        compare(c.puzzle, c.randomSet.switches, "random puzzle " + std::to_string(n) + ", " + c.randomSet.name);
    }
}

// On boards with givens and signs at random, most of them without a solution, the path, the hint
// and the check give one status; a full grid of givens with a false sign among them is one.
TEST(ExplainedPath, HasTheCheckStatusOnContradictoryBoards) {
#if defined(__SANITIZE_ADDRESS__)
    const int boards = 300;
#else
    const int boards = 3000;
#endif
    int contradictory = 0;
    for (int n = 0; n < boards; ++n) {
        const test::SoundnessCase c = test::soundnessCase(383838, std::uint64_t(n));
        Board start = c.freeBoard;
        setUpFromGivens(start);
        for (const test::TechniqueSet& set : {c.freeSet, test::TechniqueSet{"all", everyTechnique()},
                                               test::TechniqueSet{"none", Switches{}}}) {
            const std::string what = "free board " + std::to_string(n) + ", " + set.name + ":\n" + puzzleText(c.freeBoard);
            const ExplainedPath path = explainPath(start, set.switches);
            Board checked = start;
            Engine e(set.switches);
            checkPuzzle(checked, e);
            ASSERT_EQ(std::string(statusName(path.status)), statusName(checkStatus(e))) << what;
            contradictory += path.status == CheckStatus::Contradiction;
            // With no step left on the board as it stands, the hint tells that board's status.
            if (!nextExplainedStep(path.end, set.switches)) {
                EXPECT_EQ(boardStatus(path.end), path.status) << what;
            }
        }
    }
    EXPECT_GT(contradictory, boards);
}

// The path explained with a puzzle's own rating names every technique of the rating among its
// steps' codes ("cc,ii" names both): over generated puzzles of every level and the peer's IDs.
TEST(ExplainedPath, NamesEveryTechniqueTheRatingNames) {
#if defined(__SANITIZE_ADDRESS__)
    const int perLevel = 4;
#else
    const int perLevel = 25;
#endif
    std::vector<Board> puzzles;
    for (const PuzzleLevel& level : kLevels)
        for (int n = 0; n < perLevel; ++n) {
            FilteredPuzzle made;
            makeFiltered(levelFilter(level), mixedSeed(2727, std::uint64_t(n)), nullptr, made);
            if (made.kept) puzzles.push_back(made.board);
        }
    for (const std::string& id : test::fixtureLines("peer_ids.txt")) {
        Board b;
        parseGameId(id, b);
        puzzles.push_back(b);
    }
    int rated = 0;
    for (const Board& puzzle : puzzles) {
        Board b = puzzle;
        Switches rating;
        if (!ratePuzzle(b, rating) || !anyOn(rating)) continue;
        ++rated;
        Board start = puzzle;
        setUpFromGivens(start);
        const ExplainedPath path = explainPath(start, rating);
        std::string named = ",";
        for (const ExplainedStep& step : path.steps) named += step.technique + ",";
        for (const Technique& t : kTechniques)
            if (rating.*t.flag == 1) {
                EXPECT_NE(named.find("," + std::string(t.code) + ","), std::string::npos)
                    << t.code << " is not named in the path of\n" << puzzleText(puzzle) << "which names " << named;
            }
    }
    EXPECT_GT(rated, perLevel * 4);
}

// One generated puzzle whose path, rated nl and ac, reaches a board where the colour test no longer
// finds what the whole runs found on a fuller board: that step is taken from the runs, named so.
TEST(ExplainedPath, TakesFromTheWholeRunsWhatTheColourTestNoLongerFinds) {
    SeededRandom draws(10755);
    Board b;
    Switches rating;
    generatePuzzle(draws, b, rating);
    ASSERT_EQ(rating.useNL + rating.useAC + rating.useMC, 2);
    setUpFromGivens(b);
    const ExplainedPath path = explainPath(b, rating);
    EXPECT_EQ(path.status, CheckStatus::Solved);
    int fromRuns = 0;
    for (const ExplainedStep& step : path.steps)
        if (step.text.rfind("found by whole run ", 0) == 0) {
            ++fromRuns;
            EXPECT_EQ(step.technique, "nl,ac");
            EXPECT_NE(step.text.find(": removes 5 from c4"), std::string::npos) << step.text;
        }
    EXPECT_EQ(fromRuns, 1);
}

}  // namespace
}  // namespace ineq
