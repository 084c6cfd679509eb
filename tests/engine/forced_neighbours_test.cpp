/*
 * Checks the marks and cyan colours that findForcedNeighbours leaves on small boards written as
 * text. Each table entry gives the candidates, the signs between cells, and the entries expected
 * to be marked or coloured. The first test runs each entry under four combinations of preview mode
 * and key: the marks must be the same in all of them, colours may appear in just one, and the
 * candidates stay untouched. The second goes through solveStep on a board where a digit has no
 * place left in a row.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "tests/support/board_builder.h"
#include "tests/support/board_text.h"

namespace ineq {
namespace {

using namespace test;



// A sign belongs to the left cell (kAcross) or the upper cell (kDown) of its pair, so a relation
// to the left or upper neighbour is written at that neighbour.
struct Sign {
    int c, r, dir;  // relation[c][r][dir]
    // 1 says that cell (c,r) is the smaller of the two, 2 that it is the larger: {0, 3, kAcross,
    // 2} makes (1,3) smaller than (0,3).
    Int code;
};

struct NeighbourCase {
    const char* name;
    const char* rows[5];
    std::vector<Sign> signs;
    // Entries as "c,r:digits", with column and row counted from 0. A mark may name a digit that
    // the cell has already lost.
    const char* marks;
    // Empty where none of the marked cells still holds the digit, and for a line without the
    // scanned digit.
    const char* cyan;  // colours of a preview run with key u
};

constexpr const char* kAll = "12345 12345 12345 12345 12345";
// Column 1 can hold 4 only in rows 1 and 3.
constexpr const char* kNo4InColumn1 = "12345 1235 12345 12345 12345";

Board boardOf(const char* const (&rows)[5], const std::vector<Sign>& signs) {
    Board b = test::candidatesBoard(rows);
    // Only this one direction is stored; a second sign for the same cell and direction would
    // replace the first.
    for (const Sign& s : signs) b.relation[s.c][s.r][s.dir] = s.code;
    return b;
}

// In the first B case the only 3 of column 2 is in (2,0), and (3,0) has to be larger but holds
// only 1 to 4. It must be 4, so 4 goes from (3,1) to (3,4). While (3,0) still holds both 4 and 5,
// neither is forced and nothing is marked. In a line without the scanned digit no place can fail
// for want of a sign, so the conclusion holds for both side lines, or for the single one at the
// edge.
const NeighbourCase kNeighbourCases[] = {
    // Variant A1 (4 smaller than a neighbour forces 5 there).
    {"column 1: both places of 4 smaller than the right neighbour, R1",
     {kNo4InColumn1, kAll, kNo4InColumn1, kAll, kNo4InColumn1},
     {{1, 1, kAcross, 1}, {1, 3, kAcross, 1}},
     "2,0:5 2,2:5 2,4:5", "1,1:4 1,3:4 2,1:5 2,3:5"},
    {"R1 with only the target (2,4) still holding 5 is coloured",
     {"12345 1235 1234 12345 12345", kAll, "12345 1235 1234 12345 12345", kAll, kNo4InColumn1},
     {{1, 1, kAcross, 1}, {1, 3, kAcross, 1}},
     "2,0:5 2,2:5 2,4:5", "1,1:4 1,3:4 2,1:5 2,3:5"},
    {"R1 whose targets have all lost 5 marks without colour",
     {"12345 1235 1234 12345 12345", kAll, "12345 1235 1234 12345 12345", kAll, "12345 1235 1234 12345 12345"},
     {{1, 1, kAcross, 1}, {1, 3, kAcross, 1}},
     "2,0:5 2,2:5 2,4:5", ""},
    {"column 1 with (1,3) smaller than its left neighbour: R3 and R4",
     {kNo4InColumn1, kAll, kNo4InColumn1, kAll, kNo4InColumn1},
     {{1, 1, kAcross, 1}, {0, 3, kAcross, 2}},
     "0,1:5 2,3:5", "0,3:5 1,1:4 1,3:4 2,1:5"},
    {"a place of 4 without a sign makes the column fail",
     {kNo4InColumn1, kAll, kNo4InColumn1, kAll, kAll},
     {{1, 1, kAcross, 1}, {1, 3, kAcross, 1}},
     "", ""},
    {"first column: the far side only",
     {"1235 12345 12345 12345 12345", kAll, "1235 12345 12345 12345 12345", kAll, "1235 12345 12345 12345 12345"},
     {{0, 1, kAcross, 1}, {0, 3, kAcross, 1}},
     "1,0:5 1,2:5 1,4:5", "0,1:4 0,3:4 1,1:5 1,3:5"},
    {"last column: the near side only, R2",
     {"12345 12345 12345 12345 1235", kAll, "12345 12345 12345 12345 1235", kAll, "12345 12345 12345 12345 1235"},
     {{3, 1, kAcross, 2}, {3, 3, kAcross, 2}},
     "3,0:5 3,2:5 3,4:5", "3,1:5 3,3:5 4,1:4 4,3:4"},

    // Variant A2 (2 larger than a neighbour forces 1 there) and A1 along rows.
    {"row 2: both places of 2 larger than the cell below, R1",
     {kAll, kAll, "12345 1345 1345 12345 1345", kAll, kAll},
     {{0, 2, kDown, 2}, {3, 2, kDown, 2}},
     "1,3:1 2,3:1 4,3:1", "0,2:2 0,3:1 3,2:2 3,3:1"},
    {"last row: both places of 4 smaller than the cell above, R2",
     {kAll, kAll, kAll, kAll, "1235 12345 1235 12345 1235"},
     {{1, 3, kDown, 2}, {3, 3, kDown, 2}},
     "0,3:5 2,3:5 4,3:5", "1,3:5 1,4:4 3,3:5 3,4:4"},
    {"row 1 with one place of 4 below and one above its partner: R3 and R4",
     {kAll, "1235 12345 1235 12345 1235", kAll, kAll, kAll},
     {{1, 1, kDown, 1}, {3, 0, kDown, 2}},
     "1,0:5 3,2:5", "1,1:4 1,2:5 3,0:5 3,1:4"},

    // Variants B (3 forces 4 or 5, or 2 or 1, into a neighbour that lacks the other one).
    {"B1: the only 3 of column 2 is smaller than (3,0), which lacks 5",
     {"12345 12345 12345 1234 12345", "12345 12345 1245 12345 12345", "12345 12345 1245 12345 12345",
      "12345 12345 1245 12345 12345", "12345 12345 1245 12345 12345"},
     {{2, 0, kAcross, 1}},
     "3,1:4 3,2:4 3,3:4 3,4:4", "2,0:3 3,0:4"},
    {"B2: the same with (3,0) lacking 4",
     {"12345 12345 12345 1235 12345", "12345 12345 1245 12345 12345", "12345 12345 1245 12345 12345",
      "12345 12345 1245 12345 12345", "12345 12345 1245 12345 12345"},
     {{2, 0, kAcross, 1}},
     "3,1:5 3,2:5 3,3:5 3,4:5", "2,0:3 3,0:5"},
    {"B1 and B2 fail while (3,0) still holds 4 and 5",
     {kAll, "12345 12345 1245 12345 12345", "12345 12345 1245 12345 12345", "12345 12345 1245 12345 12345",
      "12345 12345 1245 12345 12345"},
     {{2, 0, kAcross, 1}},
     "", ""},
    {"B3: the only 3 of row 3 is larger than (2,2) above, which lacks 1",
     {kAll, kAll, "12345 12345 2345 12345 12345", "1245 1245 12345 1245 1245", kAll},
     {{2, 2, kDown, 1}},
     "0,2:2 1,2:2 3,2:2 4,2:2", "2,2:2 2,3:3"},
    {"B3 and B4 fail while the cell above still holds 1 and 2",
     {kAll, kAll, kAll, "1245 1245 12345 1245 1245", kAll},
     {{2, 2, kDown, 1}},
     "", ""},

    // A line without the scanned digit (a board with a contradiction) marks t on every existing side.
    {"row 0 without 4 marks 5 in row 1 only",
     {"1235 1235 1235 1235 1235", kAll, kAll, kAll, kAll},
     {},
     "0,1:5 1,1:5 2,1:5 3,1:5 4,1:5", ""},
    {"row 4 without 2 marks 1 in row 3 only",
     {kAll, kAll, kAll, kAll, "1345 1345 1345 1345 1345"},
     {},
     "0,3:1 1,3:1 2,3:1 3,3:1 4,3:1", ""},
    {"column 4 without 2 marks 1 in column 3 only",
     {"12345 12345 12345 12345 1345", "12345 12345 12345 12345 1345", "12345 12345 12345 12345 1345",
      "12345 12345 12345 12345 1345", "12345 12345 12345 12345 1345"},
     {},
     "3,0:1 3,1:1 3,2:1 3,3:1 3,4:1", ""},
    {"column 2 without 4 marks 5 in columns 1 and 3",
     {"12345 12345 1235 12345 12345", "12345 12345 1235 12345 12345", "12345 12345 1235 12345 12345",
      "12345 12345 1235 12345 12345", "12345 12345 1235 12345 12345"},
     {},
     "1,0:5 1,1:5 1,2:5 1,3:5 1,4:5 3,0:5 3,1:5 3,2:5 3,3:5 3,4:5", ""},
};

TEST(ForcedNeighbours, MarksAndColoursOnlyForItsOwnPreview) {
    for (const NeighbourCase& t : kNeighbourCases) {
        // Kept unchanged: each run copies its board from here, and the candidates are compared
        // with it at the end.
        const Board start = boardOf(t.rows, t.signs);
        struct Run {
            const char* what;
            Int preview;
            char key;
            bool coloured;
        };
        // Only a preview under the step's own key paints. Another key, or key u outside preview
        // mode, must give the same marks without colour.
        const Run runs[] = {
            {"preview, key u", 1, 'u', true},
            {"preview, key f", 1, 'f', false},
            {"preview, key n", 1, 'n', false},
            {"apply, key u", 0, 'u', false},
        };
        for (const Run& run : runs) {
            Board b = start;
            Engine e;
            e.useLC = 1;
            e.previewMode = run.preview;
            e.lastKey = run.key;
            findForcedNeighbours(b, e, CandidateMasks(b));
            EXPECT_EQ(marksOf(b), t.marks) << t.name << " / " << run.what;
            EXPECT_EQ(cyanOf(b), run.coloured ? t.cyan : "") << t.name << " / " << run.what;
            // This holds for the apply run as well: the step only marks entries and takes no digit
            // away itself.
            EXPECT_TRUE(sameCandidates(b, start)) << t.name << " / " << run.what << ": candidates changed";
        }
    }
}

TEST(ForcedNeighbours, RunsInSolveStepEvenOnABoardWithAContradiction) {
    // Row 0 without 4: the forced neighbours still run, the forced partners (which would mark 5 in
    // every other row) do not, and without the switch nothing is marked.
    const char* const rows[5] = {"1235 1235 1235 1235 1235", kAll, kAll, kAll, kAll};
    // The partners stay switched on in both rounds, so the empty result without useLC shows that
    // they marked nothing, and the marks in the other round come from the neighbours.
    for (Int useLC : {1, 0}) {
        Board b = test::candidatesBoard(rows);
        Engine e;
        e.useLC = useLC;
        e.useII = 1;
        e.previewMode = 1;
        e.lastKey = 'u';
        solveStep(b, e);
        // Row 1 is the only row beside row 0. A 5 there would need a 4 beside it in row 0, which
        // has none, so all five cells of row 1 are marked.
        EXPECT_EQ(marksOf(b), useLC == 1 ? "0,1:5 1,1:5 2,1:5 3,1:5 4,1:5" : "") << "useLC " << useLC;
    }
}

}  // namespace
}  // namespace ineq
