// The check and the hint from a position, against the brute force, over thousands of positions made
// from real puzzles (samples, generated ones of every level, random ones) with some entries right,
// some wrong and marks of every kind; and a few hints in words.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "check/check_puzzle.h"
#include "generate/filter.h"
#include "model/puzzle_file.h"
#include "model/random.h"
#include "play/game.h"
#include "tests/play/play_fixtures.h"
#include "tests/support/brute_force.h"
#include "tests/support/random_puzzle.h"
#include "tests/support/soundness.h"

namespace ineq::test {
namespace {

struct PuzzleCase {
    std::string name;
    Board puzzle;
};

// The sample puzzles, puzzles of the generator and of each level, and random puzzles around a
// Latin square (one solution or several) or with clues at random (mostly none).
const std::vector<PuzzleCase>& puzzleCases() {
    static const std::vector<PuzzleCase> cases = [] {
        std::vector<PuzzleCase> out;
        for (const auto& entry : std::filesystem::directory_iterator(std::string(INEQ_SOURCE_DIR) + "/puzzles")) {
            if (entry.path().extension() != ".txt") continue;
            Board b;
            readPuzzle(entry.path().string(), b);
            out.push_back({entry.path().filename().string(), b});
        }
        for (std::uint64_t seed = 1; seed <= 30; ++seed) {
            SeededRandom random(seed);
            Board b;
            Switches rating;
            generatePuzzle(random, b, rating);
            out.push_back({"generated " + std::to_string(seed), b});
        }
        for (const PuzzleLevel& level : kLevels)
            for (std::uint64_t seed = 1; seed <= 4; ++seed) {
                FilteredPuzzle made;
                makeFiltered(levelFilter(level), seed, nullptr, made);
                if (made.kept) out.push_back({std::string(level.name) + " " + std::to_string(seed), made.board});
            }
        std::mt19937 rng(26);
        for (int i = 0; i < 50; ++i) {
            const double give = 0.1 + 0.3 * (i % 5) / 4, sign = 0.2 + 0.4 * (i % 3) / 2;
            out.push_back({"random " + std::to_string(i), puzzleFor(randomLatinSquare(rng), rng, give, sign)});
        }
        for (int i = 0; i < 20; ++i) out.push_back({"free " + std::to_string(i), freeBoard(rng)});
        return out;
    }();
    return cases;
}

// A position on the puzzle around the solution s: entries right with one chance, wrong with another,
// and in the other cells marks of one kind: none, random ones with or without s's digit, the rules'
// marks with some wrong digits taken off, or the candidates some steps of the explained path leave.
Position positionFor(const Board& puzzle, const Solution& s, std::mt19937& rng) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const double right = 0.6 * u(rng), wrong = rng() % 3 == 0 ? 0.15 * u(rng) : 0.0;
    const unsigned style = rng() % 5;
    Position p;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            if (puzzle.givens[c][r] != 0) continue;
            const double x = u(rng);
            if (x < wrong) p.entered[c][r] = Int(1 + (s.digit[c][r] + rng() % 4) % 5);
            else if (x < wrong + right) p.entered[c][r] = Int(s.digit[c][r]);
        }
    unsigned rules[5][5];
    marksFromRules(puzzle, p, rules);
    Board path;
    if (style == 4) {
        path = puzzle;
        setUpFromGivens(path);
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r)
                if (p.entered[c][r] != 0 && ruleBreaks(puzzle, p).any == false) placeDigit(path, c, r, p.entered[c][r]);
        const ExplainedPath whole = explainPath(path, everyTechnique());
        const std::size_t steps = whole.steps.empty() ? 0 : rng() % (whole.steps.size() + 1);
        for (std::size_t i = 0; i < steps; ++i) applyExplainedStep(path, whole.steps[i]);
    }
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            if (digitAt(puzzle, p, c, r) != 0) continue;
            const unsigned truth = 1u << s.digit[c][r];
            unsigned marks = 0;
            switch (style) {
                case 0: break;
                case 1: marks = (unsigned(rng()) & kAllDigits) | truth; break;
                case 2: marks = unsigned(rng()) & kAllDigits; break;
                case 3: marks = rules[c][r] & ~(unsigned(rng()) & kAllDigits & ~truth); break;
                case 4: marks = path.cand[c][r][0] != 0 ? 0 : cellMask(path.cand[c][r]); break;
            }
            p.marks[c][r] = u(rng) < 0.1 ? 0 : marks;
        }
    return p;
}

// The digits a cell shows: its marks, or all five without any.
unsigned shown(const Position& p, int c, int r) { return p.marks[c][r] != 0 ? p.marks[c][r] : kAllDigits; }

