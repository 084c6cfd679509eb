// Whole constructions, the reduction and the rating, checked against the brute-force solver and by
// replaying every decision the reduction and the rating must have taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "check/check_puzzle.h"
#include "engine/techniques.h"
#include "generate/generate.h"
#include "model/game_id.h"
#include "tests/support/board_builder.h"
#include "tests/support/brute_force.h"
#include "tests/support/fixture_lines.h"
#include "tests/support/random_puzzle.h"

namespace ineq::test {
namespace {

// The techniques in the order the rating switches them on, read from the table.
std::array<const Technique*, kTechniques.size()> byRatingOrder() {
    std::array<const Technique*, kTechniques.size()> order{};
    for (const Technique& t : kTechniques) order[std::size_t(t.ratingOrder - 1)] = &t;
    return order;
}

// A set of switches as a bit per rating position (bit 0 = position 1).
using RatingBits = unsigned;
constexpr int kCount = int(kTechniques.size());

RatingBits switchesOf(const Switches& e) {
    RatingBits s = 0;
    const auto order = byRatingOrder();
    for (int i = 0; i < kCount; ++i)
        if (e.*order[std::size_t(i)]->flag == 1) s |= 1u << i;
    return s;
}

std::string namesOf(RatingBits s) {
    std::string text;
    const auto order = byRatingOrder();
    for (int i = 0; i < kCount; ++i)
        if (s & (1u << i)) text += std::string(text.empty() ? "" : " ") + std::string(order[std::size_t(i)]->code);
    return "{" + text + "}";
}

// Whether checkPuzzle solves a copy of the puzzle with exactly these switches.
bool solvedWith(const Board& puzzle, RatingBits s) {
    Board b = puzzle;
    Engine e;
    const auto order = byRatingOrder();
    for (int i = 0; i < kCount; ++i) e.*order[std::size_t(i)]->flag = Int((s >> i) & 1u);
    checkPuzzle(b, e);
    // A board can end with one candidate a cell and a contradiction: that is not solved.
    return checkStatus(e) == CheckStatus::Solved;
}

constexpr RatingBits kAll = (1u << kCount) - 1;

// Replays the rating of a puzzle: the ascending loop stops at the first level that solves, nothing
// above it is on, and walking down from the top each position is on exactly when switching it off,
// with the lower ones on and the higher ones as decided, leaves the board unsolved.
std::string ratingFault(const Board& puzzle, RatingBits rating) {
    int level = 0;
    while (level <= kCount && !solvedWith(puzzle, (1u << level) - 1)) ++level;
    if (level > kCount) return rating == kAll ? "" : "unsolvable, expected all on, got " + namesOf(rating);
    if (rating >> level) return "level " + std::to_string(level) + " solves, but the rating is " + namesOf(rating);
    RatingBits state = (1u << level) - 1;
    for (int p = level; p >= 1; --p) {
        const RatingBits without = state & ~(1u << (p - 1));
        const bool stillSolved = solvedWith(puzzle, without);
        const bool kept = rating & (1u << (p - 1));
        if (kept && stillSolved)
            return "position " + std::to_string(p) + " kept though " + namesOf(without) + " solves";
        if (!kept && !stillSolved)
            return "position " + std::to_string(p) + " dropped though " + namesOf(without) + " does not solve";
        if (!kept) state = without;
    }
    if (!solvedWith(puzzle, rating)) return "the rating " + namesOf(rating) + " does not solve it";
    return "";
}

// The techniques the generator reduces its puzzles with: the solver's and the forcing extension.
RatingBits reducing() {
    Switches s;
    std::string unknown;
    parseTechniqueList("solver,fc", s, unknown);
    return switchesOf(s);
}
bool solvedWithAll(const Board& puzzle) { return solvedWith(puzzle, reducing()); }

struct Clue {
    bool sign;
    int c, r, dir;
};
Int& clueIn(Board& b, const Clue& k) { return k.sign ? b.relation[k.c][k.r][k.dir] : b.givens[k.c][k.r]; }
Int clueIn(const Board& b, const Clue& k) { return k.sign ? b.relation[k.c][k.r][k.dir] : b.givens[k.c][k.r]; }
std::string nameOf(const Clue& k) {
    std::ostringstream s;
    s << (k.sign ? "sign " : "given ") << k.c << "," << k.r;
    if (k.sign) s << (k.dir == kAcross ? " across" : " down");
    return s.str();
}

// Every clue place in the order the reduction tries them: signs (column, row, direction), then givens.
std::vector<Clue> reductionOrder() {
    std::vector<Clue> all;
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r)
            for (int dir = 0; dir < 2; ++dir) all.push_back({true, c, r, dir});
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r) all.push_back({false, c, r, 0});
    return all;
}

