#include <gtest/gtest.h>

#include <random>

#include "engine/techniques.h"
#include "tests/support/technique_case.h"

namespace ineq {
namespace {

using namespace test;
using enum TechniqueId;

// The chain count colours the findings of its first pass for its own preview; with the implied
// inequalities on, the preview of those colours the findings of both passes.
const TechniqueCase kCountCases[] = {
    {"(0,0) < (1,0) < (2,0) along row 0", CC,
     {{kAll, kAll, kAll, kAll, kAll},
      {{0, 0, kAcross, 1}, {1, 0, kAcross, 1}}},
     "0,0:45 2,0:12", {{CC, "0,0:12 1,0:1245 2,0:45"}}},
    {"the same chain with implied inequalities on and nothing implied", CC,
     {{kAll, kAll, kAll, kAll, kAll},
      {{0, 0, kAcross, 1}, {1, 0, kAcross, 1}}},
     "0,0:45 2,0:12", {{CC, "0,0:12 1,0:1245 2,0:45"}, {II, "0,0:12 1,0:1245 2,0:45"}}, {.useII = 1}},
    {"one sign in a row and one in a column", CC,
     {{kAll, kAll, kAll, kAll, kAll},
      {{2, 3, kAcross, 2}, {1, 1, kDown, 1}}},
     "", {}, {.useII = 1}},
    {"(0,2) > (1,2) > (2,2) along row 2", CC,
     {{kAll, kAll, kAll, kAll, kAll},
      {{0, 2, kAcross, 2}, {1, 2, kAcross, 2}}},
     "0,2:12 2,2:45", {{CC, "0,2:45 1,2:1245 2,2:12"}}},
    {"(0,0) < (1,0) > (2,0): one smaller cell on each side", CC,
     {{kAll, kAll, kAll, kAll, kAll},
      {{0, 0, kAcross, 1}, {1, 0, kAcross, 2}}},
     "1,0:12", {{CC, "0,0:12 2,0:12"}}},
    {"column 4 rising downwards, with the never-read signs of the last positions set", CC,
     {{kAll, kAll, kAll, kAll, kAll},
      {{4, 0, kDown, 1}, {4, 1, kDown, 1}, {4, 2, kDown, 1}, {4, 3, kDown, 1}, {4, 4, kDown, 1}, {4, 0, kAcross, 1}}},
     "4,0:2345 4,1:345 4,2:1245 4,3:123 4,4:1234", {{CC, "4,0:1234 4,1:12345 4,2:12345 4,3:12345 4,4:2345"}}},
    // (2,0) {4,5} ends the chain; past it (3,0) does not count, (4,0) {1,2} does: n = 3 in pass 1.
    {"implied cell past the end of the chain adds digit 3", CC,
     {{"12345 12345 45 12345 12", kAll, kAll, kAll, kAll},
      {{0, 0, kAcross, 1}, {1, 0, kAcross, 1}}},
     "0,0:45 2,0:123", {{CC, "1,0:45 2,0:45"}, {II, "1,0:45 2,0:45"}}, {.useII = 1}},
    {"the same board without implied inequalities", CC,
     {{"12345 12345 45 12345 12", kAll, kAll, kAll, kAll},
      {{0, 0, kAcross, 1}, {1, 0, kAcross, 1}}},
     "0,0:45 2,0:12", {{CC, "1,0:45 2,0:45"}}},
    // (1,1) < (2,1) by the sign and (4,1) {1,2} below (2,1) {2,3,4,5} by the ranges: n = 2 in pass 1 only.
    {"finding of the second pass alone is coloured by key f only", CC,
     {{kAll, "12345 12345 2345 12345 12", kAll, kAll, kAll},
      {{1, 1, kAcross, 1}}},
     "2,1:12", {{II, "1,1:12 4,1:12"}}, {.useII = 1}},
    {"the same board without implied inequalities finds nothing", CC,
     {{kAll, "12345 12345 2345 12345 12", kAll, kAll, kAll},
      {{1, 1, kAcross, 1}}},
     "", {}},
    // For (1,3) the walk towards position 0 breaks at once at (0,3) {1,2}, which counts itself.
    {"the cell at the break counts through the ranges", CC,
     {{kAll, kAll, kAll, "12 2345 12345 12345 12345", kAll},
      {{1, 3, kAcross, 2}}},
     "1,3:12", {{II, "0,3:12 2,3:12"}}, {.useII = 1}},
    // For (3,4) the walk towards position 4 stops at once; the first cell past it, (4,4) {1,2}, counts.
    {"the first cell past the end of the walk counts through the ranges", CC,
     {{kAll, kAll, kAll, kAll, "12345 12345 12345 2345 12"},
      {{2, 4, kAcross, 1}}},
     "3,4:12", {{II, "2,4:12 4,4:12"}}, {.useII = 1}},
    {"an entered digit is counted in a chain but never takes marks", CC,
     {{"1 12345 12345 12345 12345", kAll, kAll, kAll, kAll},
      {{0, 0, kAcross, 1}, {1, 0, kAcross, 1}},
      {{0, 0, 1}}},
     "2,0:12", {{CC, "0,0:1 1,0:12"}}},
    // (3,4) holds the entered 1 and counts for (3,1) through the ranges; as X it would lose 2 to 5.
    {"an entered digit is counted through the ranges but never takes marks", CC,
     {{"12345 12345 12345 2345 12345", "12345 12345 12345 2345 12345", "12345 12345 12345 2345 12345",
      "12345 12345 12345 2345 12345", "12345 12345 12345 1 12345"},
      {{3, 0, kDown, 1}},
      {{3, 4, 1}}},
     "3,1:12", {{II, "3,0:2 3,4:1"}}, {.useII = 1}},
};

TEST(ChainCount, MarksAndColoursByKeyAndPass) {
    for (const TechniqueCase& t : kCountCases) expectTechniqueCase(t);
}

TEST(ChainCount, RunsInSolveStepOnlyWhenSwitchedOnAndWithoutContradiction) {
    struct Case {
        const char* name;
        Int useCC;
        const char* rows[5];
        const char* marks;
        const char* cyan;
    };
    const Case cases[] = {
        {"no contradiction", 1, {kAll, kAll, kAll, kAll, kAll}, "0,0:45 2,0:12", "0,0:12 1,0:1245 2,0:45"},
        {"switched off", 0, {kAll, kAll, kAll, kAll, kAll}, "", ""},
        {"a cell without candidates", 1, {kAll, kAll, kAll, kAll, "12345 12345 12345 12345 -"}, "", ""},
        {"digit 3 without a place in column 4", 1,
         {"12345 12345 12345 12345 1245", "12345 12345 12345 12345 1245", "12345 12345 12345 12345 1245",
          "12345 12345 12345 12345 1245", "12345 12345 12345 12345 1245"},
         "", ""},
    };
    for (const Case& t : cases) {
        Board b = test::candidatesBoard(t.rows);
        b.relation[0][0][kAcross] = b.relation[1][0][kAcross] = 1;
        Engine e;
        e.useCC = t.useCC;
        previewFor(e, CC);
        solveStep(b, e);
        EXPECT_EQ(marksOf(b), t.marks) << t.name;
        EXPECT_EQ(cyanOf(b), t.cyan) << t.name;
    }
}

TEST(ChainCount, MarksWithoutColoursAsThePassesThatColour) {
    // Random candidates, signs and entered digits: the count without colours reads the board straight
    // from its tables, the count that colours goes through every pass; both must mark the same.
    std::mt19937 random(28);
    int marked = 0;
    for (int round = 0; round < 3000; ++round) {
        Board b;
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r) {
                unsigned m = 0;
                while (m == 0) m = random() & kAllDigits;
                for (int k = 1; k <= 5; ++k) b.cand[c][r][k] = Int(m >> k & 1u);
                if (random() % 6 == 0) b.cand[c][r][0] = Int(lowestBit(m));
                for (const int direction : {kAcross, kDown})
                    if (random() % 4 == 0) b.relation[c][r][direction] = Int(1 + random() % 2);
            }
        for (const Int useII : {Int(0), Int(1)}) {
            Board plain = b, colouring = b;
            Engine e;
            e.useII = useII;
            e.previewMode = 1;
            countChains(plain, e, CandidateMasks(plain));
            previewFor(e, CC);
            countChains(colouring, e, CandidateMasks(colouring));
            ASSERT_EQ(marksOf(plain), marksOf(colouring)) << "round " << round << " useII " << useII;
            marked += marksOf(plain) != "";
        }
    }
    EXPECT_GT(marked, 1000);  // the boards exercise the marks
}

}  // namespace
}  // namespace ineq
