#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>

#include "check/check_puzzle.h"
#include "check/explain.h"
#include "check/verify.h"
#include "engine/techniques.h"
#include "generate/generate.h"
#include "model/game_id.h"
#include "model/puzzle_file.h"
#include "tests/support/board_builder.h"
#include "tests/support/fixture_lines.h"
#include "tests/support/random_puzzle.h"
#include "tests/support/soundness.h"

namespace ineq {
namespace {

Engine withAll() {
    Engine e;
    std::string unknown;
    parseTechniqueList("all", e, unknown);
    return e;
}

TEST(CheckPuzzle, Verdicts) {
    struct Case {
        const char* name;
        const char* givens;  // the five given lines, row by row
        CheckStatus status;
        int candidates;
    };
    const Case cases[] = {
        {"empty board", "00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n", CheckStatus::Open, 125},
        {"full valid board", "12345\r\n23451\r\n34512\r\n45123\r\n51234\r\n", CheckStatus::Solved, 25},
        {"repeated given in a row", "10100\r\n00000\r\n00000\r\n00000\r\n00000\r\n", CheckStatus::Contradiction, -1},
        {"singles finish it", "12340\r\n23400\r\n34000\r\n40000\r\n00000\r\n", CheckStatus::Solved, 25},
    };
    for (const Case& c : cases) {
        std::string text = c.givens;
        for (int i = 0; i < 10; ++i) text += "00000\r\n";
        Board b = test::puzzleBoard(text);
        Engine e = withAll();
        int total = checkPuzzle(b, e);
        EXPECT_EQ(checkStatus(e), c.status) << c.name;
        EXPECT_EQ(total, candidateCount(b)) << c.name;
        if (c.candidates >= 0) {
            EXPECT_EQ(total, c.candidates) << c.name;
        }
    }
}

TEST(CheckPuzzle, StartsFromTheGivensEveryTime) {
    Board b = test::puzzleBoard(
        "12345\r\n21453\r\n34512\r\n45231\r\n53124\r\n" "00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n"
        "00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n");
    Engine e = withAll();
    checkPuzzle(b, e);
    b.givens[0][0] = 0;  // a changed puzzle is checked afresh, not from the solved candidates
    b.givens[1][0] = 0;
    b.givens[0][1] = 0;
    b.givens[1][1] = 0;
    EXPECT_EQ(checkPuzzle(b, e), 25 + 4);  // the 1-2 swap in the corner is left open: both ways solve it
    EXPECT_EQ(checkStatus(e), CheckStatus::Open);
}

TEST(CheckPuzzle, SignsAloneCanSolve) {
    // A chain of four "<" across row 0 fixes it to 1 2 3 4 5 by the bound pruning.
    std::string text = "00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n11110\r\n";
    for (int i = 0; i < 9; ++i) text += "00000\r\n";
    Board b = test::puzzleBoard(text);
    Engine e;
    checkPuzzle(b, e);
    for (int c = 0; c < 5; ++c) EXPECT_EQ(test::candidatesOf(b, c, 0), std::string(1, char('1' + c)));
}

// A random board: around a Latin square, so it has a solution, or with givens and signs drawn at
// random, so that most have none and the climb meets contradictions.
Board randomBoard(std::mt19937& rng, bool solvable) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    if (solvable) return test::puzzleFor(test::randomLatinSquare(rng), rng, 0.5 * u(rng), 0.9 * u(rng));
    return test::freeBoard(rng);
}

bool sameCells(const Board& a, const Board& b) { return std::memcmp(a.cand, b.cand, sizeof a.cand) == 0; }

// Whatever the switches, the check stops only where one more apply run changes no candidate and
// enters no digit.
TEST(CheckPuzzle, EndsWhereARunChangesNothing) {
    std::mt19937 rng(2027);
    for (int n = 0; n < 3000; ++n) {
        const Board puzzle = randomBoard(rng, n % 2 == 0);
        Engine e;
        for (const Technique& t : kTechniques) e.*t.flag = n % 4 == 1 ? 1 : Int(rng() % 2);
        Board b = puzzle;
        checkPuzzle(b, e);
        Board again = b;
        Engine run = e;
        solveStep(again, run);
        ASSERT_TRUE(sameCells(b, again)) << "board " << n << ":\n" << puzzleText(puzzle);
    }
}

// The check ends exactly where the whole runs end: the same candidates and entered digits, the same
// verdict, on boards with and without a solution, for the sets it climbs (the first lists) and for
// those it runs, with and without the shortcut at a solved board.
TEST(CheckPuzzle, EndsAsTheRunsDo) {
    const char* const lists[] = {"none", "np,hp,xw", "cc,ii", "cc,np,hp,xw,ii,ac,fc", "solver", "all", "lc,ii", "mc,ac,fc"};
    std::mt19937 rng(99);
    for (int n = 0; n < 4000; ++n) {
        const bool solvable = n % 2 == 0;
        const Board puzzle = randomBoard(rng, solvable);
        Engine switches;
        std::string name;
        if (n < 8 * 250) {
            name = lists[n % 8];
            std::string unknown;
            ASSERT_TRUE(parseTechniqueList(name, switches, unknown));
        } else {
            for (const Technique& t : kTechniques) {
                switches.*t.flag = Int(rng() % 2);
                if (switches.*t.flag == 1) name += std::string(name.empty() ? "" : ",") + std::string(t.code);
            }
        }
        ASSERT_EQ(test::runsDisagree(puzzle, switches), "") << name << ", board " << n << ":\n" << puzzleText(puzzle);
    }
}

// Puzzles of one solution: those the eleven techniques before the trial leave open (the fixture),
// and minimal ones (no clue can go without a second solution) from random clues, most signs.
std::vector<Board> uniquePuzzles() {
    std::vector<Board> set;
    for (const std::string& id : test::fixtureLines("beyond_eleven_ids.txt")) {
        Board b;
        parseGameId(id, b);
        set.push_back(b);
    }
    std::mt19937 rng(3141);
    while (set.size() < 300) {
        Board b = test::puzzleFor(test::randomLatinSquare(rng), rng, 0.1, 1.0);
        if (verifyPuzzle(b, 2) != 1) continue;
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r)
                for (Int* clue : {&b.givens[c][r], &b.relation[c][r][kAcross], &b.relation[c][r][kDown]}) {
                    const Int saved = *clue;
                    *clue = 0;
                    if (saved != 0 && verifyPuzzle(b, 2) != 1) *clue = saved;
                }
        set.push_back(b);
    }
    return set;
}