// Replays the reduction: no clue appears or changes, and each clue of the original, tried once in
// order from the original puzzle, is gone exactly when the board stayed solved without it.
std::string reductionFault(const Board& original, const Board& reduced) {
    Board current = original;
    for (const Clue& k : reductionOrder()) {
        const Int was = clueIn(original, k), now = clueIn(reduced, k);
        if (now != 0 && now != was) return nameOf(k) + " is " + std::to_string(now) + ", was " + std::to_string(was);
        if (was <= 0) continue;
        Board trial = current;
        clueIn(trial, k) = 0;
        const bool removable = solvedWithAll(trial);
        if (now != 0 && removable) return nameOf(k) + " kept though the board stays solved without it";
        if (now == 0 && !removable) return nameOf(k) + " removed though the board needs it at its turn";
        if (now == 0) current = trial;
    }
    return "";
}

// With every remaining clue needed, taking any one away leaves the board unsolved with the
// techniques the generator reduces with.
std::string unneededClue(const Board& puzzle) {
    for (const Clue& k : reductionOrder()) {
        if (clueIn(puzzle, k) == 0) continue;
        Board trial = puzzle;
        clueIn(trial, k) = 0;
        if (solvedWithAll(trial)) return nameOf(k) + " can go and the board is still solved";
    }
    return "";
}

std::string cluesText(const Board& b) {
    std::string s;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) s += char('0' + b.givens[c][r]);
    for (int dir = 0; dir < 2; ++dir)
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c) s += char('0' + b.relation[c][r][dir]);
    return s;
}

// The ten relation lines of a puzzle file without signs.
std::string noSigns() {
    std::string text;
    for (int i = 0; i < 10; ++i) text += "00000\r\n";
    return text;
}

struct Made {
    std::uint64_t seed;
    Board board;
    RatingBits rating;
    int attempts;
};

// A few hundred generated puzzles, made once for all the tests that look at them.
const std::vector<Made>& madePuzzles() {
    static const std::vector<Made> all = [] {
        std::vector<Made> v;
        for (std::uint64_t seed = 1; seed <= 250; ++seed) {
            SeededRandom random(seed);
            Board b;
            Switches rating;
            GeneratorStats stats = generatePuzzle(random, b, rating);
            v.push_back({seed, b, switchesOf(rating), stats.attempts});
        }
        return v;
    }();
    return all;
}

