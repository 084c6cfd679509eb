#include <gtest/gtest.h>

#include "engine/engine.h"
#include "tests/support/board_builder.h"

namespace ineq {
namespace {

struct Entry {
    int c, r, k;
};

std::vector<Entry> placed(const Board& b, const Engine& e) {
    std::vector<Entry> list;
    for (int i = 1; i <= e.lastPlacedCount; ++i) list.push_back({b.placedList[i][0], b.placedList[i][1], b.placedList[i][2]});
    return list;
}

// The singles step on the board's candidates, taken as masks first.
void singlesStep(Board& b, Engine& e) {
    CandidateMasks m(b);
    placeSingles(b, e, m);
}

void expectPlaced(const Board& b, const Engine& e, int hidden, std::vector<Entry> want) {
    EXPECT_EQ(e.lastHiddenCount, hidden);
    EXPECT_EQ(e.lastNakedCount, int(want.size()) - hidden);
    auto got = placed(b, e);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].c, want[i].c) << "entry " << i + 1;
        EXPECT_EQ(got[i].r, want[i].r) << "entry " << i + 1;
        EXPECT_EQ(got[i].k, want[i].k) << "entry " << i + 1;
    }
}

TEST(Singles, HiddenSingleInAColumn) {
    // Column 1: digit 2 only in row 3, where the cell also has 4 and 5.
    Board b = test::candidatesBoard({
        "12345 1345 12345 12345 12345",
        "12345 1345 12345 12345 12345",
        "12345 1345 12345 12345 12345",
        "12345 245 12345 12345 12345",
        "12345 1345 12345 12345 12345",
    });
    Engine e;
    singlesStep(b, e);
    expectPlaced(b, e, 1, {{1, 3, 2}});
    EXPECT_EQ(b.cand[1][3][0], 2);
    EXPECT_EQ(test::candidatesOf(b, 1, 3), "2");
    for (int i = 0; i < 5; ++i) {
        if (i != 3) {
            EXPECT_EQ(b.cand[1][i][2], 0) << "column cell " << i;
        }
        if (i != 1) {
            EXPECT_EQ(b.cand[i][3][2], 0) << "row cell " << i;
        }
    }
}

TEST(Singles, OnlyCandidateThatIsAlsoOnlyPlaceIsNaked) {
    Board b = test::candidatesBoard({
        "12345 12345 12345 12345 12345",
        "1234 1234 5 1234 1234",
        "12345 12345 12345 12345 12345",
        "12345 12345 12345 12345 12345",
        "12345 12345 12345 12345 12345",
    });
    Engine e;
    singlesStep(b, e);
    expectPlaced(b, e, 0, {{2, 1, 5}});
}

TEST(Singles, OnlyPlaceInColumnAndRowIsRecordedOnce) {
    // Digit 4 can stand only at (2, 2), in its column and in its row.
    Board b = test::candidatesBoard({
        "12345 12345 1235 12345 12345",
        "12345 12345 1235 12345 12345",
        "1235 1235 12345 1235 1235",
        "12345 12345 1235 12345 12345",
        "12345 12345 1235 12345 12345",
    });
    Engine e;
    singlesStep(b, e);
    expectPlaced(b, e, 1, {{2, 2, 4}});
}

TEST(Singles, HiddenComesFirstAndIsEnteredFirst) {
    // A naked single in column 0 and a hidden single in column 3: the hidden one is entry 1.
    Board b = test::candidatesBoard({
        "12345 12345 12345 1245 12345",
        "12345 12345 12345 1245 12345",
        "4 12345 12345 1245 12345",
        "12345 12345 12345 2345 12345",
        "12345 12345 12345 1245 12345",
    });
    Engine e;
    singlesStep(b, e);
    expectPlaced(b, e, 1, {{3, 3, 3}, {0, 2, 4}});
    EXPECT_EQ(b.cand[3][3][0], 3);
    EXPECT_EQ(b.cand[0][2][0], 4);
}

TEST(Singles, SinglesFoundInOneStepDoNotFeedEachOther) {
    // Entering 1 at (0, 0) would leave (1, 0) with only 2, but that is found in the next step only.
    Board b = test::candidatesBoard({
        "1 12 2345 345 345",
        "2345 12345 12345 12345 12345",
        "2345 12345 12345 12345 12345",
        "2345 12345 12345 12345 12345",
        "2345 12345 12345 12345 12345",
    });
    Engine e;
    singlesStep(b, e);
    expectPlaced(b, e, 0, {{0, 0, 1}});
    EXPECT_EQ(test::candidatesOf(b, 1, 0), "2");
    EXPECT_EQ(b.cand[1][0][0], 0);
}

TEST(Singles, StepWithoutSinglesKeepsTheLastList) {
    Board b = test::candidatesBoard({
        "4 12345 12345 12345 12345",
        "12345 12345 12345 12345 12345",
        "12345 12345 12345 12345 12345",
        "12345 12345 12345 12345 12345",
        "12345 12345 12345 12345 12345",
    });
    Engine e;
    singlesStep(b, e);
    ASSERT_EQ(e.lastPlacedCount, 1);
    singlesStep(b, e);  // nothing new: the 4 is entered, every other cell has several candidates
    expectPlaced(b, e, 0, {{0, 0, 4}});
}

TEST(Singles, ContradictoryBoardNeverOverrunsTheList) {
    // Every cell has the single candidate 1: far more singles than the list has room for.
    Board b = test::candidatesBoard({"1 1 1 1 1", "1 1 1 1 1", "1 1 1 1 1", "1 1 1 1 1", "1 1 1 1 1"});
    Engine e;
    singlesStep(b, e);
    EXPECT_LE(e.lastPlacedCount, 25);
    evaluateBoard(b, e);
    EXPECT_EQ(e.contradiction, 1);
}

}  // namespace
}  // namespace ineq