// With the trial on, every puzzle of one solution ends at it: by the whole runs, by the check (which
// takes the counter's word for it, see endsAtTheOneSolution), with the trial alone too, and along
// the explained path, where a hint is always left until the board is solved.
TEST(CheckPuzzle, WithTheTrialEveryPuzzleOfOneSolutionEndsSolved) {
    Switches trial, eleven = everyTechnique();
    trial.useTR = 1;
    eleven.useTR = 0;
    int leftOpen = 0;
    for (const Board& puzzle : uniquePuzzles()) {
        SCOPED_TRACE(gameIdOf(puzzle));
        Int solution[5][5];
        ASSERT_EQ(verifyPuzzle(puzzle, 2, solution), 1);
        for (const Switches& s : {everyTechnique(), trial}) {
            Board b = puzzle;
            Engine e(s);
            checkPuzzleByRuns(b, e);
            ASSERT_EQ(checkStatus(e), CheckStatus::Solved);
            for (int c = 0; c < kSize; ++c)
                for (int r = 0; r < kSize; ++r) ASSERT_EQ(b.cand[c][r][0], solution[c][r]);
            ASSERT_EQ(test::runsDisagree(puzzle, s), "");
        }
        Board start = puzzle;
        setUpFromGivens(start);
        EXPECT_EQ(explainPath(start, everyTechnique()).status, CheckStatus::Solved);
        Board b = puzzle;
        Engine e(eleven);
        checkPuzzle(b, e);
        leftOpen += checkStatus(e) == CheckStatus::Open;
    }
    // Without the trial the fixture's puzzles stay open, and some of the random ones.
    EXPECT_GT(leftOpen, int(test::fixtureLines("beyond_eleven_ids.txt").size()));
}

// The check skips the last run after a solved board: its premise is that no run takes anything from a
// board whose candidates are one solution, whatever the signs it keeps.
TEST(CheckPuzzle, NoRunChangesASolvedBoard) {
    std::mt19937 rng(5);
    Engine all = withAll();
    for (int n = 0; n < 3000; ++n) {
        const test::Solution s = test::randomLatinSquare(rng);
        Board b = test::puzzleFor(s, rng, 1.0, (n % 10) / 9.0);
        setUpFromGivens(b);
        const Board solved = b;
        Engine e = all;
        solveStep(b, e);
        ASSERT_TRUE(sameCells(b, solved)) << "board " << n << ":\n" << puzzleText(solved);
        ASSERT_EQ(checkPuzzle(b, e), 25);
        EXPECT_EQ(checkStatus(e), CheckStatus::Solved);
    }
}

