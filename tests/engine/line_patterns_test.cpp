/*
 * Checks hidden pairs, naked pairs and x-wings on five by five candidate boards. Column patterns
 * are tested by calling the technique functions directly, once on clean boards under varying
 * preview and key settings and once on boards where every entry is already marked and coloured.
 * Row patterns go through solveStep with the case's own technique switched on, to show that
 * findings made on the turned board end up at the right cells. Marks and colours are listed
 * separately because marks are set even for digits a cell no longer holds, while colours need a
 * candidate that would really leave.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/engine.h"
#include "tests/support/board_builder.h"
#include "tests/support/board_text.h"

namespace ineq {
namespace {

using namespace test;



using Technique = void (*)(Board&, const Engine&, const CandidateMasks&, bool);

// Each entry carries the function to run, so one loop serves all three techniques. Entries with
// empty marks are near misses, such as cells 12 and 13, which share only one digit.
struct ColumnCase {
    const char* name;
    Technique find;
    char key;
    // One string per row with one token per column, so a pattern in column 0 is read down the
    // first tokens of the five strings.
    const char* rows[5];
    // The first hidden pair marks 345 in (0,1), although that cell holds 1245 and has no 3 to
    // lose.
    const char* marks;    // expected marks
    // For a hidden pair, cells 12 and 12 give no colour, but 12 and 124 colour digits 1 and 2 in
    // both cells, because the 4 would leave.
    const char* colours;  // expected "c3" candidates in a preview run for this key
};

// The three column techniques called directly, so only columns are looked at.
const ColumnCase kColumnCases[] = {
    {"hidden pair 1,2 in column 0 with 4,5 beside it", findHiddenPairs, 'w',
     {"345 12345 12345 12345 12345", "1245 12345 12345 12345 12345", "345 12345 12345 12345 12345",
      "1245 12345 12345 12345 12345", "345 12345 12345 12345 12345"},
     "0,1:345 0,3:345", "0,1:12 0,3:12"},
    {"digits 1 and 2 with two places each, not the same two", findHiddenPairs, 'w',
     {"345 12345 12345 12345 12345", "12345 12345 12345 12345 12345", "345 12345 12345 12345 12345",
      "1345 12345 12345 12345 12345", "2345 12345 12345 12345 12345"},
     "", ""},
    {"digit 2 with one place, inside the two places of digit 1", findHiddenPairs, 'w',
     {"345 12345 12345 12345 12345", "12345 12345 12345 12345 12345", "345 12345 12345 12345 12345",
      "1345 12345 12345 12345 12345", "345 12345 12345 12345 12345"},
     "", ""},
    {"hidden pair whose cells hold nothing else: marks, no colour", findHiddenPairs, 'w',
     {"345 12345 12345 12345 12345", "12 12345 12345 12345 12345", "345 12345 12345 12345 12345",
      "12 12345 12345 12345 12345", "345 12345 12345 12345 12345"},
     "0,1:345 0,3:345", ""},
    {"hidden pair where only one cell holds more colours both", findHiddenPairs, 'w',
     {"345 12345 12345 12345 12345", "12 12345 12345 12345 12345", "345 12345 12345 12345 12345",
      "124 12345 12345 12345 12345", "345 12345 12345 12345 12345"},
     "0,1:345 0,3:345", "0,1:12 0,3:12"},
    {"hidden pair 3,5 in the last column", findHiddenPairs, 'w',
     {"12345 12345 12345 12345 135", "12345 12345 12345 12345 124", "12345 12345 12345 12345 2345",
      "12345 12345 12345 12345 124", "12345 12345 12345 12345 124"},
     "4,0:124 4,2:124", "4,0:35 4,2:35"},

    {"naked pair 2,4 at the ends of column 3", findNakedPairs, 'p',
     {"12345 12345 12345 24 12345", "12345 12345 12345 12345 12345", "12345 12345 12345 135 12345",
      "12345 12345 12345 1345 12345", "12345 12345 12345 24 12345"},
     "3,1:24 3,2:24 3,3:24", "3,0:24 3,4:24"},
    {"naked pair with only digit 4 left elsewhere colours both digits", findNakedPairs, 'p',
     {"12345 12345 12345 24 12345", "12345 12345 12345 135 12345", "12345 12345 12345 1345 12345",
      "12345 12345 12345 135 12345", "12345 12345 12345 24 12345"},
     "3,1:24 3,2:24 3,3:24", "3,0:24 3,4:24"},
    {"naked pair with neither digit left elsewhere: marks, no colour", findNakedPairs, 'p',
     {"12345 12345 12345 24 12345", "12345 12345 12345 135 12345", "12345 12345 12345 135 12345",
      "12345 12345 12345 135 12345", "12345 12345 12345 24 12345"},
     "3,1:24 3,2:24 3,3:24", ""},
    {"cells 12 and 13 are no pair", findNakedPairs, 'p',
     {"12345 12345 12345 12345 12345", "12345 12345 12 12345 12345", "12345 12345 13 12345 12345",
      "12345 12345 12345 12345 12345", "12345 12345 12345 12345 12345"},
     "", ""},
    {"naked pair 1,5 beside a third two-candidate cell 23", findNakedPairs, 'p',
     {"12345 15 12345 12345 12345", "12345 12345 12345 12345 12345", "12345 15 12345 12345 12345",
      "12345 23 12345 12345 12345", "12345 12345 12345 12345 12345"},
     "1,1:15 1,3:15 1,4:15", "1,0:15 1,2:15"},

    {"x-wing of digit 2 in rows 0 and 3 of the last two columns", findXWings, 'x',
     {"12345 12345 12345 12345 12345", "12345 12345 12345 1345 1345", "12345 12345 12345 1345 1345",
      "12345 12345 12345 12345 12345", "12345 12345 12345 1345 1345"},
     "0,0:2 0,3:2 1,0:2 1,3:2 2,0:2 2,3:2", "3,0:2 3,3:2 4,0:2 4,3:2"},
    {"x-wing of digit 3 already gone from the other columns: marks, no colour", findXWings, 'x',
     {"1245 12345 1245 12345 12345", "12345 1245 12345 1245 1245", "1245 12345 1245 12345 12345",
      "1245 12345 1245 12345 12345", "12345 1245 12345 1245 1245"},
     "1,1:3 1,4:3 3,1:3 3,4:3 4,1:3 4,4:3", ""},
    {"digit 5 in rows 0,2 of column 1 and rows 0,3 of column 3", findXWings, 'x',
     {"12345 12345 12345 12345 12345", "12345 1234 12345 1234 12345", "12345 12345 12345 1234 12345",
      "12345 1234 12345 12345 12345", "12345 1234 12345 1234 12345"},
     "", ""},
    {"digit 4 in rows 0,2 of column 0 and rows 0,2,4 of column 1", findXWings, 'x',
     {"12345 12345 12345 12345 12345", "1235 1235 12345 12345 12345", "12345 12345 12345 12345 12345",
      "1235 1235 12345 12345 12345", "1235 12345 12345 12345 12345"},
     "", ""},
};

TEST(LinePatterns, ColumnFindingsMarkAndColourOnlyForTheirOwnPreview) {
    for (const ColumnCase& t : kColumnCases) {
        const Board start = test::candidatesBoard(t.rows);
        // Differs from the case's own key for every entry: 'w' cases get 'p', while 'p' and 'x'
        // cases get 'w'.
        const char otherKey = t.key == 'w' ? 'p' : 'w';
        struct Run {
            const char* what;
            Int preview;
            char key;
            bool coloured;
        };
        const Run runs[] = {
            {"preview, own key", 1, t.key, true},
            {"preview, other key", 1, otherKey, false},
            {"preview, no key", 1, 0, false},
            {"apply, own key", 0, t.key, false},
        };
        for (const Run& run : runs) {
            Board b = start;
            Engine e;
            e.previewMode = run.preview;
            e.lastKey = run.key;
            t.find(b, e, CandidateMasks(b), false);
            EXPECT_EQ(marksOf(b), t.marks) << t.name << " / " << run.what;
            EXPECT_EQ(colouredWith(b, "c3"), run.coloured ? t.colours : "") << t.name << " / " << run.what;
            // A technique function only marks, even with preview off. Taking the marked candidates
            // away is left to solveStep, as the row test below shows.
            EXPECT_TRUE(sameCandidates(b, start)) << t.name << " / " << run.what << ": candidates changed";
        }
    }
}

TEST(LinePatterns, ColumnFindingsKeepEarlierMarksAndColours) {
    // Every entry marked and coloured "c5" beforehand: nothing may be unmarked, and only findings recoloured.
    for (const ColumnCase& t : kColumnCases) {
        Board b = test::candidatesBoard(t.rows);
        // Index 0 is filled as well, although digits run from 1 to 5, so clearing that slot would
        // also be counted below.
        for (auto& column : b.elimMark)
            for (auto& cell : column)
                for (Int& mark : cell) mark = 1;
        for (auto& column : b.candColour)
            for (auto& cell : column)
                for (const char*& colour : cell) colour = "c5";
        Engine e;
        e.previewMode = 1;
        e.lastKey = t.key;
        // Patterns must be found from the candidates alone: marks that are already set may neither
        // hide a pattern nor change which entries it colours.
        t.find(b, e, CandidateMasks(b), false);
        int unmarked = 0, otherColour = 0;
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r)
                for (int k = 0; k <= 5; ++k) {
                    unmarked += b.elimMark[c][r][k] != 1;
                    const char* colour = b.candColour[c][r][k];
                    // Colours are C strings and are compared by content. The null test has to come
                    // first because strcmp needs valid strings, and a colour reset to null counts
                    // as lost.
                    otherColour += colour == nullptr || (std::strcmp(colour, "c5") != 0 && std::strcmp(colour, "c3") != 0);
                }
        EXPECT_EQ(unmarked, 0) << t.name;
        EXPECT_EQ(otherColour, 0) << t.name;
        EXPECT_EQ(colouredWith(b, "c3"), t.colours) << t.name;
    }
}

struct RowCase {
    const char* name;
    // Pointer to the Engine member that switches the technique on, so that each entry can name its
    // own switch; the test sets it through e.*t.use.
    Int Engine::*use;
    char key;
    const char* rows[5];
    const char* marks;
    const char* colours;
};

// Patterns that exist only along rows: found in the second pass, on the turned board.
const RowCase kRowCases[] = {
    {"x-wing of digit 3 in rows 1 and 4, columns 0 and 2", &Engine::useXW, 'x',
     {"12345 12345 12345 12345 12345", "12345 1245 12345 1245 1245", "12345 12345 12345 12345 12345",
      "12345 12345 12345 12345 12345", "12345 1245 12345 1245 1245"},
     "0,0:3 0,2:3 0,3:3 2,0:3 2,2:3 2,3:3", "0,1:3 0,4:3 2,1:3 2,4:3"},
    {"hidden pair 1,2 in row 2, columns 0 and 3", &Engine::useHP, 'w',
     {"12345 12345 12345 12345 12345", "12345 12345 12345 12345 12345", "1245 345 345 1245 345",
      "12345 12345 12345 12345 12345", "12345 12345 12345 12345 12345"},
     "0,2:345 3,2:345", "0,2:12 3,2:12"},
    {"naked pair 3,5 in row 3, columns 1 and 4", &Engine::useNP, 'p',
     {"12345 12345 12345 12345 12345", "12345 12345 12345 12345 12345", "12345 12345 12345 12345 12345",
      "12345 35 1234 12345 35", "12345 12345 12345 12345 12345"},
     "0,3:35 2,3:35 3,3:35", "1,3:35 4,3:35"},
};

// No entry's lists stay the same when column and row are swapped, so a missing turn back cannot go
// unnoticed. The hidden pair at (0,2) and (3,2), for example, would show up at (2,0) and (2,3).
TEST(LinePatterns, RowFindingsLandOnTheirCellsAfterTheTurnBack) {
    for (const RowCase& t : kRowCases) {
        const Board start = test::candidatesBoard(t.rows);

        Board b = start;
        Engine e;
        e.*t.use = 1;
        e.previewMode = 1;
        e.lastKey = t.key;
        solveStep(b, e);
        EXPECT_EQ(marksOf(b), t.marks) << t.name << " / preview";
        EXPECT_EQ(colouredWith(b, "c3"), t.colours) << t.name << " / preview";
        EXPECT_TRUE(sameCandidates(b, start)) << t.name << ": a preview run changed candidates";

        // The apply run: no singles on these boards, so the marks are all that leaves.
        b = start;
        // The engine is reused and lastKey still holds the technique's own key, so the empty
        // colours expected below show that an apply run does not colour even for a matching key.
        // The board had to be reset first, or the preview's marks and colours would still be on
        // it.
        e.previewMode = 0;
        solveStep(b, e);
        EXPECT_EQ(marksOf(b), t.marks) << t.name << " / apply";
        EXPECT_EQ(colouredWith(b, "c3"), "") << t.name << " / apply";
        // Marks remain on the board after an apply run, so they can predict every candidate. In
        // the naked pair case (2,3) holds 1234 and is marked 35: the 3 leaves, the 5 was not
        // there, and 1, 2 and 4 must stay. Going over all cells also shows that no unmarked
        // candidate was lost.
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r)
                for (int k = 1; k <= 5; ++k)
                    EXPECT_EQ(b.cand[c][r][k], start.cand[c][r][k] == 1 && b.elimMark[c][r][k] == 0 ? 1 : 0)
                        << t.name << " / apply, cell " << c << "," << r << " digit " << k;
    }
}

}  // namespace
}  // namespace ineq
