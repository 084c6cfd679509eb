/*
 * Checks how the engine narrows two neighbouring cells joined by an inequality sign, and how
 * elimination marks are committed. Hand-built boards go through prune, which takes masks from the
 * board and calls pruneByRelations once; the candidates left are compared as digit strings such as
 * "234", with "-" for an empty cell. One test sets that single pass against solveStep runs in both
 * modes, where the pruning must come out the same. The last test calls commitMarks on a random
 * board, where the mode does decide whether candidates go.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "tests/support/board_builder.h"
#include "tests/support/technique_case.h"

namespace ineq {
namespace {

// Every digit is open in every cell, so a digit missing afterwards was taken by the pruning.
const char* const kFull[5] = {"12345 12345 12345 12345 12345", "12345 12345 12345 12345 12345",
                              "12345 12345 12345 12345 12345", "12345 12345 12345 12345 12345",
                              "12345 12345 12345 12345 12345"};

// The candidates of one row, in the form candidatesBoard reads.
std::string rowOf(const Board& b, int r) {
    std::string out;
    for (int c = 0; c < kSize; ++c) {
        if (c > 0) out += ' ';
        out += test::candidatesOf(b, c, r);
    }
    return out;
}

// All five digit flags are rewritten, so digits not named are cleared and "-" leaves the cell
// empty. The entered digit at index 0 is not touched.
void setCell(Board& b, int c, int r, const std::string& digits) {
    for (int k = 1; k <= 5; ++k) b.cand[c][r][k] = digits.find(char('0' + k)) != std::string::npos;
}

// The bound pruning on the board's candidates, taken as masks first.
void prune(Board& b) {
    Engine e;
    // Built anew on each call, after the caller has set up the candidates, so a second prune
    // starts from what the first one left.
    CandidateMasks m(b);
    pruneByRelations(b, e, m);
}

TEST(Bounds, OneSignNarrowsItsPair) {
    // One sign between neighbours (sc, sr), which must hold the smaller digit, and (lc, lr).
    struct Case {
        const char* name;
        int sc, sr;
        const char* small;
        int lc, lr;
        const char* large;
        const char* smallAfter;
        const char* largeAfter;
    };
    // The larger cell must stay above the lowest digit of the smaller, and the smaller below the
    // highest digit of the larger. With 345 against 1234 the larger keeps only 4 and the smaller
    // only 3. An emptied cell limits nothing: 45 against 123 leaves the larger cell empty, yet the
    // smaller keeps 45.
    const Case cases[] = {
        {"small 234 takes 1,2 from the large cell", 0, 0, "234", 1, 0, "12345", "234", "345"},
        {"both narrowed", 3, 1, "12345", 2, 1, "12", "1", "2"},
        {"small 345 against large 1234", 2, 3, "345", 2, 4, "1234", "3", "4"},
        {"a gap in the small cell", 4, 4, "15", 4, 3, "23", "1", "23"},
        {"small holding only 5 empties the large cell and stays", 2, 2, "5", 2, 3, "12345", "5", "-"},
        {"large cell wholly below the small one", 1, 1, "45", 1, 2, "123", "45", "-"},
        {"large cell without candidates leaves the small cell", 0, 4, "123", 1, 4, "-", "123", "-"},
        {"small cell without candidates leaves the large cell", 3, 0, "-", 3, 1, "234", "-", "234"},
    };
    for (const Case& t : cases) {
        Board b = test::candidatesBoard(kFull);
        setCell(b, t.sc, t.sr, t.small);
        setCell(b, t.lc, t.lr, t.large);
        // The sign sits on the upper or left cell of the two and says which of them is smaller.
        const bool across = t.sr == t.lr;
        // For a smaller cell (3,1) and a larger cell (2,1) this is false, so the sign goes on
        // (2,1), in the across direction, as kLarger.
        const bool smallFirst = across ? t.sc < t.lc : t.sr < t.lr;
        const int signCol = smallFirst ? t.sc : t.lc, signRow = smallFirst ? t.sr : t.lr;
        b.relation[signCol][signRow][across ? kAcross : kDown] = smallFirst ? kSmaller : kLarger;
        prune(b);
        EXPECT_EQ(test::candidatesOf(b, t.sc, t.sr), t.smallAfter) << t.name;
        EXPECT_EQ(test::candidatesOf(b, t.lc, t.lr), t.largeAfter) << t.name;
        // The other 23 cells must keep all five digits; a sign applied to the wrong neighbour
        // would show here.
        int othersChanged = 0;
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r)
                if (!(c == t.sc && r == t.sr) && !(c == t.lc && r == t.lr))
                    othersChanged += test::candidatesOf(b, c, r) != "12345";
        EXPECT_EQ(othersChanged, 0) << t.name;
    }
}

// A pass visits each sign once and does not repeat until nothing changes, so its result depends on
// the visiting order. The expected rows fix that order: across signs before down signs, left to
// right and top to bottom.
TEST(Bounds, PruneByRelationsMakesOnePassInItsOrder) {
    struct Case {
        const char* name;
        test::BoardText board;
        int passes;
        const char* after[5];
    };
    // In the chain of two smaller signs, the first leaves 1234 and 2345, the second then cuts the
    // middle cell to 234 and the last to 345. The first cell keeps its 4 because its sign was
    // already done. In the across-before-down case, taking the down sign first would leave (0,0)
    // with 123 instead of 1234.
    const Case cases[] = {
        {"one sign across, small on the left",
         {{"234 12345 12345 12345 12345", kFull[1], kFull[2], kFull[3], kFull[4]},
          {{0, 0, kAcross, kSmaller}}},
         1,
         {"234 345 12345 12345 12345", kFull[1], kFull[2], kFull[3], kFull[4]}},
        {"chain of two across signs 1, one pass",
         {{kFull[0], kFull[1], kFull[2], kFull[3], kFull[4]},
          {{0, 0, kAcross, kSmaller}, {1, 0, kAcross, kSmaller}}},
         1,
         {"1234 234 345 12345 12345", kFull[1], kFull[2], kFull[3], kFull[4]}},
        {"chain of two across signs 1, two passes",
         {{kFull[0], kFull[1], kFull[2], kFull[3], kFull[4]},
          {{0, 0, kAcross, kSmaller}, {1, 0, kAcross, kSmaller}}},
         2,
         {"123 234 345 12345 12345", kFull[1], kFull[2], kFull[3], kFull[4]}},
        {"chain of two across signs 2, one pass",
         {{kFull[0], kFull[1], kFull[2], kFull[3], kFull[4]},
          {{0, 0, kAcross, kLarger}, {1, 0, kAcross, kLarger}}},
         1,
         {"2345 234 123 12345 12345", kFull[1], kFull[2], kFull[3], kFull[4]}},
        {"chain of two down signs 1 in column 2",
         {{kFull[0], kFull[1], kFull[2], kFull[3], kFull[4]},
          {{2, 1, kDown, kSmaller}, {2, 2, kDown, kSmaller}}},
         1,
         {kFull[0], "12345 12345 1234 12345 12345", "12345 12345 234 12345 12345", "12345 12345 345 12345 12345",
          kFull[4]}},
        {"chain of two down signs 2 at the foot of the last column",
         {{kFull[0], kFull[1], kFull[2], kFull[3], kFull[4]},
          {{4, 2, kDown, kLarger}, {4, 3, kDown, kLarger}}},
         1,
         {kFull[0], kFull[1], "12345 12345 12345 12345 2345", "12345 12345 12345 12345 234",
          "12345 12345 12345 12345 123"}},
        {"across signs before down signs",
         {{kFull[0], kFull[1], kFull[2], kFull[3], kFull[4]},
          {{1, 0, kDown, kSmaller}, {0, 0, kAcross, kSmaller}}},
         1,
         {"1234 234 12345 12345 12345", "12345 345 12345 12345 12345", kFull[2], kFull[3], kFull[4]}},
        {"small cell holding only 5 empties its partner",
         {{"5 12345 12345 12345 12345", kFull[1], kFull[2], kFull[3], kFull[4]},
          {{0, 0, kAcross, kSmaller}}},
         1,
         {"5 - 12345 12345 12345", kFull[1], kFull[2], kFull[3], kFull[4]}},
    };
    for (const Case& t : cases) {
        Board b = test::boardOf(t.board);
        // The second pass of the two-pass chain sees the middle cell as 234, so the first cell
        // drops 4 and ends as 123.
        for (int pass = 0; pass < t.passes; ++pass) prune(b);
        for (int r = 0; r < kSize; ++r) EXPECT_EQ(rowOf(b, r), t.after[r]) << t.name << ", row " << r;
    }
}

// Only kSmaller and kLarger count as signs. The last column has no right neighbour and the last
// row none below, so entries there must be ignored even when they hold a valid code.
TEST(Bounds, EntriesThatAreNoSignOrAreNeverReadChangeNothing) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*set)(Board&);
    };
    const Case cases[] = {
        {"code 3 everywhere", [](Board& b) {
             for (auto& column : b.relation)
                 for (auto& cell : column) cell[kAcross] = cell[kDown] = 3;
         }},
        {"code 7 everywhere", [](Board& b) {
             for (auto& column : b.relation)
                 for (auto& cell : column) cell[kAcross] = cell[kDown] = 7;
         }},
        {"across entries of the last column", [](Board& b) {
             for (int r = 0; r < kSize; ++r) b.relation[4][r][kAcross] = kSmaller;
         }},
        {"down entries of the last row", [](Board& b) {
             for (int c = 0; c < kSize; ++c) b.relation[c][4][kDown] = kLarger;
         }},
    };
    for (const Case& t : cases) {
        // Marks all set, so that pruning a cell past the board's edge would show in them.
        Board start = test::candidatesBoard(kFull);
        for (auto& column : start.elimMark)
            for (auto& cell : column)
                for (Int& mark : cell) mark = 1;
        // start stays unchanged as the reference for both comparisons below.
        Board b = start;
        t.set(b);
        prune(b);
        EXPECT_EQ(std::memcmp(b.cand, start.cand, sizeof b.cand), 0) << t.name;
        EXPECT_EQ(std::memcmp(b.elimMark, start.elimMark, sizeof b.elimMark), 0) << t.name;
    }
}

TEST(Bounds, PreviewAndApplyRunsPruneAlike) {
    // No singles on this board, and no technique on, so the pruning is all either run does.
    Board start = test::candidatesBoard({"12345 12345 12345 12345 12345", "12345 34 12345 12345 12345",
                                         "12345 12345 12345 12345 12345", "12345 12345 12345 12345 12345",
                                         "12345 12345 12345 34 12345"});
    start.relation[0][0][kAcross] = kSmaller;
    start.relation[1][0][kAcross] = kSmaller;
    start.relation[1][1][kAcross] = kLarger;
    start.relation[4][1][kDown] = kSmaller;
    start.relation[4][2][kDown] = kLarger;
    start.relation[3][3][kDown] = kSmaller;

    // One pass leaves (0,0) with 1234 and a second would cut it to 123, so the comparison below
    // also fails if solveStep prunes twice.
    Board direct = start;
    prune(direct);
    // Without this check the comparison would pass even if no run pruned anything.
    ASSERT_NE(std::memcmp(direct.cand, start.cand, sizeof start.cand), 0) << "the signs should prune something";

    // Pruning takes candidates off the board directly, so preview mode must not hold it back as it
    // does marked eliminations.
    for (Int preview : {Int(1), Int(0)}) {
        Board b = start;
        Engine run;
        run.previewMode = preview;
        solveStep(b, run);
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r)
                EXPECT_EQ(test::candidatesOf(b, c, r), test::candidatesOf(direct, c, r))
                    << "previewMode " << preview << ", cell " << c << "," << r;
    }
}

// The fixed seed gives the same mix of marked and unmarked, present and absent digits on every run
// with the same library.
TEST(Commit, ApplyRemovesEveryMarkedCandidateAndPreviewNone) {
    std::mt19937 rng(4711);
    std::uniform_int_distribution<int> bit(0, 1), digit(0, 5);
    Board start;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            // Drawn independently of the candidates, with 0 for no entry; committing must leave it
            // as it is.
            start.cand[c][r][0] = Int(digit(rng));
            for (int k = 1; k <= 5; ++k) {
                start.cand[c][r][k] = Int(bit(rng));
                start.elimMark[c][r][k] = Int(bit(rng));
            }
        }
    Engine e;
    e.previewMode = 1;
    Board b = start;
    commitMarks(b, e);
    EXPECT_EQ(std::memcmp(b.cand, start.cand, sizeof b.cand), 0);
    EXPECT_EQ(std::memcmp(b.elimMark, start.elimMark, sizeof b.elimMark), 0);

    // The preview call left b equal to start, so the same board can serve for the apply call.
    e.previewMode = 0;
    commitMarks(b, e);
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            EXPECT_EQ(b.cand[c][r][0], start.cand[c][r][0]) << c << "," << r;
            // The marks are read from start, so the expectation holds whatever the call does to
            // the marks in b. A marked digit that was already absent stays 0.
            for (int k = 1; k <= 5; ++k)
                EXPECT_EQ(b.cand[c][r][k], start.elimMark[c][r][k] == 1 ? 0 : start.cand[c][r][k])
                    << c << "," << r << " digit " << k;
        }
}

}  // namespace
}  // namespace ineq