// Clue by clue, the kept-settled check says what checkPuzzle with no technique says of the same
// clues, and leaves the same candidates and entered digits. The clues come as a generator adds
// them: a candidate of an open cell given (now and then a digit that is no candidate, or a second
// given in a cell, which set up afresh), or a sign; after a contradiction the state before is taken back.
TEST(PlainCheck, SaysWhatTheCheckWithoutTechniquesSays) {
    std::mt19937 rng(404);
    int contradictions = 0, solved = 0;
    for (int n = 0; n < 1500; ++n) {
        Board b;
        resetCandidates(b);
        PlainCheck check(b);
        for (int step = 0; step < 40 && check.status() != CheckStatus::Solved; ++step) {
            const Board before = b;
            const PlainCheck kept = check;
            const int c = int(rng() % 5), r = int(rng() % 5);
            if (rng() % 3 == 0) {
                int options[5], count = 0;
                for (int k = 1; k <= 5; ++k)
                    if (b.cand[c][r][k] == 1) options[count++] = k;
                const bool odd = rng() % 10 == 0;
                if (!odd && (b.cand[c][r][0] != 0 || count == 0)) continue;
                b.givens[c][r] = Int(odd ? 1 + int(rng() % 5) : options[rng() % unsigned(count)]);
            } else {
                const int dir = c == 4 ? kDown : r == 4 ? kAcross : int(rng() % 2);
                if (c == 4 && r == 4) continue;
                b.relation[c][r][dir] = Int(1 + rng() % 2);
            }
            const CheckStatus status = check.settleClues(b);
            Board reference = b;
            Engine none;
            checkPuzzle(reference, none);
            ASSERT_EQ(status, checkStatus(none)) << "board " << n << " step " << step << ":\n" << puzzleText(b);
            // A contradiction may be reached with other candidates left; it is taken back anyway.
            if (status != CheckStatus::Contradiction) {
                ASSERT_TRUE(sameCells(b, reference)) << "board " << n << " step " << step << ":\n" << puzzleText(b);
            }
            if (status == CheckStatus::Contradiction) {
                ++contradictions;
                b = before;
                check = kept;
            }
            solved += status == CheckStatus::Solved;
        }
    }
    // The cases meant are met: boards that end solved and clues that contradict.
    EXPECT_GT(contradictions, 100);
    EXPECT_GT(solved, 100);
}

// The check of a growing board says what the check from scratch with the generator's techniques
// says, on boards grown as the generator grows them (digit steps, then sign steps). Where it ends
// solved, and where it ends open with candidates asked for, it leaves the same candidates and
// entered digits; a contradiction ends the board's growth, as it ends the generator's attempt.
TEST(GrowingCheck, SaysWhatTheCheckSays) {
    Switches solver;
    std::string unknown;
    parseTechniqueList("solver", solver, unknown);
    std::mt19937 rng(808);
    int verdicts[3] = {};
    int openWithSigns = 0;  // open, candidates asked for, past the boards the search is skipped on
    int twoSeen = 0;
    for (std::uint64_t n = 0; n < 3000; ++n) {
        SeededRandom random(n + 1);
        Board b;
        Engine e;
        startAttempt(b, e);
        static_cast<Switches&>(e) = solver;
        GrowingCheck grown(b);
        const int digitSteps = 1 + int(n % 6);
        for (int step = 0; step < 45; ++step) {
            if (step < digitSteps) {
                digitStep(random, b);
            } else if (!signStep(random, b)) {
                break;
            }
            const bool candidates = step < digitSteps || rng() % 2 == 0;
            // Two solutions seen, on a copy, say open.
            GrowingCheck ahead = grown;
            Board aheadBoard = b;
            const bool two = ahead.twoSolutions(aheadBoard);
            const CheckStatus status = grown.check(b, e, candidates);
            Board reference = b;
            Engine whole(solver);
            checkPuzzle(reference, whole);
            ASSERT_EQ(status, checkStatus(whole)) << "board " << n << " step " << step << ":\n" << puzzleText(b);
            if (two) {
                ASSERT_EQ(status, CheckStatus::Open) << "board " << n << " step " << step << ":\n" << puzzleText(b);
            }
            twoSeen += two;
            if (status == CheckStatus::Solved || (candidates && status == CheckStatus::Open)) {
                ASSERT_TRUE(sameCells(b, reference)) << "board " << n << " step " << step << ":\n" << puzzleText(b);
            }
            ++verdicts[int(status)];
            openWithSigns += candidates && status == CheckStatus::Open && !fewGivensNoSigns(b, grown.plain().signs());
            if (status != CheckStatus::Open) break;
        }
    }
    for (int v = 0; v < 3; ++v) EXPECT_GT(verdicts[v], 300) << statusName(CheckStatus(v));
    EXPECT_GT(openWithSigns, 1000);
    EXPECT_GT(twoSeen, 10000);
}