TEST(GeneratedPuzzles, HaveOneSolutionThatTheirRatingFinds) {
    int needingTechniques = 0;
    for (const Made& m : madePuzzles()) {
        SCOPED_TRACE("seed " + std::to_string(m.seed) + " " + cluesText(m.board));
        EXPECT_GE(m.attempts, 1);
        Solution only;
        ASSERT_EQ(countSolutions(m.board, 2, &only), 1);
        // The engine's solved board is that solution, with the rating's switches and with all of them.
        for (RatingBits s : {m.rating, kAll}) {
            Board b = m.board;
            Engine e;
            const auto order = byRatingOrder();
            for (int i = 0; i < kCount; ++i) e.*order[std::size_t(i)]->flag = Int((s >> i) & 1u);
            checkPuzzle(b, e);
            ASSERT_EQ(checkStatus(e), CheckStatus::Solved) << namesOf(s);
            for (int c = 0; c < 5; ++c)
                for (int r = 0; r < 5; ++r) ASSERT_EQ(b.cand[c][r][0], only.digit[c][r]) << c << "," << r;
        }
        // Places without a neighbour are never set, so the file holds 0 there.
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(m.board.relation[4][i][kAcross], 0);
            EXPECT_EQ(m.board.relation[i][4][kDown], 0);
        }
        needingTechniques += m.rating != 0;
    }
    // The sample is only worth something if the rating has work to do in it.
    EXPECT_GT(needingTechniques, 25);
}

TEST(GeneratedPuzzles, KeepOnlyNeededClues) {
    for (const Made& m : madePuzzles()) EXPECT_EQ(unneededClue(m.board), "") << "seed " << m.seed;
}

TEST(GeneratedPuzzles, RatingFollowsTheAscendingThenDescendingLoops) {
    for (const Made& m : madePuzzles()) EXPECT_EQ(ratingFault(m.board, m.rating), "") << "seed " << m.seed;
}

TEST(GeneratePuzzle, TheSeedAloneDecides) {
    for (std::uint64_t seed : {3ull, 99ull, 123456789ull}) {
        SeededRandom first(seed);
        Board a;
        Engine ra;
        const int attemptsA = generatePuzzle(first, a, ra).attempts;

        // A board and a rating engine left dirty by earlier work change nothing.
        SeededRandom second(seed);
        Board b;
        for (int c = 0; c < 5; ++c)
            for (int r = 0; r < 5; ++r) {
                b.givens[c][r] = 4;
                b.relation[c][r][0] = b.relation[c][r][1] = 1;
            }
        Engine rb;
        std::string unknown;
        parseTechniqueList("all", rb, unknown);
        const int attemptsB = generatePuzzle(second, b, rb).attempts;

        EXPECT_EQ(cluesText(a), cluesText(b)) << "seed " << seed;
        EXPECT_EQ(switchesOf(ra), switchesOf(rb)) << "seed " << seed;
        EXPECT_EQ(attemptsA, attemptsB) << "seed " << seed;
    }
}

TEST(ReduceClues, EveryDecisionMatchesItsTurn) {
    std::mt19937 rng(4242);
    int boards = 0, removedSome = 0, keptSome = 0;
    while (boards < 30) {
        const Solution s = randomLatinSquare(rng);
        const Board original = puzzleFor(s, rng, 0.45, 0.45);
        if (!solvedWithAll(original)) continue;
        ++boards;
        Board b = original;
        Engine e;
        std::string unknown;
        parseTechniqueList("solver", e, unknown);
        reduceClues(b, e);
        EXPECT_EQ(reductionFault(original, b), "") << cluesText(original);
        EXPECT_TRUE(solvedWithAll(b)) << cluesText(original);
        EXPECT_EQ(e.useFC, 1);
        removedSome += cluesText(b) != cluesText(original);
        keptSome += cluesText(b) != std::string(75, '0');
    }
    EXPECT_EQ(removedSome, boards);
    EXPECT_EQ(keptSome, boards);
}

