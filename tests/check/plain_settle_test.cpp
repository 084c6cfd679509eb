#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>
#include <random>

#include "check/check_puzzle.h"
#include "check/verify.h"
#include "engine/plain_settle.h"
#include "engine/engine.h"
#include "model/puzzle_file.h"
#include "tests/support/random_puzzle.h"

namespace ineq {
namespace {

// The singles and the sign pruning one round after the other on the masks, as the engine's own
// steps make them, until a round changes nothing: what the settle on digit planes must end at.
void settleByRounds(Board& b, CandidateMasks& m, Int (&entered)[5][5]) {
    Int placed[26][3];
    for (;;) {
        int hidden = 0;
        const bool any = enterSingles(m, entered, placed, hidden) != 0;
        if (!pruneMasks(b, m) && !any) break;
    }
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            b.cand[c][r][0] = entered[c][r];
            setCandidates(b.cand[c][r], m.cell[c][r]);
        }
}

// Boards set up from random clues, some with a few more candidates struck as a technique would:
// both ways end at the same candidates and entered digits, or both at a contradiction.
TEST(PlainSettle, EndsWhereTheEnginesSinglesAndPruningEnd) {
    std::mt19937 rng(2612);
    int contradictions = 0, solved = 0, open = 0;
    for (int n = 0; n < 4000; ++n) {
        Board b = n % 2 ? test::freeBoard(rng) : test::puzzleFor(test::randomLatinSquare(rng), rng, 0.15, 0.4);
        setUpFromGivens(b);
        if (n % 3 == 0)
            for (int strike = int(rng() % 6); strike > 0; --strike) {
                const int c = int(rng() % 5), r = int(rng() % 5), k = 1 + int(rng() % 5);
                if (b.cand[c][r][0] == 0) b.cand[c][r][k] = 0;
            }
        Board reference = b;
        Int referenceEntered[5][5];
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r) referenceEntered[c][r] = b.cand[c][r][0];
        CandidateMasks m(b), referenceMasks(reference);
        settlePlain(b, m, SignPlanes(b));
        settleByRounds(reference, referenceMasks, referenceEntered);
        const bool contradiction = hasContradiction(referenceMasks);
        ASSERT_EQ(hasContradiction(m), contradiction) << "board " << n << ":\n" << puzzleText(reference);
        if (contradiction) {
            ++contradictions;
            continue;
        }
        ASSERT_EQ(std::memcmp(b.cand, reference.cand, sizeof b.cand), 0) << "board " << n << ":\n" << puzzleText(reference);
        ASSERT_EQ(std::memcmp(m.cell, referenceMasks.cell, sizeof m.cell), 0) << "board " << n;
        ASSERT_EQ(std::memcmp(m.inRow, referenceMasks.inRow, sizeof m.inRow), 0) << "board " << n;
        ASSERT_EQ(std::memcmp(m.inColumn, referenceMasks.inColumn, sizeof m.inColumn), 0) << "board " << n;
        ASSERT_EQ(std::memcmp(m.lo, referenceMasks.lo, sizeof m.lo), 0) << "board " << n;
        ASSERT_EQ(std::memcmp(m.hi, referenceMasks.hi, sizeof m.hi), 0) << "board " << n;
        (candidateCount(b) == 25 ? solved : open) += 1;
    }
    // The cases meant are met: contradictions, boards the settle finishes and boards it leaves open.
    EXPECT_GT(contradictions, 500);
    EXPECT_GT(solved, 100);
    EXPECT_GT(open, 500);
}

// A board whose settle ends at a contradiction: the state left is the one its steps reach in their
// order, as clang and GCC without -O3's value-range propagation compute it. GCC 12 at -O3 with the
// hidden singles inlined stopped it earlier (spread 05ffc00), so the release build differed here
// from the sanitizer build.
TEST(PlainSettle, EndsAContradictionWhereItsStepsDo) {
    SignPlanes signs;
    signs.acrossSmall = 0x20500;
    signs.acrossLarge = 0x85860;
    signs.downSmall = 0x3521;
    signs.downLarge = 0x148008;
    DigitPlanes p;
    const std::uint32_t start[6] = {0, 0x1efffff, 0x1efffbf, 0x1ef7ffd, 0x1ee5fff, 0x1ffffff};
    for (int k = 1; k <= 5; ++k) p.has[k] = start[k];
    EXPECT_FALSE(p.settle(signs));
    EXPECT_EQ(p.spread, 0x1ffffffu);
    const std::uint32_t end[6] = {0, 0x0810490, 0x1008100, 0x0202200, 0x0480828, 0x0144044};
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(p.has[k], end[k]) << "digit " << k;
}

