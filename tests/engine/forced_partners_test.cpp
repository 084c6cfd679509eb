#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/techniques.h"
#include "tests/support/technique_case.h"

namespace ineq {
namespace {

using namespace test;
using enum TechniqueId;

// Used for rows 0, 2 and 4, this leaves digit 4 of column 1 two places, (1,1) and (1,3).
constexpr const char* kNo4InColumn1 = "12345 1235 12345 12345 12345";

// Forced partners are the step of the implied inequalities, which the forced neighbours bring in;
// either technique's preview colours them.
std::vector<Shown> eitherPreview(const char* cyan) { return shownBy({LC, II}, cyan); }

const TechniqueCase kPartnerCases[] = {
    {"column 1: both places of 4 smaller than column 2 (A1)", II,
     {{kNo4InColumn1, kAll, kNo4InColumn1, kAll, kNo4InColumn1},
      {{1, 1, kAcross, 1}, {1, 3, kAcross, 1}}},
     "2,0:5 2,2:5 2,4:5", eitherPreview("1,1:4 1,3:4 2,1:5 2,3:5"), {.useLC = 1}},
    {"A1 whose targets have all lost 5 marks without colour", II,
     {{"12345 1235 1234 12345 12345", kAll, "12345 1235 1234 12345 12345", kAll, "12345 1235 1234 12345 12345"},
      {{1, 1, kAcross, 1}, {1, 3, kAcross, 1}}},
     "2,0:5 2,2:5 2,4:5", {}, {.useLC = 1}},
    {"column 1: both places of 2 larger than column 2 (A2)", II,
     {{"12345 1345 12345 12345 12345", kAll, "12345 1345 12345 12345 12345", kAll, "12345 1345 12345 12345 12345"},
      {{1, 1, kAcross, 2}, {1, 3, kAcross, 2}}},
     "2,0:1 2,2:1 2,4:1", eitherPreview("1,1:2 1,3:2 2,1:1 2,3:1"), {.useLC = 1}},
    {"column 1: both places of 3 smaller than cells of column 2 without 5 (B1)", II,
     {{"12345 1245 12345 12345 12345", "12345 12345 1234 12345 12345", "12345 1245 12345 12345 12345",
       "12345 12345 1234 12345 12345", "12345 1245 12345 12345 12345"},
      {{1, 1, kAcross, 1}, {1, 3, kAcross, 1}}},
     "2,0:4 2,2:4 2,4:4", eitherPreview("1,1:3 1,3:3 2,1:4 2,3:4"), {.useLC = 1}},
    {"B1 with (2,3) still holding 5: every triple fails", II,
     {{"12345 1245 12345 12345 12345", "12345 12345 1234 12345 12345", "12345 1245 12345 12345 12345", kAll,
       "12345 1245 12345 12345 12345"},
      {{1, 1, kAcross, 1}, {1, 3, kAcross, 1}}},
     "", {}, {.useLC = 1}},
    {"one place of 4 below column 2, the other below column 0: R3 and R4", II,
     {{kNo4InColumn1, kAll, kNo4InColumn1, kAll, kNo4InColumn1},
      {{1, 1, kAcross, 1}, {0, 3, kAcross, 2}}},
     "0,1:5 2,3:5", eitherPreview("0,3:5 1,1:4 1,3:4 2,1:5"), {.useLC = 1}},
    // (0,1) and (0,3) {3,4} are below (3,1) and (3,3) {4,5} by their ranges alone, three columns apart.
    {"order by candidate ranges between columns 0 and 3", II,
     {{"1235 12345 12345 12345 12345", "34 12345 12345 45 12345", "1235 12345 12345 12345 12345",
       "34 12345 12345 45 12345", "1235 12345 12345 12345 12345"}},
     "3,0:5 3,2:5 3,4:5", eitherPreview("0,1:4 0,3:4 3,1:5 3,3:5"), {.useLC = 1}},
    // (0,1) < (1,1) < (2,1) and the same in row 3 order only neighbours: column 2 is no side line of column 0.
    {"a run of signs orders each cell against its neighbour only", II,
     {{"1235 12345 12345 12345 12345", kAll, "1235 12345 12345 12345 12345", kAll, "1235 12345 12345 12345 12345"},
      {{0, 1, kAcross, 1}, {1, 1, kAcross, 1}, {0, 3, kAcross, 1}, {1, 3, kAcross, 1}}},
     "1,0:5 1,2:5 1,4:5", eitherPreview("0,1:4 0,3:4 1,1:5 1,3:5"), {.useLC = 1}},
    {"row 1: both places of 4 smaller than row 2", II,
     {{kAll, "1235 12345 1235 12345 1235", kAll, kAll, kAll},
      {{1, 1, kDown, 1}, {3, 1, kDown, 1}}},
     "0,2:5 2,2:5 4,2:5", eitherPreview("1,1:4 1,2:5 3,1:4 3,2:5"), {.useLC = 1}},
    // The only 3 of column 3, (3,2) {3,4,5}, is above (0,2) {2}, which lacks 1 (B3); B4 fails on its 2.
    {"B3 by ranges: 2 leaves the rest of column 0", II,
     {{"12345 12345 12345 1245 12345", "12345 12345 12345 1245 12345", "2 12345 12345 345 12345",
       "12345 12345 12345 1245 12345", "12345 12345 12345 1245 12345"}},
     "0,0:2 0,1:2 0,3:2 0,4:2", eitherPreview("0,2:2 3,2:3"), {.useLC = 1}},
};

TEST(ForcedPartners, MarksAndColoursForKeysUAndF) {
    for (const TechniqueCase& t : kPartnerCases) expectTechniqueCase(t);
}

// The gate is the table's: the run brings forced partners in with both switches and leaves them out
// on a board it finds contradictory.
TEST(ForcedPartners, RunsInSolveStepOnlyWithBothSwitchesAndNoContradiction) {
    // The range board has no signs, so neither the forced neighbours nor the bound pruning act on it.
    const TechniqueCase* found = nullptr;
    for (const TechniqueCase& t : kPartnerCases)
        if (std::strcmp(t.name, "order by candidate ranges between columns 0 and 3") == 0) found = &t;
    ASSERT_NE(found, nullptr);
    const TechniqueCase& ranges = *found;
    ASSERT_EQ(ranges.shown.size(), 2u);
    struct Case {
        const char* name;
        Int useLC, useII;
        bool emptyCell;
        const char* marks;
    };
    const Case cases[] = {
        {"both switches", 1, 1, false, ranges.marks},
        {"ii off", 1, 0, false, ""},
        {"lc off", 0, 1, false, ""},
        {"a cell without candidates", 1, 1, true, ""},
    };
    for (const Case& t : cases) {
        Board b = boardOf(ranges.board);
        if (t.emptyCell)
            for (int k = 1; k <= 5; ++k) b.cand[4][4][k] = 0;
        Engine e;
        e.useLC = t.useLC;
        e.useII = t.useII;
        previewFor(e, II);
        solveStep(b, e);
        EXPECT_EQ(marksOf(b), t.marks) << t.name;
        EXPECT_EQ(cyanOf(b), *t.marks ? ranges.shown[0].cyan : "") << t.name;
    }
}

}  // namespace
}  // namespace ineq
