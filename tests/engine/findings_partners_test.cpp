// The forced neighbours and the forced partners tell a listener each application of the partner
// rule: its words, its pattern and exactly the marks it makes; and a listener changes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/techniques.h"
#include "tests/support/board_builder.h"
#include "tests/support/board_text.h"
#include "tests/support/finding_cases.h"
#include "tests/support/random_puzzle.h"
#include "tests/support/technique_case.h"

namespace ineq {
namespace {

using namespace test;

using enum TechniqueId;
using Collector = FindingCollector;
// One finding as texts: "c,r:digits" for the pattern (every entry "c3") and for the removes.
using Expected = ExpectedFinding;

// One board with the findings its technique must tell on it. The findings are matched by index, so
// their order in the list counts, and an empty list means that the technique must tell nothing.
struct FindingCase {
    const char* name;
    TechniqueId technique;  // lc, or ii for the forced partners
    BoardText board;
    std::vector<Expected> findings;
};

// One row of a board, its five cells from left to right; the second cell lacks 4. Put in rows 1, 3
// and 5 with full rows between, it leaves the 4 of column b just two places, b2 and b4. A case
// that leaves one of these rows full gives the 4 a third place.
constexpr const char* kNo4InColumnB = "12345 1235 12345 12345 12345";
constexpr const char* kNo4InColumnA = "1235 12345 12345 12345 12345";

// Turns the pattern into a text by asking for each candidate whether some entry names it. The text
// therefore does not depend on the order of the entries, and an entry given twice shows once.
// Entries past patternCount are not read, and a pattern without entries gives an empty text.
std::string patternOf(const Finding& f) {
    return cellsWhere([&](int c, int r, int k) {
        for (int i = 0; i < f.patternCount; ++i)
            if (f.pattern[i].col == c && f.pattern[i].row == r && f.pattern[i].digit == k) return true;
        return false;
    });
}

// Each cell of removes is a bit mask in which digit k is bit k, not bit k - 1: a cell that loses
// only 5 holds 32.
std::string removesOf(const Finding& f) {
    return cellsWhere([&](int c, int r, int k) { return (f.removes[c][r] >> k & 1u) != 0; });
}

// The words count rows from 1 and letter the columns, while the texts count both from 0, so b2 is
// "1,1". In the case ordered by ranges, a2 holds 3 and 4 and d2 holds 4 and 5. They share a row
// and must differ, so a2 is smaller although no sign joins them, and a 4 in a2 leaves d2 only 5.
// The same holds in row 4, so d2 or d4 takes the 5 of column d, and d1, d3 and d5 lose it.
const FindingCase kCases[] = {
    // The forced neighbours.
    {"a side line beside every place of 4", LC,
     {{kNo4InColumnB, kAll, kNo4InColumnB, kAll, kNo4InColumnB},
      {{1, 1, kAcross, kSmaller}, {1, 3, kAcross, kSmaller}}},
     {{"forced neighbours: the 4 of column b is in b2 or b4, and b2 < c2 and b4 < c4 force 5 beside it in "
       "column c, so the 5 of column c is in c2 or c4",
       "1,1:4 1,3:4 2,1:5 2,3:5", "2,0:5 2,2:5 2,4:5"}}},
    {"each side line beside exactly one place of 4: one finding for each", LC,
     {{kNo4InColumnB, kAll, kNo4InColumnB, kAll, kNo4InColumnB},
      {{1, 1, kAcross, kSmaller}, {0, 3, kAcross, kLarger}}},
     {{"forced neighbours: the 4 of column b is in b2 or b4, and b4 < a4 forces 5 beside it in column a and "
       "b2 < c2 in column c, so 4 at b4 puts 5 in a4 and 4 elsewhere puts the 5 of column c beside it: "
       "either way not in c4",
       "0,3:5 1,1:4 1,3:4 2,1:5", "2,3:5"},
      {"forced neighbours: the 4 of column b is in b2 or b4, and b2 < c2 forces 5 beside it in column c and "
       "b4 < a4 in column a, so 4 at b2 puts 5 in c2 and 4 elsewhere puts the 5 of column a beside it: "
       "either way not in a2",
       "0,3:5 1,1:4 1,3:4 2,1:5", "0,1:5"}}},
    {"a 2 larger than the cells below it, along a row", LC,
     {{kAll, kAll, "12345 1345 1345 12345 1345", kAll, kAll},
      {{0, 2, kDown, kLarger}, {3, 2, kDown, kLarger}}},
     {{"forced neighbours: the 2 of row 3 is in a3 or d3, and a3 > a4 and d3 > d4 force 1 beside it in row 4, "
       "so the 1 of row 4 is in a4 or d4",
       "0,2:2 0,3:1 3,2:2 3,3:1", "1,3:1 2,3:1 4,3:1"}}},
    {"a 3 smaller than a cell that has lost 5", LC,
     {{"12345 12345 12345 1234 12345", "12345 12345 1245 12345 12345", "12345 12345 1245 12345 12345",
       "12345 12345 1245 12345 12345", "12345 12345 1245 12345 12345"},
      {{2, 0, kAcross, kSmaller}}},
     {{"forced neighbours: the 3 of column c is in c1, and c1 < d1 forces 4 beside it in column d (d1 lacks 5), "
       "so the 4 of column d is in d1",
       "2,0:3 3,0:4", "3,1:4 3,2:4 3,3:4 3,4:4"}}},
    {"a line without the scanned digit", LC,
     {{"1235 1235 1235 1235 1235", kAll, kAll, kAll, kAll}},
     {{"forced neighbours: the 4 of row 1 has no place left, so the 5 of row 2 has none beside it", "",
       "0,1:5 1,1:5 2,1:5 3,1:5 4,1:5"}}},
    {"a place of 4 without a sign: nothing", LC,
     {{kNo4InColumnB, kAll, kNo4InColumnB, kAll, kAll},
      {{1, 1, kAcross, kSmaller}, {1, 3, kAcross, kSmaller}}},
     {}},

    // The forced partners.
    {"cells ordered by their ranges, three columns apart", II,
     {{kNo4InColumnA, "34 12345 12345 45 12345", kNo4InColumnA, "34 12345 12345 45 12345", kNo4InColumnA}},
     {{"forced partners: the 4 of column a is in a2 or a4, and a2 (at most 4) < d2 (at least 4) and a4 (at most "
       "4) < d4 (at least 4) force 5 in its row in column d, so the 5 of column d is in d2 or d4",
       "0,1:4 0,3:4 3,1:5 3,3:5", "3,0:5 3,2:5 3,4:5"}}},
    {"signs, one side line beside exactly one place of 4", II,
     {{kNo4InColumnB, kAll, kNo4InColumnB, kAll, kNo4InColumnB},
      {{1, 1, kAcross, kSmaller}, {0, 3, kAcross, kLarger}}},
     {{"forced partners: the 4 of column b is in b2 or b4, and b4 < a4 forces 5 in its row in column a and "
       "b2 < c2 in column c, so 4 at b4 puts 5 in a4 and 4 elsewhere puts the 5 of column c in its row: "
       "either way not in c4",
       "0,3:5 1,1:4 1,3:4 2,1:5", "2,3:5"},
      {"forced partners: the 4 of column b is in b2 or b4, and b2 < c2 forces 5 in its row in column c and "
       "b4 < a4 in column a, so 4 at b2 puts 5 in c2 and 4 elsewhere puts the 5 of column a in its row: "
       "either way not in a2",
       "0,3:5 1,1:4 1,3:4 2,1:5", "0,1:5"}}},
    {"signs along a row", II,
     {{kAll, "1235 12345 1235 12345 1235", kAll, kAll, kAll},
      {{1, 1, kDown, kSmaller}, {3, 1, kDown, kSmaller}}},
     {{"forced partners: the 4 of row 2 is in b2 or d2, and b2 < b3 and d2 < d3 force 5 in its column in row 3, "
       "so the 5 of row 3 is in b3 or d3",
       "1,1:4 1,2:5 3,1:4 3,2:5", "0,2:5 2,2:5 4,2:5"}}},
    {"a 3 larger by ranges than a cell that has lost 1", II,
     {{"12345 12345 12345 1245 12345", "12345 12345 12345 1245 12345", "2 12345 12345 345 12345",
       "12345 12345 12345 1245 12345", "12345 12345 12345 1245 12345"}},
     {{"forced partners: the 3 of column d is in d3, and d3 (at least 3) > a3 (at most 2) forces 2 in its row in "
       "column a (a3 lacks 1), so the 2 of column a is in a3",
       "0,2:2 3,2:3", "0,0:2 0,1:2 0,3:2 0,4:2"}}},
    {"a side cell that keeps the lost digit: nothing", II,
     {{"12345 1245 12345 12345 12345", "12345 12345 1234 12345 12345", "12345 1245 12345 12345 12345", kAll,
       "12345 1245 12345 12345 12345"},
      {{1, 1, kAcross, kSmaller}, {1, 3, kAcross, kSmaller}}},
     {}},
};

// Calls the technique's step straight from the table rather than through solveStep, so the log
// holds just what this one step tells.
TEST(PartnerFindings, EachApplicationIsToldWithItsWordsPatternAndMarks) {
    for (const FindingCase& t : kCases) {
        Board b = boardOf(t.board);
        Collector log;
        Engine e;
        e.useLC = e.useII = 1;
        e.listener = &log;
        tableStep(t.technique)(b, e);
        // The loop below indexes the log by the expected count, so a shorter log would be read
        // past its end. The assertion ends the whole test at the first case with a wrong count,
        // and the cases after it do not run.
        ASSERT_EQ(log.findings.size(), t.findings.size()) << t.name;
        for (std::size_t i = 0; i < t.findings.size(); ++i) {
            const Finding& f = log.findings[i];
            const Expected& want = t.findings[i];
            // The partners are the implied inequalities' step, which the forced neighbours bring in.
            const bool partners = t.technique == II;
            EXPECT_STREQ(f.technique, partners ? "ii,lc" : "lc") << t.name;
            // The table holds the words without the closing remark on where the partners come
            // from, and it is added here for them alone. A change to that remark in the engine
            // needs a change here, not in the table.
            EXPECT_EQ(std::string(f.words),
                      std::string(want.words) + (partners ? " (the implied inequalities, which the forced neighbours bring in)" : ""))
                << t.name << " #" << i;
            EXPECT_EQ(patternOf(f), want.pattern) << t.name << " #" << i;
            for (int j = 0; j < f.patternCount; ++j) EXPECT_STREQ(f.pattern[j].colour, "c3") << t.name << " #" << i;
            EXPECT_EQ(removesOf(f), want.removes) << t.name << " #" << i;
        }
    }
}

// A run with a listener leaves the marks and colours of one without, and its findings' removes
// together are exactly the run's marks: on the table's boards and on random puzzles part solved.
TEST(PartnerFindings, AListenerChangesNothingAndItsRemovesAreTheMarks) {
    // The cases of the table come first and the random boards after them, so a small index in a
    // failure message points to a row of kCases.
    std::vector<Board> boards;
    for (const FindingCase& t : kCases) boards.push_back(boardOf(t.board));
    // The fixed seed gives the same generator sequence in each run, so that a failure can be
    // repeated.
    std::mt19937 rng(16);
    for (int n = 0; n < 200; ++n) {
        Board b = puzzleFor(randomLatinSquare(rng), rng, 0.2, 0.5);
        setUpFromGivens(b);
        Engine e;
        e.useLC = e.useII = 1;
        // The board is stored before each step, so a puzzle adds its starting state and the states
        // after one, two and three steps: 800 boards from 200 puzzles. The result of the fourth
        // step is not stored.
        for (int step = 0; step < 4; ++step) {
            boards.push_back(b);
            solveStep(b, e);
        }
    }
    for (const TechniqueId id : {LC, II}) {
        const std::string name(technique(id).code);
        const StepRun step = tableStep(id);
        int told = 0;
        for (std::size_t i = 0; i < boards.size(); ++i) {
            Board plain = boards[i];
            // A stored board may still carry marks from the solving steps. They have to go before
            // the copy is made, because the marks found below are compared with the findings of
            // this run alone, and both runs must start from equal boards.
            clearMarksAndColours(plain);
            Board heard = plain;
            Engine e;
            e.useLC = e.useII = 1;
            previewFor(e, id);
            // The silent run comes first, while the engine has no listener yet. The same engine
            // then serves the second run, so the listener is the only setting changed between the
            // two.
            step(plain, e);
            Collector log;
            e.listener = &log;
            step(heard, e);
            EXPECT_EQ(entryMarksOf(heard), entryMarksOf(plain)) << name << " board " << i;
            EXPECT_EQ(cyanOf(heard), cyanOf(plain)) << name << " board " << i;
            // Compares the colours byte for byte, so a difference fails even where the texts above
            // are equal.
            EXPECT_EQ(std::memcmp(heard.candColour, plain.candColour, sizeof plain.candColour), 0)
                << name << " board " << i;
            // Gathers the removes of all findings of this board. Two findings may strike the same
            // candidate, and joining the masks with "or" counts it once.
            unsigned removes[5][5]{};
            for (const Finding& f : log.findings)
                for (int c = 0; c < kSize; ++c)
                    for (int r = 0; r < kSize; ++r) removes[c][r] |= f.removes[c][r];
            // Equality checks both directions: a mark that no finding told fails, and so does a
            // told removal that left no mark.
            EXPECT_EQ(cellsWhere([&](int c, int r, int k) { return (removes[c][r] >> k & 1u) != 0; }), marksOf(heard))
                << name << " board " << i;
            told += int(log.findings.size());
        }
        // If the step never acted, both sides of each comparison above would be empty and the test
        // would pass without checking anything. The count starts anew for each technique, so one
        // cannot make up for the other.
        EXPECT_GT(told, 20) << name << ": too few findings for the check to mean much";
    }
}

}  // namespace
}  // namespace ineq