// The whole explained path from the givens and the entries, and the first of its steps that enters
// a digit not entered or removes a digit shown: what the hint must be.
const ExplainedStep* firstNewStep(const ExplainedPath& path, const Position& p) {
    for (const ExplainedStep& step : path.steps) {
        if (step.enterDigit != 0) return &step;
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r)
                if (step.removes[c][r] & shown(p, c, r)) return &step;
    }
    return nullptr;
}

struct Tally {
    int positions = 0, wrong = 0, steps = 0, none = 0;
};

// One position checked against the brute force: truth is every solution of the puzzle.
void checkOne(const Board& puzzle, const Truth& truth, const PuzzleSolution& solution, const Position& p,
              const Switches& switches, Tally& tally) {
    ++tally.positions;
    const PositionCheck check = checkPosition(puzzle, solution, p);
    const bool unique = truth.solutions == 1;
    const Solution& s = truth.first;
    // The check: with one solution, exactly the entries that differ and the marks that lack its digit.
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            const bool wrongEntry = unique && p.entered[c][r] != 0 && p.entered[c][r] != s.digit[c][r];
            const bool lostMark = unique && p.marks[c][r] != 0 && (p.marks[c][r] >> s.digit[c][r] & 1u) == 0;
            ASSERT_EQ(check.wrongEntries[c][r], wrongEntry) << cellName(c, r);
            ASSERT_EQ(check.lostMarks[c][r], lostMark) << cellName(c, r);
        }

    const Hint hint = hintFor(puzzle, solution, p, switches);
    ASSERT_TRUE(hint.from == p);
    // What the hint calls wrong: with one solution the entries that differ, else those in a broken rule.
    const RuleBreaks breaks = ruleBreaks(puzzle, p);
    bool wrong[5][5]{};
    int firstWrong = -1;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            wrong[c][r] = p.entered[c][r] != 0 && (unique ? p.entered[c][r] != s.digit[c][r] : breaks.cells[c][r]);
            if (wrong[c][r] && firstWrong < 0) firstWrong = 5 * c + r;
        }
    ASSERT_EQ(cellsOf(hint.wrong), cellsOf(wrong));
    if (firstWrong >= 0) {
        // A wrong entry is always named first, and taking the hint takes that entry back alone.
        ++tally.wrong;
        const int c = firstWrong / 5, r = firstWrong % 5;
        ASSERT_EQ(hint.kind, HintKind::WrongEntry);
        ASSERT_EQ(hint.col * 5 + hint.row, firstWrong);
        ASSERT_EQ(hint.digit, p.entered[c][r]);
        if (unique) {
            ASSERT_EQ(hint.text, cellName(c, r) + " is not " + std::to_string(p.entered[c][r]));
        }
        Position back = p;
        back.entered[c][r] = 0;
        ASSERT_TRUE(appliedHint(p, hint) == back);
        return;
    }

    // The path from the givens and the entries: the hint is its first step that says something new.
    Board start = puzzle;
    setUpFromGivens(start);
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            if (p.entered[c][r] != 0) placeDigit(start, c, r, p.entered[c][r]);
    const ExplainedPath path = explainPath(start, switches);
    const ExplainedStep* expected = firstNewStep(path, p);
    if (expected == nullptr) {
        ++tally.none;
        ASSERT_EQ(hint.kind, HintKind::None);
        ASSERT_EQ(hint.status, path.status);
        if (hint.status == CheckStatus::Solved) {
            ASSERT_TRUE(solved(puzzle, p));
        }
        return;
    }
    ++tally.steps;
    ASSERT_EQ(hint.kind, HintKind::Step);
    ASSERT_EQ(hint.step.text, expected->text);
    ASSERT_EQ(hint.step.enterDigit, expected->enterDigit);
    ASSERT_EQ(std::memcmp(hint.step.removes, expected->removes, sizeof expected->removes), 0);

    // Sound: the digits every solution with these entries has. The step enters only such a digit
    // and removes none of them; the marks it leaves keep them.
    Board withEntries = puzzle;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            if (p.entered[c][r] != 0) withEntries.givens[c][r] = p.entered[c][r];
    const Truth left = exactTruth(withEntries);
    if (unique) {
        ASSERT_EQ(left.solutions, 1);
    }
    const Position after = appliedHint(p, hint);
    bool told = false;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            const unsigned removes = hint.step.removes[c][r];
            ASSERT_EQ(hint.seen[c][r], removes & shown(p, c, r));
            told = told || hint.seen[c][r] != 0;
            for (int k = 1; k <= 5 && left.solutions > 0; ++k) {
                if (left.digits[c][r][k] == 0) continue;
                ASSERT_EQ(removes >> k & 1u, 0u) << "removes " << k << " from " << cellName(c, r);
                if (after.entered[c][r] == 0 && after.marks[c][r] != 0 && (shown(p, c, r) >> k & 1u)) {
                    ASSERT_NE(after.marks[c][r] >> k & 1u, 0u) << "marks of " << cellName(c, r) << " lose " << k;
                }
            }
        }
    if (hint.step.enterDigit != 0) {
        const int c = hint.step.enterCol, r = hint.step.enterRow;
        ASSERT_EQ(p.entered[c][r], 0);
        ASSERT_EQ(puzzle.givens[c][r], 0);
        if (left.solutions > 0) {
            ASSERT_EQ(left.digits[c][r][hint.step.enterDigit], 1) << "enters a wrong digit";
        }
        ASSERT_EQ(after.entered[c][r], hint.step.enterDigit);
        told = true;
    }
    ASSERT_TRUE(told) << "the hint tells nothing new: " << hint.text;
    ASSERT_FALSE(after == p);
}