// Boards that gain all their clues at once, most of them without a solution: random clues, puzzles
// made around a solution with signs turned round, and the fixture's boards without one, which the
// check leaves open, or ends at a contradiction by the whole runs or on the climb. The growing
// check says what the check from scratch says, also where the counter finds no solution.
TEST(GrowingCheck, WithoutASolutionSaysWhatTheCheckSays) {
    Switches solver;
    std::string unknown;
    parseTechniqueList("solver", solver, unknown);
    std::vector<Board> boards;
    for (const std::string& id : test::fixtureLines("no_solution_ids.txt")) {
        Board b;
        parseGameId(id, b);
        boards.push_back(b);
    }
    ASSERT_EQ(boards.size(), 90u);
    std::mt19937 rng(2718);
    for (int n = 0; n < 4000; ++n) {
        Board b = n % 2 ? test::freeBoard(rng) : test::puzzleFor(test::randomLatinSquare(rng), rng, 0.1, 0.6);
        if (n % 2 == 0)
            for (int turn = 1 + int(rng() % 2); turn > 0; --turn) {
                Int& sign = b.relation[rng() % 4][rng() % 4][rng() % 2];
                if (sign != 0) sign = sign == kSmaller ? kLarger : kSmaller;
            }
        boards.push_back(b);
    }
    int verdicts[3] = {};
    for (std::size_t n = 0; n < boards.size(); ++n) {
        Board b = boards[n];
        Board empty;
        resetCandidates(empty);
        GrowingCheck check(empty);
        Engine e(solver);
        const CheckStatus status = check.check(b, e, false);
        Board reference = b;
        Engine whole(solver);
        checkPuzzle(reference, whole);
        ASSERT_EQ(status, checkStatus(whole)) << "board " << n << ":\n" << puzzleText(b);
        if (n < 90) {
            ASSERT_EQ(verifyPuzzle(b, 1), 0) << "board " << n;
            ASSERT_EQ(status, n < 30 ? CheckStatus::Open : CheckStatus::Contradiction) << "board " << n;
        }
        ++verdicts[int(status)];
    }
    for (int v = 0; v < 3; ++v) EXPECT_GT(verdicts[v], 100) << statusName(CheckStatus(v));
}

// Every board of four givens and no sign that the singles leave open has each candidate in some
// solution, the claim the check of a growing board takes without a search. The claim holds or fails
// alike for boards that differ by an order of the rows, of the columns or of the digits, so one
// given is put at the first cell with a 1; the others go through every place and digit. With five
// givens it fails (this board: the 3s and 5s of rows 1 and 2 leave two columns nothing but 3 or 5
// where the others need one).
TEST(GrowingCheck, FourGivensWithoutSigns) {
    int open = 0;
    for (int a = 1; a < 25; ++a)
        for (int b2 = a + 1; b2 < 25; ++b2)
            for (int c = b2 + 1; c < 25; ++c)
                for (int digits = 0; digits < 125; ++digits) {
                    Board b;
                    resetCandidates(b);
                    b.givens[0][0] = 1;
                    const int places[3] = {a, b2, c};
                    for (int i = 0, d = digits; i < 3; ++i, d /= 5) b.givens[places[i] / 5][places[i] % 5] = Int(1 + d % 5);
                    PlainCheck plain(b);
                    if (plain.status() != CheckStatus::Open) continue;
                    ASSERT_TRUE(fewGivensNoSigns(b, plain.signs()));
                    ASSERT_TRUE(everyCandidateInASolution(plain.planes(), plain.signs())) << puzzleText(b);
                    ++open;
                }
    EXPECT_GT(open, 100000);
    Board five;
    resetCandidates(five);
    for (const auto& [c, r, digit] : {std::array{3, 0, 1}, {2, 1, 3}, {4, 1, 5}, {0, 2, 3}, {1, 2, 5}}) five.givens[c][r] = Int(digit);
    PlainCheck plain(five);
    ASSERT_EQ(plain.status(), CheckStatus::Open);
    EXPECT_FALSE(fewGivensNoSigns(five, plain.signs()));
    EXPECT_FALSE(everyCandidateInASolution(plain.planes(), plain.signs()));
}

// A given that is no digit can hold nothing: a contradiction, whether set up with it or gained later.
TEST(PlainCheck, AGivenThatIsNoDigitIsAContradiction) {
    for (const Int odd : {Int(6), Int(-1), Int(100)}) {
        Board b;
        resetCandidates(b);
        b.givens[1][2] = odd;
        EXPECT_EQ(PlainCheck(b).status(), CheckStatus::Contradiction) << odd;
        Board later;
        resetCandidates(later);
        PlainCheck check(later);
        later.givens[3][0] = odd;
        EXPECT_EQ(check.settleClues(later), CheckStatus::Contradiction) << odd;
    }
}

}  // namespace
}  // namespace ineq
