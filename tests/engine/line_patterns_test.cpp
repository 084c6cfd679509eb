/*
 * Runs hidden pair, naked pair and x-wing against small tables of boards and compares the marks
 * and colours they leave. Each board is five row strings, with a column's candidates in each word,
 * and expectations read "column,row:digits". Column cases go through the techniques twice, first
 * by the shared case check and then on a board where everything is already marked and coloured.
 * Row cases need whole runs, because the column techniques alone cannot see them.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/techniques.h"
#include "tests/support/technique_case.h"

namespace ineq {
namespace {

using namespace test;
using enum TechniqueId;

// The three column techniques called directly, so only columns are looked at.
const TechniqueCase kColumnCases[] = {
    {"hidden pair 1,2 in column 0 with 4,5 beside it", HP,
     {{"345 12345 12345 12345 12345", "1245 12345 12345 12345 12345", "345 12345 12345 12345 12345",
       "1245 12345 12345 12345 12345", "345 12345 12345 12345 12345"}},
     "0,1:345 0,3:345", {{HP, "0,1:12 0,3:12"}}},
    {"digits 1 and 2 with two places each, not the same two", HP,
     {{"345 12345 12345 12345 12345", kAll, "345 12345 12345 12345 12345",
       "1345 12345 12345 12345 12345", "2345 12345 12345 12345 12345"}},
     "", {}},
    {"digit 2 with one place, inside the two places of digit 1", HP,
     {{"345 12345 12345 12345 12345", kAll, "345 12345 12345 12345 12345",
       "1345 12345 12345 12345 12345", "345 12345 12345 12345 12345"}},
     "", {}},
    {"hidden pair whose cells hold nothing else: marks, no colour", HP,
     {{"345 12345 12345 12345 12345", "12 12345 12345 12345 12345", "345 12345 12345 12345 12345",
       "12 12345 12345 12345 12345", "345 12345 12345 12345 12345"}},
     "0,1:345 0,3:345", {}},
    {"hidden pair where only one cell holds more colours both", HP,
     {{"345 12345 12345 12345 12345", "12 12345 12345 12345 12345", "345 12345 12345 12345 12345",
       "124 12345 12345 12345 12345", "345 12345 12345 12345 12345"}},
     "0,1:345 0,3:345", {{HP, "0,1:12 0,3:12"}}},
    {"hidden pair 3,5 in the last column", HP,
     {{"12345 12345 12345 12345 135", "12345 12345 12345 12345 124", "12345 12345 12345 12345 2345",
       "12345 12345 12345 12345 124", "12345 12345 12345 12345 124"}},
     "4,0:124 4,2:124", {{HP, "4,0:35 4,2:35"}}},

    {"naked pair 2,4 at the ends of column 3", NP,
     {{"12345 12345 12345 24 12345", kAll, "12345 12345 12345 135 12345",
       "12345 12345 12345 1345 12345", "12345 12345 12345 24 12345"}},
     "3,1:24 3,2:24 3,3:24", {{NP, "3,0:24 3,4:24"}}},
    {"naked pair with only digit 4 left elsewhere colours both digits", NP,
     {{"12345 12345 12345 24 12345", "12345 12345 12345 135 12345", "12345 12345 12345 1345 12345",
       "12345 12345 12345 135 12345", "12345 12345 12345 24 12345"}},
     "3,1:24 3,2:24 3,3:24", {{NP, "3,0:24 3,4:24"}}},
    {"naked pair with neither digit left elsewhere: marks, no colour", NP,
     {{"12345 12345 12345 24 12345", "12345 12345 12345 135 12345", "12345 12345 12345 135 12345",
       "12345 12345 12345 135 12345", "12345 12345 12345 24 12345"}},
     "3,1:24 3,2:24 3,3:24", {}},
    {"cells 12 and 13 are no pair", NP,
     {{kAll, "12345 12345 12 12345 12345", "12345 12345 13 12345 12345", kAll, kAll}},
     "", {}},
    {"naked pair 1,5 beside a third two-candidate cell 23", NP,
     {{"12345 15 12345 12345 12345", kAll, "12345 15 12345 12345 12345", "12345 23 12345 12345 12345", kAll}},
     "1,1:15 1,3:15 1,4:15", {{NP, "1,0:15 1,2:15"}}},

    {"x-wing of digit 2 in rows 0 and 3 of the last two columns", XW,
     {{kAll, "12345 12345 12345 1345 1345", "12345 12345 12345 1345 1345", kAll, "12345 12345 12345 1345 1345"}},
     "0,0:2 0,3:2 1,0:2 1,3:2 2,0:2 2,3:2", {{XW, "3,0:2 3,3:2 4,0:2 4,3:2"}}},
    {"x-wing of digit 3 already gone from the other columns: marks, no colour", XW,
     {{"1245 12345 1245 12345 12345", "12345 1245 12345 1245 1245", "1245 12345 1245 12345 12345",
       "1245 12345 1245 12345 12345", "12345 1245 12345 1245 1245"}},
     "1,1:3 1,4:3 3,1:3 3,4:3 4,1:3 4,4:3", {}},
    {"digit 5 in rows 0,2 of column 1 and rows 0,3 of column 3", XW,
     {{kAll, "12345 1234 12345 1234 12345", "12345 12345 12345 1234 12345",
       "12345 1234 12345 12345 12345", "12345 1234 12345 1234 12345"}},
     "", {}},
    {"digit 4 in rows 0,2 of column 0 and rows 0,2,4 of column 1", XW,
     {{kAll, "1235 1235 12345 12345 12345", kAll, "1235 1235 12345 12345 12345", "1235 12345 12345 12345 12345"}},
     "", {}},
};

// Marks and colours follow different rules. Marks name each digit the pattern rules out, even one
// already gone: cells holding 1245 in the first case still expect 345 marked. Colour goes on the
// pattern itself, and only if something is left to remove, so a hidden pair whose cells both hold
// just 12 expects marks but an empty colour list. The near misses expect neither.
TEST(LinePatterns, ColumnFindingsMarkAndColourOnlyForTheirOwnPreview) {
    for (const TechniqueCase& t : kColumnCases) expectTechniqueCase(t);
}

TEST(LinePatterns, ColumnFindingsKeepEarlierMarksAndColours) {
    // Every entry marked and coloured "c5" beforehand: nothing may be unmarked, and only findings recoloured.
    for (const TechniqueCase& t : kColumnCases) {
        // Built anew for each case, so marks and colours from one pattern cannot hide a fault in
        // the next.
        Board b = boardOf(t.board);
        markAndColourAll(b, "c5");
        Engine e;
        // Has to come before the step, since colours are expected only for the technique being
        // previewed.
        previewFor(e, t.technique);
        tableStep(t.technique)(b, e);
        // Counts entries that lost their colour or got a third one, so one check per case covers
        // the whole board.
        int otherColour = 0;
        // Starts k at 0, so the slot that holds a cell's entered digit in cand is checked along
        // with the five candidates.
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r)
                for (int k = 0; k <= 5; ++k) {
                    const char* colour = b.candColour[c][r][k];
                    // The null test comes first because strcmp must not be given a null pointer;
                    // comparing text keeps the result independent of which pointer holds the name.
                    otherColour += colour == nullptr || (std::strcmp(colour, "c5") != 0 && std::strcmp(colour, "c3") != 0);
                }
        EXPECT_EQ(unmarkedCount(b), 0) << t.name;
        EXPECT_EQ(otherColour, 0) << t.name;
        // With every mark already set, colour must still depend on the candidates: naked pair 2,4
        // in column 3 turns "3,0:24 3,4:24" to c3, while the cases without colour must yield an
        // empty string. Reading shown[0] is enough because no column case lists more than one
        // entry.
        EXPECT_EQ(colouredWith(b, "c3"), t.shown.empty() ? "" : t.shown[0].cyan) << t.name;
    }
}

// Patterns that exist only along rows: found in the second pass, on the turned board.
const TechniqueCase kRowCases[] = {
    {"x-wing of digit 3 in rows 1 and 4, columns 0 and 2", XW,
     {{kAll, "12345 1245 12345 1245 1245", kAll, kAll, "12345 1245 12345 1245 1245"}},
     "0,0:3 0,2:3 0,3:3 2,0:3 2,2:3 2,3:3", {{XW, "0,1:3 0,4:3 2,1:3 2,4:3"}}},
    {"hidden pair 1,2 in row 2, columns 0 and 3", HP,
     {{kAll, kAll, "1245 345 345 1245 345", kAll, kAll}},
     "0,2:345 3,2:345", {{HP, "0,2:12 3,2:12"}}},
    {"naked pair 3,5 in row 3, columns 1 and 4", NP,
     {{kAll, kAll, kAll, "12345 35 1234 12345 35", kAll}},
     "0,3:35 2,3:35 3,3:35", {{NP, "1,3:35 4,3:35"}}},
};

// Whole runs: the preview marks and colours, the apply run takes the marked candidates and nothing
// else, as these boards have no singles and no signs.
TEST(LinePatterns, RowFindingsLandOnTheirCellsAfterTheTurnBack) {
    // Expected cells use the unturned board's column,row order. The naked pair in row 3 expects
    // marks at 0,3 2,3 and 3,3, so a finding left with its coordinates swapped, as 3,0 for 0,3,
    // would not match.
    for (const TechniqueCase& t : kRowCases) expectWholeRuns(t);
}

}  // namespace
}  // namespace ineq