TEST(PositionHint, AgainstTheBruteForceOverManyPositions) {
    const Switches sets[] = {everyTechnique(), Switches{}, [] {
                                 Switches s;
                                 std::string unknown;
                                 parseTechniqueList("solver", s, unknown);
                                 return s;
                             }()};
    std::mt19937 rng(7);
    Tally tally;
    int unique = 0, several = 0, none = 0;
    for (const PuzzleCase& pc : puzzleCases()) {
        SCOPED_TRACE(pc.name + " " + gameIdOf(pc.puzzle));
        const Truth truth = exactTruth(pc.puzzle);
        const PuzzleSolution solution = solvePuzzle(pc.puzzle);
        const int counted = countSolutions(pc.puzzle, 2);
        ASSERT_EQ(int(solution.count), counted == 0 ? 0 : counted == 1 ? 1 : 2);
        ASSERT_EQ(checkPosition(pc.puzzle, solution, Position{}).count, solution.count);
        (truth.solutions == 1 ? unique : truth.solutions == 0 ? none : several) += 1;
        // Without a solution the positions are made around any Latin square.
        const Solution around = truth.solutions > 0 ? truth.first : randomLatinSquare(rng);
        for (int i = 0; i < 30; ++i) {
            const Position p = positionFor(pc.puzzle, around, rng);
            SCOPED_TRACE(positionText(pc.puzzle, p));
            checkOne(pc.puzzle, truth, solution, p, sets[i % 3], tally);
            if (HasFatalFailure()) return;
        }
    }
    std::printf("%d positions: %d wrong entries, %d steps, %d none; puzzles: %d unique, %d several, %d none\n", tally.positions, tally.wrong, tally.steps, tally.none, unique, several, none);
    // The positions reach every kind of hint, and the puzzles every kind of count.
    EXPECT_GT(tally.positions, 3000);
    EXPECT_GT(tally.wrong, 300);
    EXPECT_GT(tally.steps, 1500);
    EXPECT_GT(tally.none, 30);
    EXPECT_GT(unique, 60);
    EXPECT_GT(several, 5);
    EXPECT_GT(none, 5);
}

// Taking hint after hint from any position of a puzzle the logic solves ends at the solution:
// wrong entries are taken back, and each hint changes the position.
TEST(PositionHint, HintAfterHintSolvesThePuzzle) {
    std::mt19937 rng(11);
    int walks = 0;
    for (const PuzzleCase& pc : puzzleCases()) {
        Board checked = pc.puzzle;
        Engine engine(everyTechnique());
        checkPuzzle(checked, engine);
        const Truth truth = exactTruth(pc.puzzle);
        if (truth.solutions != 1 || checkStatus(engine) != CheckStatus::Solved) continue;
        SCOPED_TRACE(pc.name + " " + gameIdOf(pc.puzzle));
        for (int i = 0; i < 4; ++i) {
            Play play(pc.puzzle, positionFor(pc.puzzle, truth.first, rng));
            SCOPED_TRACE(positionText(pc.puzzle, play.position()));
            int hints = 0;
            for (Hint hint = play.hint(); hint.kind != HintKind::None; hint = play.hint()) {
                ASSERT_TRUE(play.applyHint(hint)) << hint.text;
                ASSERT_LT(++hints, 400);
            }
            EXPECT_TRUE(play.isSolved());
            EXPECT_EQ(play.hint().status, CheckStatus::Solved);
            ++walks;
        }
    }
    EXPECT_GT(walks, 150);
}