// The search's settle, without the hidden singles: it keeps the solution a board was made around
// (some candidates struck beside it), it narrows no further than the settle, and where it leaves no
// open cell the planes are a Latin square within the start that keeps every sign. A digit twice in a
// line, or a sign two givens break, ends false.
TEST(PlainSettle, TheSearchSettleKeepsSolutionsAndEndsOnlyAtOne) {
    std::mt19937 rng(3303);
    int ended = 0, openLeft = 0, contradictions = 0;
    for (int n = 0; n < 4000; ++n) {
        const test::Solution s = test::randomLatinSquare(rng);
        const bool around = n % 3 != 0;
        const Board b = around ? test::puzzleFor(s, rng, 0.1 + 0.1 * (n % 4), 0.2 + 0.2 * (n % 3)) : test::freeBoard(rng);
        DigitPlanes start;
        if (!start.setUp(b)) continue;
        for (int strike = int(rng() % 8); strike > 0; --strike) {
            const int at = int(rng() % 25), k = 1 + int(rng() % 5);
            if (!around || s.digit[at / 5][at % 5] != k) start.has[k] &= ~(1u << at);
        }
        const SignPlanes signs(b);
        DigitPlanes search = start, full = start;
        const bool kept = search.settleForSearch(signs);
        if (around) {
            ASSERT_TRUE(kept) << "board " << n;
            for (int at = 0; at < 25; ++at) ASSERT_NE(search.has[s.digit[at / 5][at % 5]] >> at & 1u, 0u) << "board " << n;
        }
        if (full.settle(signs)) {
            ASSERT_TRUE(kept) << "board " << n;
            for (int k = 1; k <= 5; ++k) ASSERT_EQ(full.has[k] & ~search.has[k], 0u) << "board " << n << " digit " << k;
        }
        if (!kept) {
            ++contradictions;
            continue;
        }
        if (search.open() != 0) {
            ++openLeft;
            continue;
        }
        std::uint32_t square[6] = {};
        for (int k = 1; k <= 5; ++k) {
            square[k] = search.has[k];
            for (int line = 0; line < 5; ++line) {
                ASSERT_EQ(std::popcount(square[k] & kColumn0 << (5 * line)), 1) << "board " << n << " digit " << k;
                ASSERT_EQ(std::popcount(square[k] & kRow0 << line), 1) << "board " << n << " digit " << k;
            }
        }
        ASSERT_TRUE(keepsClues(square, start, signs)) << "board " << n;
        ++ended;
    }
    EXPECT_GT(ended, 300);
    EXPECT_GT(openLeft, 300);
    EXPECT_GT(contradictions, 300);
    // (col, row, digit) givens, and an across sign from (0, 0) with its code, or 0.
    struct Case {
        std::array<std::array<int, 3>, 2> givens;
        Int sign;
    };
    for (const Case& c : {Case{{{{0, 0, 2}, {0, 3, 2}}}, 0}, Case{{{{1, 4, 5}, {3, 4, 5}}}, 0},
                          Case{{{{0, 0, 4}, {1, 0, 3}}}, kSmaller}, Case{{{{0, 0, 1}, {1, 0, 2}}}, kLarger}}) {
        Board b;
        resetCandidates(b);
        for (const auto& [col, row, digit] : c.givens) b.givens[col][row] = Int(digit);
        b.relation[0][0][kAcross] = c.sign;
        DigitPlanes p;
        ASSERT_TRUE(p.setUp(b));
        EXPECT_FALSE(p.settleForSearch(SignPlanes(b))) << puzzleText(b);
    }
}

// The signs as planes, read off relation tables whose entries are any 16-bit values: a bit stands
// exactly where the entry is the code of a sign and the neighbour is on the board. Values near the
// codes in other bytes or bits (257, 513, 3, -1, the top bit) are taken for no sign.
TEST(PlainSettle, SignPlanesHoldExactlyTheSignCodes) {
    const Int values[] = {0, kSmaller, kLarger, kSmaller, kLarger, 3, -1, 257, 513, Int(0x8001), Int(0x8002), 0x7fff, Int(-32768)};
    std::mt19937 rng(77);
    for (int n = 0; n < 2000; ++n) {
        Board b;
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r)
                for (int d = 0; d < 2; ++d) b.relation[c][r][d] = values[rng() % std::size(values)];
        const SignPlanes signs(b);
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r) {
                const Int across = c < kSize - 1 ? b.relation[c][r][kAcross] : 0;
                const Int down = r < kSize - 1 ? b.relation[c][r][kDown] : 0;
                const std::uint32_t bit = planeBit(c, r);
                ASSERT_EQ((signs.acrossSmall & bit) != 0, across == kSmaller) << "board " << n << " at " << c << "," << r;
                ASSERT_EQ((signs.acrossLarge & bit) != 0, across == kLarger) << "board " << n << " at " << c << "," << r;
                ASSERT_EQ((signs.downSmall & bit) != 0, down == kSmaller) << "board " << n << " at " << c << "," << r;
                ASSERT_EQ((signs.downLarge & bit) != 0, down == kLarger) << "board " << n << " at " << c << "," << r;
            }
    }
}

TEST(PlainSettle, SaysSolvedWhereTheCheckWithoutTechniquesDoes) {
    std::mt19937 rng(1224);
    int solved = 0, unsolved = 0;
    for (int n = 0; n < 3000; ++n) {
        const Board puzzle = n % 2 ? test::freeBoard(rng) : test::puzzleFor(test::randomLatinSquare(rng), rng, 0.2, 0.6);
        Board b = puzzle;
        Engine none;
        checkPuzzle(b, none);
        const bool expected = checkStatus(none) == CheckStatus::Solved;
        ASSERT_EQ(plainlySolved(puzzle), expected) << "board " << n << ":\n" << puzzleText(b);
        (expected ? solved : unsolved) += 1;
    }
    EXPECT_GT(solved, 300);
    EXPECT_GT(unsolved, 300);
}

}  // namespace
}  // namespace ineq
