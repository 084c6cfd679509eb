/*
 * Checks that quarterTurn and turnBack move each cell's contents to the right place and leave the
 * signs where they are. Boards are turned and held against their untouched start. Two tests pin
 * down the direction of each turn, which a round trip alone cannot: with the two functions swapped
 * it would still restore the board. The others run turns that cancel out, and a solver step that
 * must hand back givens and candidates unchanged.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "engine/engine.h"

namespace ineq {
namespace {

const char* const kColours[] = {nullptr, "", "c1", "c3", "c7"};

// Random entries in every table the turn moves, and random relation codes.
Board randomBoard(std::mt19937& rng) {
    std::uniform_int_distribution<int> small(0, 7), colour(0, 4);
    Board b;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            b.givens[c][r] = Int(small(rng));
            b.relation[c][r][kAcross] = Int(small(rng));
            b.relation[c][r][kDown] = Int(small(rng));
            // Entry 0 of cand is the digit entered in the cell, so it is filled too and has to
            // travel with candidates 1 to 5.
            for (int k = 0; k <= 5; ++k) {
                b.cand[c][r][k] = Int(small(rng));
                b.elimMark[c][r][k] = Int(small(rng));
                b.candColour[c][r][k] = kColours[colour(rng)];
            }
        }
    return b;
}

// The two cells may lie in different places, so a turned cell can be held against its origin. For
// candColour memcmp compares the pointers, not the text, which works because a turned board
// carries the same kColours pointers as its start.
bool sameCell(const Board& a, int ac, int ar, const Board& b, int bc, int br) {
    return a.givens[ac][ar] == b.givens[bc][br] &&
           std::memcmp(a.cand[ac][ar], b.cand[bc][br], sizeof a.cand[0][0]) == 0 &&
           std::memcmp(a.elimMark[ac][ar], b.elimMark[bc][br], sizeof a.elimMark[0][0]) == 0 &&
           std::memcmp(a.candColour[ac][ar], b.candColour[bc][br], sizeof a.candColour[0][0]) == 0;
}

bool sameBoard(const Board& a, const Board& b) {
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            if (!sameCell(a, c, r, b, c, r)) return false;
    // Signs are compared in place, because a turn does not move them.
    return std::memcmp(a.relation, b.relation, sizeof a.relation) == 0;
}

using Turn = void (*)(Board&, Engine&);

TEST(QuarterTurn, EveryCellMovesToItsPlace) {
    struct Case {
        const char* name;
        Turn turn;
        // toCol and toRow give the place where the contents of (c, r) must land: quarterTurn takes
        // (1, 3) to (4 - 3, 1) = (1, 1), and turnBack takes (1, 1) to (1, 4 - 1) = (1, 3).
        int (*toCol)(int c, int r);
        int (*toRow)(int c, int r);
    };
    const Case cases[] = {
        {"quarterTurn", quarterTurn, [](int, int r) { return 4 - r; }, [](int c, int) { return c; }},
        {"turnBack", turnBack, [](int, int r) { return r; }, [](int c, int) { return 4 - c; }},
    };
    std::mt19937 rng(77);
    for (const Case& t : cases) {
        const Board start = randomBoard(rng);
        Board b = start;
        Engine e;
        t.turn(b, e);
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r)
                EXPECT_TRUE(sameCell(b, t.toCol(c, r), t.toRow(c, r), start, c, r))
                    << t.name << ": contents of " << c << "," << r;
        EXPECT_EQ(std::memcmp(b.relation, start.relation, sizeof b.relation), 0) << t.name << " moved the signs";
    }
}

TEST(QuarterTurn, GivensOfNamedCellsAfterOneTurn) {
    struct Case {
        Turn turn;
        int fromC, fromR, toC, toR;
    };
    const Case cases[] = {
        {quarterTurn, 0, 0, 4, 0}, {quarterTurn, 4, 0, 4, 4}, {quarterTurn, 1, 3, 1, 1},
        {turnBack, 4, 0, 0, 0},    {turnBack, 4, 4, 4, 0},    {turnBack, 1, 1, 1, 3},
    };
    for (const Case& t : cases) {
        Board b;
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r) b.givens[c][r] = Int(10 * c + r + 1);  // each cell its own value
        Engine e;
        t.turn(b, e);
        // For the case from (1, 3) the start value is 10 * 1 + 3 + 1 = 14, and no other cell holds
        // it.
        EXPECT_EQ(b.givens[t.toC][t.toR], 10 * t.fromC + t.fromR + 1)
            << (t.turn == quarterTurn ? "quarterTurn" : "turnBack") << " from " << t.fromC << "," << t.fromR;
    }
}

TEST(QuarterTurn, TurnsThatAddUpToNothingRestoreTheBoard) {
    struct Case {
        const char* name;
        std::vector<Turn> turns;
    };
    const Case cases[] = {
        {"quarterTurn, turnBack", {quarterTurn, turnBack}},
        {"turnBack, quarterTurn", {turnBack, quarterTurn}},
        {"four quarterTurns", {quarterTurn, quarterTurn, quarterTurn, quarterTurn}},
        {"four turnBacks", {turnBack, turnBack, turnBack, turnBack}},
    };
    std::mt19937 rng(2024);
    for (const Case& t : cases)
        for (int round = 0; round < 20; ++round) {
            const Board start = randomBoard(rng);
            Board b = start;
            Engine e;
            for (std::size_t i = 0; i < t.turns.size(); ++i) {
                t.turns[i](b, e);
                // A board part way round differs, so the final check is not trivially met.
                if (i + 1 < t.turns.size()) {
                    EXPECT_FALSE(sameBoard(b, start)) << t.name << " after turn " << i + 1;
                }
            }
            EXPECT_TRUE(sameBoard(b, start)) << t.name << ", round " << round;
        }
}

TEST(QuarterTurn, RunWithNoLineTechniqueLeavesTheBoardAsItWas) {
    // A preview run without signs enters nothing and prunes nothing, so only the turn and back touch it.
    std::mt19937 rng(99);
    // The solver step reads these values, so digits stay within 0 to 5 and candidates are 0 or 1,
    // unlike the 0 to 7 of randomBoard.
    std::uniform_int_distribution<int> bit(0, 1), digit(0, 5);
    Board start;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            start.givens[c][r] = Int(digit(rng));
            start.cand[c][r][0] = Int(digit(rng));
            for (int k = 1; k <= 5; ++k) start.cand[c][r][k] = Int(bit(rng));
        }
    Board b = start;
    Engine e;
    e.previewMode = 1;
    solveStep(b, e);
    // A step that left the board turned would have the contents in other cells and fail here.
    EXPECT_EQ(std::memcmp(b.givens, start.givens, sizeof b.givens), 0);
    EXPECT_EQ(std::memcmp(b.cand, start.cand, sizeof b.cand), 0);
}

}  // namespace
}  // namespace ineq