// A generated puzzle (rated nl and ac) whose path takes a step from the whole runs where the colour
// test no longer finds it: with the path's singles before it entered and its candidates as marks,
// that step is the hint.
TEST(PositionHint, TheStepThePathTakesFromTheWholeRuns) {
    SeededRandom draws(10755);
    Board puzzle;
    Switches rating;
    generatePuzzle(draws, puzzle, rating);
    Board at = puzzle;
    setUpFromGivens(at);
    const ExplainedPath path = explainPath(at, rating);
    Position p;
    for (const ExplainedStep& step : path.steps) {
        if (step.text.starts_with("found by whole run ")) break;
        if (step.enterDigit != 0) p.entered[step.enterCol][step.enterRow] = Int(step.enterDigit);
        applyExplainedStep(at, step);
    }
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            if (at.cand[c][r][0] == 0) p.marks[c][r] = cellMask(at.cand[c][r]);
    const Hint hint = hintFor(puzzle, solvePuzzle(puzzle), p, rating);
    ASSERT_EQ(hint.kind, HintKind::Step);
    EXPECT_TRUE(hint.text.starts_with("found by whole run ")) << hint.text;
    EXPECT_TRUE(hint.text.ends_with(": removes 5 from c4")) << hint.text;
}

TEST(PositionHint, InWords) {
    // pairs.txt: its path starts "c2 > d2, so c2 is at least 2: removes 1 from c2".
    Board pairs;
    readPuzzle(std::string(INEQ_SOURCE_DIR) + "/puzzles/pairs.txt", pairs);
    const PuzzleSolution solution = solvePuzzle(pairs);
    ASSERT_EQ(solution.count, SolutionCount::One);
    struct Case {
        const char* name;
        const char* entered;
        const char* marks;
        HintKind kind;
        const char* text;
    };
    const Case cases[] = {
        {"nothing entered: the path's first step", "", "", HintKind::Step, "c2 > d2, so c2 is at least 2: removes 1 from c2"},
        {"marks that know the first step: the second", "", "c2=2345", HintKind::Step,
         "c2 > d2 and c2 is at most 4, so d2 is at most 3: removes 4,5 from d2"},
        {"a wrong entry first, the first in cell order", "e5=1 a1=3", "", HintKind::WrongEntry, "a1 is not 3"},
        {"a right entry is no fault", "a1=2", "", HintKind::Step, "c2 > d2, so c2 is at least 2: removes 1 from c2"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        const Position p = positionOf(pairs, t.entered, t.marks);
        const Hint hint = hintFor(pairs, solution, p);
        EXPECT_EQ(hint.kind, t.kind);
        EXPECT_EQ(hint.text, t.text);
    }
    // Without one solution an entry is wrong only where it breaks a rule, and the words say which.
    const Board open = puzzleOf("a1=1", "b2<c2");
    const PuzzleSolution several = solvePuzzle(open);
    ASSERT_EQ(several.count, SolutionCount::Several);
    EXPECT_EQ(hintFor(open, several, positionOf(open, "a3=1")).text, "a3 = 1 breaks a rule: a1 holds 1 too");
    EXPECT_EQ(hintFor(open, several, positionOf(open, "b2=4 c2=3")).text, "b2 = 4 breaks a rule: b2 < c2 and c2 = 3");
    EXPECT_EQ(hintFor(open, several, positionOf(open, "b2=2")).kind, HintKind::Step);
    EXPECT_EQ(checkPosition(open, several, positionOf(open, "b2=2")).wrongCount, 0);
}

// Applying a removal in a cell without marks writes the marks that remain there; where the player's
// marks show more, the step's digits go; and a step's digit is entered with its cell's marks gone.
TEST(PositionHint, ApplyingWritesTheMarksThatRemain) {
    Board pairs;
    readPuzzle(std::string(INEQ_SOURCE_DIR) + "/puzzles/pairs.txt", pairs);
    Play play(pairs);
    ASSERT_TRUE(play.applyHint(play.hint()));  // 1 from c2
    EXPECT_EQ(play.position().marks[2][1], 0x1Cu);  // 2,3,4: the given 5 of column c took 5 already
    ASSERT_TRUE(play.toggleMark(3, 1, 1));
    ASSERT_TRUE(play.toggleMark(3, 1, 4));  // d2 shows 1 and 4
    ASSERT_TRUE(play.applyHint(play.hint()));  // 4,5 from d2
    EXPECT_EQ(play.position().marks[3][1], 0x2u);
    // The path's singles: c4 = 1 comes after the bounds.
    for (Hint hint = play.hint(); hint.kind == HintKind::Step && hint.step.enterDigit == 0; hint = play.hint())
        ASSERT_TRUE(play.applyHint(hint));
    const Hint single = play.hint();
    ASSERT_EQ(single.text, "c4 = 1: the only place for 1 in column c");
    ASSERT_TRUE(play.toggleMark(2, 3, 1));
    ASSERT_TRUE(play.applyHint(play.hint()));
    EXPECT_EQ(play.position().entered[2][3], 1);
    EXPECT_EQ(play.position().marks[2][3], 0u);
}

}  // namespace
}  // namespace ineq::test