// Beside the generator's boards, each with one solution: boards with two solutions or none, and
// codes the check reads as no sign (off the board's edge, or not a sign's code), still each
// removed exactly where the board stays solved without it.
TEST(ReduceClues, DecidesAsTheCheckOnOtherBoards) {
    std::mt19937 rng(77);
    int boards[3] = {};  // by solutions: none, one, two or more
    for (int n = 0; n < 120; ++n) {
        Board original = n % 3 == 0 ? freeBoard(rng) : puzzleFor(randomLatinSquare(rng), rng, 0.3 + 0.1 * (n % 2), 0.5);
        if (n % 4 == 1) original.relation[4][int(rng() % 5)][kAcross] = Int(1 + rng() % 2);
        if (n % 4 == 2) original.relation[int(rng() % 5)][4][kDown] = Int(1 + rng() % 2);
        if (n % 4 == 3) original.relation[int(rng() % 4)][int(rng() % 4)][int(rng() % 2)] = 3;
        ++boards[std::min(countSolutions(original), 2)];
        Board b = original;
        Engine e;
        std::string unknown;
        parseTechniqueList("solver", e, unknown);
        reduceClues(b, e);
        // The replay by the check's verdict: a board can end contradictory with every cell single.
        Board current = original;
        for (const Clue& k : reductionOrder()) {
            if (clueIn(original, k) <= 0) continue;
            Board trial = current;
            clueIn(trial, k) = 0;
            Engine reference;
            parseTechniqueList("solver,fc", reference, unknown);
            checkPuzzle(trial, reference);
            const bool removable = checkStatus(reference) == CheckStatus::Solved;
            ASSERT_EQ(clueIn(b, k), removable ? 0 : clueIn(original, k)) << nameOf(k) << "\n" << cluesText(original);
            if (removable) current = trial;
        }
    }
    for (int k = 0; k < 3; ++k) EXPECT_GT(boards[k], 10) << k;
}

TEST(ReduceClues, SignsGoBeforeDigits) {
    // A whole Latin square given and every sign it implies: with the digits still all there, no sign
    // is needed at its turn, so none survives; the digits are then thinned to needed ones.
    const char* square = "12345\r\n23451\r\n34512\r\n45123\r\n51234\r\n";
    Board original = puzzleBoard(std::string(square) + noSigns());
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r) {
            if (c < 4) original.relation[c][r][kAcross] = original.givens[c][r] < original.givens[c + 1][r] ? 1 : 2;
            if (r < 4) original.relation[c][r][kDown] = original.givens[c][r] < original.givens[c][r + 1] ? 1 : 2;
        }
    Board b = original;
    Engine e;
    reduceClues(b, e);
    int signs = 0, givens = 0;
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r) {
            signs += (b.relation[c][r][0] != 0) + (b.relation[c][r][1] != 0);
            givens += b.givens[c][r] != 0;
        }
    EXPECT_EQ(signs, 0);
    EXPECT_GT(givens, 0);
    EXPECT_LT(givens, 25);
    EXPECT_EQ(reductionFault(original, b), "");
}

TEST(ReduceClues, SignsTriedColumnThenRowThenDirection) {
    // Every digit given but the top-left 2x2, which holds 1 2 / 2 1 and could swap; each of the four
    // signs around it settles it alone, so of the signs given only the last one tried survives.
    const char* square = "12345\r\n21453\r\n34512\r\n45231\r\n53124\r\n";
    Board base = puzzleBoard(std::string(square) + noSigns());
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 2; ++r) base.givens[c][r] = 0;
    // a, b, c, d in the order they are tried: 1<2 across and 1^2 down from (0, 0), 2>1 across from
    // (0, 1), 2v1 down from (1, 0).
    const Clue all[4] = {{true, 0, 0, kAcross}, {true, 0, 0, kDown}, {true, 0, 1, kAcross}, {true, 1, 0, kDown}};
    const Int codes[4] = {kSmaller, kSmaller, kLarger, kLarger};
    struct Case {
        const char* signs;  // which of a b c d are given
        char survivor;
    };
    const Case cases[] = {{"abcd", 'd'}, {"ab", 'b'}, {"bc", 'c'}, {"cd", 'd'}, {"ac", 'c'}, {"ad", 'd'}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.signs);
        Board original = base;
        for (const char* p = k.signs; *p; ++p) clueIn(original, all[*p - 'a']) = codes[*p - 'a'];
        ASSERT_EQ(countSolutions(original), 1);
        Board reduced = original;
        Engine e;
        reduceClues(reduced, e);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(clueIn(reduced, all[i]), 'a' + i == k.survivor ? codes[i] : 0) << "sign " << char('a' + i);
        EXPECT_EQ(reductionFault(original, reduced), "");
    }
}

