/*
 * Checks the forced neighbours on hand-made boards, first as a technique on its own and then
 * inside a whole solving step. A table gives each board as candidate rows and signs, together with
 * the marks expected and the cyan candidates expected under a preview. One test hands each row of
 * the table to the shared checker. The other builds its own board, on which a digit has no place
 * in a row, and runs solveStep with the technique switched on and off, so that the marks can be
 * put down to that switch.
 */
#include <gtest/gtest.h>

#include "engine/techniques.h"
#include "tests/support/technique_case.h"

namespace ineq {
namespace {

using namespace test;
using enum TechniqueId;

// Column 1 can hold 4 only in rows 1 and 3.
constexpr const char* kNo4InColumn1 = "12345 1235 12345 12345 12345";

// A sign is given as column, row, direction and relation, where 1 makes the named cell smaller
// than the next one and 2 makes it larger. In the case for R3 and R4, a 4 at (1,1) puts 5 at
// (2,1), and a 4 at (1,3) puts 5 at (0,3). The first takes 5 from (2,3) by column and from (0,1)
// by row, the second takes it from (2,3) by row and from (0,1) by column. Both cells lose 5 either
// way.
const TechniqueCase kNeighbourCases[] = {
    // Variant A1 (4 smaller than a neighbour forces 5 there).
    {"column 1: both places of 4 smaller than the right neighbour, R1", LC,
     {{kNo4InColumn1, kAll, kNo4InColumn1, kAll, kNo4InColumn1},
      {{1, 1, kAcross, 1}, {1, 3, kAcross, 1}}},
     "2,0:5 2,2:5 2,4:5", {{LC, "1,1:4 1,3:4 2,1:5 2,3:5"}}},
    {"R1 with only the target (2,4) still holding 5 is coloured", LC,
     {{"12345 1235 1234 12345 12345", kAll, "12345 1235 1234 12345 12345", kAll, kNo4InColumn1},
      {{1, 1, kAcross, 1}, {1, 3, kAcross, 1}}},
     "2,0:5 2,2:5 2,4:5", {{LC, "1,1:4 1,3:4 2,1:5 2,3:5"}}},
    {"R1 whose targets have all lost 5 marks without colour", LC,
     {{"12345 1235 1234 12345 12345", kAll, "12345 1235 1234 12345 12345", kAll, "12345 1235 1234 12345 12345"},
      {{1, 1, kAcross, 1}, {1, 3, kAcross, 1}}},
     "2,0:5 2,2:5 2,4:5", {}},
    {"column 1 with (1,3) smaller than its left neighbour: R3 and R4", LC,
     {{kNo4InColumn1, kAll, kNo4InColumn1, kAll, kNo4InColumn1},
      {{1, 1, kAcross, 1}, {0, 3, kAcross, 2}}},
     "0,1:5 2,3:5", {{LC, "0,3:5 1,1:4 1,3:4 2,1:5"}}},
    {"a place of 4 without a sign makes the column fail", LC,
     {{kNo4InColumn1, kAll, kNo4InColumn1, kAll, kAll},
      {{1, 1, kAcross, 1}, {1, 3, kAcross, 1}}},
     "", {}},
    {"first column: the far side only", LC,
     {{"1235 12345 12345 12345 12345", kAll, "1235 12345 12345 12345 12345", kAll, "1235 12345 12345 12345 12345"},
      {{0, 1, kAcross, 1}, {0, 3, kAcross, 1}}},
     "1,0:5 1,2:5 1,4:5", {{LC, "0,1:4 0,3:4 1,1:5 1,3:5"}}},
    {"last column: the near side only, R2", LC,
     {{"12345 12345 12345 12345 1235", kAll, "12345 12345 12345 12345 1235", kAll, "12345 12345 12345 12345 1235"},
      {{3, 1, kAcross, 2}, {3, 3, kAcross, 2}}},
     "3,0:5 3,2:5 3,4:5", {{LC, "3,1:5 3,3:5 4,1:4 4,3:4"}}},

    // Variant A2 (2 larger than a neighbour forces 1 there) and A1 along rows.
    {"row 2: both places of 2 larger than the cell below, R1", LC,
     {{kAll, kAll, "12345 1345 1345 12345 1345", kAll, kAll},
      {{0, 2, kDown, 2}, {3, 2, kDown, 2}}},
     "1,3:1 2,3:1 4,3:1", {{LC, "0,2:2 0,3:1 3,2:2 3,3:1"}}},
    {"last row: both places of 4 smaller than the cell above, R2", LC,
     {{kAll, kAll, kAll, kAll, "1235 12345 1235 12345 1235"},
      {{1, 3, kDown, 2}, {3, 3, kDown, 2}}},
     "0,3:5 2,3:5 4,3:5", {{LC, "1,3:5 1,4:4 3,3:5 3,4:4"}}},
    {"row 1 with one place of 4 below and one above its partner: R3 and R4", LC,
     {{kAll, "1235 12345 1235 12345 1235", kAll, kAll, kAll},
      {{1, 1, kDown, 1}, {3, 0, kDown, 2}}},
     "1,0:5 3,2:5", {{LC, "1,1:4 1,2:5 3,0:5 3,1:4"}}},

    // Variants B (3 forces 4 or 5, or 2 or 1, into a neighbour that lacks the other one).
    {"B1: the only 3 of column 2 is smaller than (3,0), which lacks 5", LC,
     {{"12345 12345 12345 1234 12345", "12345 12345 1245 12345 12345", "12345 12345 1245 12345 12345",
       "12345 12345 1245 12345 12345", "12345 12345 1245 12345 12345"}, {{2, 0, kAcross, 1}}},
     "3,1:4 3,2:4 3,3:4 3,4:4", {{LC, "2,0:3 3,0:4"}}},
    {"B2: the same with (3,0) lacking 4", LC,
     {{"12345 12345 12345 1235 12345", "12345 12345 1245 12345 12345", "12345 12345 1245 12345 12345",
       "12345 12345 1245 12345 12345", "12345 12345 1245 12345 12345"}, {{2, 0, kAcross, 1}}},
     "3,1:5 3,2:5 3,3:5 3,4:5", {{LC, "2,0:3 3,0:5"}}},
    {"B1 and B2 fail while (3,0) still holds 4 and 5", LC,
     {{kAll, "12345 12345 1245 12345 12345", "12345 12345 1245 12345 12345", "12345 12345 1245 12345 12345",
       "12345 12345 1245 12345 12345"}, {{2, 0, kAcross, 1}}},
     "", {}},
    {"B3: the only 3 of row 3 is larger than (2,2) above, which lacks 1", LC,
     {{kAll, kAll, "12345 12345 2345 12345 12345", "1245 1245 12345 1245 1245", kAll},
      {{2, 2, kDown, 1}}},
     "0,2:2 1,2:2 3,2:2 4,2:2", {{LC, "2,2:2 2,3:3"}}},
    {"B3 and B4 fail while the cell above still holds 1 and 2", LC,
     {{kAll, kAll, kAll, "1245 1245 12345 1245 1245", kAll},
      {{2, 2, kDown, 1}}},
     "", {}},

    // A line without the scanned digit (a board with a contradiction) marks t on every existing side.
    {"row 0 without 4 marks 5 in row 1 only", LC,
     {{"1235 1235 1235 1235 1235", kAll, kAll, kAll, kAll}},
     "0,1:5 1,1:5 2,1:5 3,1:5 4,1:5", {}},
    {"row 4 without 2 marks 1 in row 3 only", LC,
     {{kAll, kAll, kAll, kAll, "1345 1345 1345 1345 1345"}},
     "0,3:1 1,3:1 2,3:1 3,3:1 4,3:1", {}},
    {"column 4 without 2 marks 1 in column 3 only", LC,
     {{"12345 12345 12345 12345 1345", "12345 12345 12345 12345 1345", "12345 12345 12345 12345 1345",
      "12345 12345 12345 12345 1345", "12345 12345 12345 12345 1345"}, {}},
     "3,0:1 3,1:1 3,2:1 3,3:1 3,4:1", {}},
    {"column 2 without 4 marks 5 in columns 1 and 3", LC,
     {{"12345 12345 1235 12345 12345", "12345 12345 1235 12345 12345", "12345 12345 1235 12345 12345",
      "12345 12345 1235 12345 12345", "12345 12345 1235 12345 12345"}, {}},
     "1,0:5 1,1:5 1,2:5 1,3:5 1,4:5 3,0:5 3,1:5 3,2:5 3,3:5 3,4:5", {}},
};

// Marks and colours follow different rules in the table. Marks are expected on a target even when
// it has already lost the digit, but cyan only if at least one target still holds it: with 5 left
// in (2,4) alone the pattern is coloured, and with 5 gone from all three targets it is not. The
// cases of a line without the scanned digit expect marks and no colour.
TEST(ForcedNeighbours, MarksAndColoursOnlyForItsOwnPreview) {
    for (const TechniqueCase& t : kNeighbourCases) expectTechniqueCase(t);
}

// The contradiction here is a digit without a place, not an empty cell: each cell of row 0 still
// has four candidates. With no place of 4 in row 0, there is none that could stand beside a 5 in
// row 1, so the whole of row 1 loses its 5.
TEST(ForcedNeighbours, RunsInSolveStepEvenOnABoardWithAContradiction) {
    // Row 0 without 4: the forced neighbours still run, the forced partners (which would mark 5 in
    // every other row) do not, and without the switch nothing is marked.
    const char* const rows[5] = {"1235 1235 1235 1235 1235", kAll, kAll, kAll, kAll};
    for (Int useLC : {1, 0}) {
        // Built anew for each setting, since solveStep writes its marks into the board and those
        // of the first round would spoil the empty result expected in the second.
        Board b = test::candidatesBoard(rows);
        Engine e;
        e.useLC = useLC;
        // Stays on in both rounds, so the missing marks of the forced partners cannot be due to
        // their own switch.
        e.useII = 1;
        previewFor(e, LC);
        solveStep(b, e);
        // The empty text without the switch also shows that no other technique in the step marks
        // this board, so the marks of row 1 in the first round come from the forced neighbours.
        EXPECT_EQ(marksOf(b), useLC == 1 ? "0,1:5 1,1:5 2,1:5 3,1:5 4,1:5" : "") << "useLC " << useLC;
    }
}

}  // namespace
}  // namespace ineq