TEST(RatePuzzle, EdgeCases) {
    struct Case {
        const char* name;
        const char* givens;
        bool solved;
        RatingBits rating;
        const char* across = "00000\r\n";  // the first line of signs across
    };
    const Case cases[] = {
        // Singles run whatever the switches: level 0, nothing on, even from an engine with all on.
        {"singles alone", "12340\r\n23400\r\n34000\r\n40000\r\n00000\r\n", true, 0},
        // Never solved: the ascending loop runs to its end and every switch stays on.
        {"empty board", "00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n", false, kAll},
        // A full board against its one sign: every cell keeps one candidate but the pruning empties one,
        // a contradiction, so it is not solved at any level.
        {"no solution, one candidate a cell", "12345\r\n23451\r\n34512\r\n45123\r\n51234\r\n", false, kAll,
         "20000\r\n"},
    };
    for (const Case& k : cases) {
        Board b = puzzleBoard(std::string(k.givens) + k.across + noSigns().substr(7));
        Engine e;
        std::string unknown;
        parseTechniqueList("all", e, unknown);
        EXPECT_EQ(ratePuzzle(b, e), k.solved) << k.name;
        EXPECT_EQ(switchesOf(e), k.rating) << k.name << ": " << namesOf(switchesOf(e));
    }
}

// The rating takes shortcuts (no check on a board without exactly one solution or with the
// contradiction by trial on, no look ahead where an earlier check shows it cannot finish); the
// replay makes every check in full. Boards: the peer's puzzles of every level, which need the
// techniques high in the order, and random ones with one, many or no solutions.
TEST(RatePuzzle, AsTheReplayOfWholeChecks) {
    std::vector<Board> boards;
    for (const std::string& id : fixtureLines("peer_ids.txt")) {
        Board b;
        parseGameId(id, b);
        boards.push_back(b);
    }
    // Puzzles that need the contradiction by trial (ineq generate -n 3 --needs tr --seed 5).
    for (const char* id : {"5:0,0D,0,0,0L,0,0L,0R,0,0,0R,0,0,0D,0D,0,0,0,0,0D,0U,0L,0,0,0,",
                           "5:0,0,0,0,0L,0,0D,0L,0,0,0,0,0,0,0,0,0,0R,0U,0U,0,0,0L,0,0,",
                           "5:0,0R,0D,0,0,0,0,0,0,0D,0U,0RL,0,0D,0,0,0,0,0,0L,0,0,0,0RL,0U,"}) {
        Board b;
        parseGameId(id, b);
        boards.push_back(b);
    }
    std::mt19937 rng(28);
    for (int i = 0; i < 240; ++i) {
        const Solution s = randomLatinSquare(rng);
        boards.push_back(puzzleFor(s, rng, 0.05 + 0.01 * (i % 20), 0.2 + 0.02 * (i % 30)));
    }
    for (int i = 0; i < 60; ++i) boards.push_back(freeBoard(rng));
    int unique = 0, other = 0;
    for (const Board& puzzle : boards) {
        SCOPED_TRACE(cluesText(puzzle));
        Board b = puzzle;
        Switches rating;
        const bool solved = ratePuzzle(b, rating);
        EXPECT_EQ(ratingFault(puzzle, switchesOf(rating)), "");
        EXPECT_EQ(solved, solvedWith(puzzle, switchesOf(rating)));
        (countSolutions(puzzle, 2, nullptr) == 1 ? unique : other)++;
    }
    // Both kinds of board are there in numbers.
    EXPECT_GT(unique, 100);
    EXPECT_GT(other, 50);
}

}  // namespace
}  // namespace ineq::test
