/*
 * Checks what the CH and CC steps tell a listener: the sentence, the coloured pattern and the
 * removed candidates. A case's board text becomes a Board, the single step runs on it with a
 * Collector attached to the Engine, and the collected findings are compared with the table and
 * with the marks the same run left on the board. One case table drives three of the tests, so a
 * new row is also checked against the marks and for runs with and without a listener. The
 * remaining test does the comparison with the marks on boards from random puzzles.
 */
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

// Indexes count from 0 while names count rows from 1, so (3, 2) is d3. The char casts are needed
// because the braces build the string from a list of chars.
std::string cellName(int c, int r) { return {char('a' + c), char('1' + r)}; }

// The pattern in the order the finding gave it, as "a1:1c2 a1:2c3".
std::string patternOf(const Finding& f) {
    // The order is kept on purpose: for a chain it follows the links from the start cell to the
    // witness, so a pattern with the right entries in another order fails the comparison.
    std::string out;
    for (int i = 0; i < f.patternCount; ++i) {
        const FindingEntry& p = f.pattern[i];
        if (!out.empty()) out += ' ';
        out += cellName(p.col, p.row);
        out += ':';
        out += char('0' + p.digit);
        out += p.colour;
    }
    return out;
}

// The removes, columns outer, as "d1:1 e1:12".
std::string removesOf(const Finding& f) {
    // Each cell's removes are a bit mask in which bit k stands for digit k and bit 0 is not read.
    // A mask of 48 has bits 4 and 5 set, so at a1 it prints as "a1:45".
    std::string out;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            // A zero mask prints nothing, so a finding without removes gives an empty text.
            if (!f.removes[c][r]) continue;
            if (!out.empty()) out += ' ';
            out += cellName(c, r);
            out += ':';
            for (int k = 1; k <= 5; ++k)
                if (f.removes[c][r] >> k & 1u) out += char('0' + k);
        }
    return out;
}

using Expected = ExpectedFinding;

// One board, the step to run on it and the findings it must give, in the order they must be
// reported. An empty list means the step has to stay silent.
struct FindingCase {
    const char* name;
    TechniqueId technique;  // ch or cc
    BoardText board;
    Int useII;
    std::vector<Expected> findings;
};

// Signs are column, row, direction and relation counted from 0, so {1, 2, kDown, kLarger} is b3 >
// b4. Findings are listed by the column of their subject cell, and a chain is listed once from
// each end. Counting works on distances: two cells larger than a1 leave it at most 5 - 2 = 3, so
// it loses 4 and 5. With useII, touching bounds are enough for a count: c2 at most 2 and b2 at
// least 2 means c2 < b2, because two cells of one row cannot be equal.
const FindingCase kCases[] = {
    // a1 {1,2} - a3 {2,3} down column a - d3 {1,3} along row 3, and back the same way from d3.
    {"a chain through three cells, found from both ends", CH,
     {{"12 12345 12345 12345 12345", kAll, "23 12345 12345 13 12345", kAll, kAll}}, 0,
     {{"bivalue chain: if a1 is not 1 then a1 = 2, a3 = 3, d3 = 1, so 1 is in a1 or d3, and d1 sees both",
       "a1:1c2 a1:2c3 a3:2c3 a3:3c3 d3:1c2 d3:3c3", "d1:1"},
      {"bivalue chain: if d3 is not 1 then d3 = 3, a3 = 2, a1 = 1, so 1 is in d3 or a1, and d1 sees both",
       "d3:1c2 d3:3c3 a3:2c3 a3:3c3 a1:1c2 a1:2c3", "d1:1"}}},
    // a1 {1,2} and c1 {1,2}: each start without either digit forces the other cell to hold it.
    {"a naked pair as four short chains", CH,
     {{"12 12345 12 12345 12345", kAll, kAll, kAll, kAll}}, 0,
     {{"bivalue chain: if a1 is not 1 then a1 = 2, c1 = 1, so 1 is in a1 or c1, and b1, d1 and e1 see both",
       "a1:1c2 a1:2c3 c1:1c2 c1:2c3", "b1:1 d1:1 e1:1"},
      {"bivalue chain: if a1 is not 2 then a1 = 1, c1 = 2, so 2 is in a1 or c1, and b1, d1 and e1 see both",
       "a1:2c2 a1:1c3 c1:2c2 c1:1c3", "b1:2 d1:2 e1:2"},
      {"bivalue chain: if c1 is not 1 then c1 = 2, a1 = 1, so 1 is in c1 or a1, and b1, d1 and e1 see both",
       "c1:1c2 c1:2c3 a1:1c2 a1:2c3", "b1:1 d1:1 e1:1"},
      {"bivalue chain: if c1 is not 2 then c1 = 1, a1 = 2, so 2 is in c1 or a1, and b1, d1 and e1 see both",
       "c1:2c2 c1:1c3 a1:2c2 a1:1c3", "b1:2 d1:2 e1:2"}}},
    // From a1 without 1 the chain branches: a3 {2,3} then d3 {1,3} hold 1 in row 3, b1 {2,4} then
    // b4 {1,4} hold 1 in row 4; each target goes to the witness it sees.
    {"one chain, two witnesses, each with its own target", CH,
     {{"12 24 12345 12345 12345", kAll, "23 12345 12345 13 12345", "12345 14 12345 12345 12345", kAll}}, 0,
     {{"bivalue chain: if a1 is not 1 then a1 = 2, a3 = 3, d3 = 1, so 1 is in a1 or d3, and d1 sees both",
       "a1:1c2 a1:2c3 a3:2c3 a3:3c3 d3:1c2 d3:3c3", "d1:1"},
      {"bivalue chain: if a1 is not 1 then a1 = 2, b1 = 4, b4 = 1, so 1 is in a1 or b4, and a4 sees both",
       "a1:1c2 a1:2c3 b1:2c3 b1:4c3 b4:1c2 b4:4c3", "a4:1"},
      {"bivalue chain: if b4 is not 1 then b4 = 4, b1 = 2, a1 = 1, so 1 is in b4 or a1, and a4 sees both",
       "b4:1c2 b4:4c3 b1:2c3 b1:4c3 a1:1c2 a1:2c3", "a4:1"},
      {"bivalue chain: if d3 is not 1 then d3 = 3, a3 = 2, a1 = 1, so 1 is in d3 or a1, and d1 sees both",
       "d3:1c2 d3:3c3 a3:2c3 a3:3c3 a1:1c2 a1:2c3", "d1:1"}}},
    {"two bivalue cells sharing no digit", CH,
     {{"12 12345 12345 12345 12345", kAll, "34 12345 12345 12345 12345", kAll, kAll}}, 0,
     {}},
    {"a1 < b1 < c1 along row 1", CC,
     {{kAll, kAll, kAll, kAll, kAll},
      {{0, 0, kAcross, kSmaller}, {1, 0, kAcross, kSmaller}}}, 0,
     {{"chain count: b1 and c1 are each larger than a1 along a1 < b1 < c1, so a1 is at most 3",
       "b1:4c3 b1:5c3 c1:4c3 c1:5c3", "a1:45"},
      {"chain count: a1 and b1 are each smaller than c1 along a1 < b1 < c1, so c1 is at least 3",
       "a1:1c3 a1:2c3 b1:1c3 b1:2c3", "c1:12"}}},
    {"counted cells without the lost digits show all their candidates", CC,
     {{"345 345 2345 12345 12345", kAll, kAll, kAll, kAll},
      {{0, 0, kAcross, kSmaller}, {1, 0, kAcross, kSmaller}}}, 0,
     {{"chain count: b1 and c1 are each larger than a1 along a1 < b1 < c1, so a1 is at most 3",
       "b1:4c3 b1:5c3 c1:4c3 c1:5c3", "a1:45"},
      {"chain count: a1 and b1 are each smaller than c1 along a1 < b1 < c1, so c1 is at least 3",
       "a1:3c3 a1:4c3 a1:5c3 b1:3c3 b1:4c3 b1:5c3", "c1:2"}}},
    {"a1 < b1 > c1: one smaller cell on each side", CC,
     {{kAll, kAll, kAll, kAll, kAll},
      {{0, 0, kAcross, kSmaller}, {1, 0, kAcross, kLarger}}}, 0,
     {{"chain count: a1 and c1 are each smaller than b1 along a1 < b1 > c1, so b1 is at least 3",
       "a1:1c3 a1:2c3 c1:1c3 c1:2c3", "b1:12"}}},
    // b2 > b3 > b4 down column b; b2 has lost 1 already, so only 2 is left to take from it.
    {"b2 > b3 > b4 down column b", CC,
     {{kAll, "12345 2345 12345 12345 12345", kAll, kAll, kAll},
      {{1, 1, kDown, kLarger}, {1, 2, kDown, kLarger}}}, 0,
     {{"chain count: b3 and b4 are each smaller than b2 along b2 > b3 > b4, so b2 is at least 3",
       "b3:1c3 b3:2c3 b4:1c3 b4:2c3", "b2:2"},
      {"chain count: b2 and b3 are each larger than b4 along b2 > b3 > b4, so b4 is at most 3",
       "b2:4c3 b2:5c3 b3:4c3 b3:5c3", "b4:45"}}},
    // a2 < b2, and c2 {1,2} is below b2 {2,3,4,5} by its candidates alone.
    {"the implied inequalities count a cell past the run", CC,
     {{kAll, "12345 2345 12 12345 12345", kAll, kAll, kAll},
      {{0, 1, kAcross, kSmaller}}}, 1,
     {{"chain count: a2 and c2 are each smaller than b2 (along a2 < b2; c2 is at most 2 and b2 at least 2), so b2 is "
       "at least 3",
       "a2:1c3 a2:2c3 c2:1c3 c2:2c3", "b2:2"}}},
    {"the same board without them", CC,
     {{kAll, "12345 2345 12 12345 12345", kAll, kAll, kAll},
      {{0, 1, kAcross, kSmaller}}}, 0,
     {}},
    // a4 < b4 with c4 {5} above a4 {1,2,3,4}; a5 < b5 with c5 {1} below b5 {2,3,4,5}.
    {"the implied cells' own bound, on either side", CC,
     {{kAll, kAll, kAll, "1234 12345 5 12345 12345", "12345 2345 1 12345 12345"},
      {{0, 3, kAcross, kSmaller}, {0, 4, kAcross, kSmaller}}}, 1,
     {{"chain count: b4 and c4 are each larger than a4 (along a4 < b4; c4 is at least 5 and a4 at most 4), so a4 is "
       "at most 3",
       "b4:4c3 b4:5c3 c4:5c3", "a4:4"},
      {"chain count: a5 and c5 are each smaller than b5 (along a5 < b5; c5 is at most 1 and b5 at least 2), so b5 is "
       "at least 3",
       "a5:1c3 a5:2c3 c5:1c3", "b5:2"}}},
    // No sign in row 3: c3 and d3 {1,2} are below b3 {2,3,4,5} by their candidates alone.
    {"the implied inequalities count cells of a line without signs", CC,
     {{kAll, kAll, "12345 2345 12 12 12345", kAll, kAll}}, 1,
     {{"chain count: c3 and d3 are each smaller than b3 (c3 and d3 are at most 2 and b3 at least 2), so b3 is "
       "at least 3",
       "c3:1c3 c3:2c3 d3:1c3 d3:2c3", "b3:2"}}},
    {"one sign in a row and one in a column", CC,
     {{kAll, kAll, kAll, kAll, kAll},
      {{2, 3, kAcross, kLarger}, {1, 1, kDown, kSmaller}}}, 1,
     {}},
};

// The case's step run once on its board with a listener; the board keeps the run's marks.
std::vector<Finding> findingsOf(const FindingCase& t, Board& b) {
    // The engine keeps only the address of the listener, so the listener has to live until the
    // step has returned; the findings are then copied out.
    Collector listener;
    Engine e;
    e.useII = t.useII;
    e.listener = &listener;
    // Calls the one step directly, not through solveStep, so the marks on the board are those of
    // this technique and nothing else has run before it.
    tableStep(t.technique)(b, e);
    return listener.findings;
}

TEST(FindingsChains, WordsPatternAndRemovesOfEachFinding) {
    for (const FindingCase& t : kCases) {
        Board b = boardOf(t.board);
        const std::vector<Finding> found = findingsOf(t, b);
        // Collects everything that was really reported, so that a wrong count shows the surplus or
        // lacking findings in the failure message.
        std::string all;
        for (const Finding& f : found)
            all += std::string("\n") + f.words + " | " + patternOf(f) + " | " + removesOf(f);
        EXPECT_EQ(found.size(), t.findings.size()) << t.name << all;
        // The size check above does not stop the test, so the loop is bounded by both lists and
        // cannot read past the shorter one.
        for (std::size_t i = 0; i < t.findings.size() && i < found.size(); ++i) {
            const Finding& f = found[i];
            EXPECT_STREQ(f.words, t.findings[i].words) << t.name << " #" << i;
            // The count covers the characters without the terminating zero.
            EXPECT_EQ(f.wordCount, std::strlen(f.words)) << t.name << " #" << i;
            EXPECT_EQ(patternOf(f), t.findings[i].pattern) << t.name << " #" << i;
            EXPECT_EQ(removesOf(f), t.findings[i].removes) << t.name << " #" << i;
        }
    }
}

TEST(FindingsChains, FindingsRemoveExactlyTheCandidatesTheRunMarks) {
    for (const FindingCase& t : kCases) {
        Board b = boardOf(t.board);
        // The masks are joined with OR because findings may overlap: a chain found from both ends
        // removes d1:1 twice, while the board carries a single mark for it.
        unsigned removed[5][5]{};
        // This call also puts the marks on b, so the marks can be read only after the loop.
        for (const Finding& f : findingsOf(t, b))
            for (int c = 0; c < kSize; ++c)
                for (int r = 0; r < kSize; ++r) removed[c][r] |= f.removes[c][r];
        const std::string fromFindings =
            cellsWhere([&](int c, int r, int k) { return (removed[c][r] >> k & 1u) != 0; });
        // A mark counts only where the candidate is still present, since a finding is compared
        // with what the run would really take away.
        const std::string marked =
            cellsWhere([&](int c, int r, int k) { return b.elimMark[c][r][k] == 1 && b.cand[c][r][k] == 1; });
        EXPECT_EQ(fromFindings, marked) << t.name;
    }
}

TEST(FindingsChains, OnSolvedWayBoardsTheFindingsAddUpToTheMarksAndKeepTheSolution) {
    // Boards taken along the way the logic solves random puzzles: the findings of each step remove
    // together exactly what it marks, each removes something, and none removes a digit of the solution.
    std::mt19937 rng(2024);
    int findings[2] = {};  // the chains', the counts'
    for (int n = 0; n < 150; ++n) {
        const Solution s = randomLatinSquare(rng);
        Board b = puzzleFor(s, rng, 0.2, 0.5);
        setUpFromGivens(b);
        Engine run;
        std::string unknown;
        // This engine, with all techniques, only moves the puzzle along; the steps under test get
        // an engine of their own below.
        parseTechniqueList("all", run, unknown);
        for (int step = 0; step < 6; ++step) {
            for (const TechniqueId technique : {CH, CC})
                for (Int useII : {Int(0), Int(1)}) {
                    // Each of the four trials, two techniques with useII off and on, works on a
                    // copy. They all start from the same position, and their marks never reach the
                    // board that solveStep continues with.
                    Board told = b;
                    Collector listener;
                    Engine e;
                    e.useII = useII;
                    e.listener = &listener;
                    tableStep(technique)(told, e);
                    unsigned removed[5][5]{};
                    for (const Finding& f : listener.findings) {
                        bool any = false;
                        for (int c = 0; c < kSize; ++c)
                            for (int r = 0; r < kSize; ++r) {
                                removed[c][r] |= f.removes[c][r];
                                any = any || f.removes[c][r] != 0;
                                // Shifting the mask by the true digit brings that digit's bit to
                                // the front; if it is set, the finding would remove the solution.
                                EXPECT_FALSE(f.removes[c][r] >> s.digit[c][r] & 1u) << f.words;
                            }
                        EXPECT_TRUE(any) << f.words;
                        // The count's preview colours nothing where the counted cells have no candidate
                        // within the digits x loses; a chain always shows its start.
                        if (technique == CH) {
                            EXPECT_GT(f.patternCount, 0) << f.words;
                        }
                    }
                    // The comparison gives 0 for CH and 1 for CC, which picks the counter.
                    // Findings with useII off and on are added together.
                    findings[technique == CC] += int(listener.findings.size());
                    auto fromFindings = [&](int c, int r, int k) { return (removed[c][r] >> k & 1u) != 0; };
                    auto marked = [&](int c, int r, int k) {
                        return told.elimMark[c][r][k] == 1 && told.cand[c][r][k] == 1;
                    };
                    // Compared once per trial, after the removes of all its findings have been
                    // joined.
                    EXPECT_EQ(cellsWhere(fromFindings), cellsWhere(marked));
                }
            solveStep(b, run);
            // Later steps are skipped once the engine has a final verdict on the board.
            if (run.isSolved == 1 || run.contradiction == 1) break;
        }
    }
    // The checks inside the loops pass when nothing is reported, so these floors make sure both
    // techniques had findings to check.
    EXPECT_GT(findings[0], 100);
    EXPECT_GT(findings[1], 100);
}

TEST(FindingsChains, AListenerLeavesTheMarksAndColoursAsTheyWere) {
    for (const FindingCase& t : kCases) {
        Switches on;
        on.useII = t.useII;
        forEveryRun(on, [&](Engine& e, const Technique*, const std::string& run) {
            // Both boards start equal; told is copied before any step has touched plain.
            Board plain = boardOf(t.board), told = plain;
            // The order matters: plain is stepped before this call attaches its collector, told
            // after it, with the same engine settings for both.
            tableStep(t.technique)(plain, e);
            Collector listener;
            e.listener = &listener;
            tableStep(t.technique)(told, e);
            const std::string where = std::string(t.name) + " / " + run;
            EXPECT_EQ(entryMarksOf(told), entryMarksOf(plain)) << where;
            for (int c = 0; c < kSize; ++c)
                for (int r = 0; r < kSize; ++r)
                    for (int k = 1; k <= 5; ++k) {
                        const char* a = plain.candColour[c][r][k];
                        const char* z = told.candColour[c][r][k];
                        // A null colour and an empty one both mean no colour here. EXPECT_STREQ
                        // treats null and "" as different, so null is turned into "" on both
                        // sides.
                        EXPECT_STREQ(z ? z : "", a ? a : "") << where << " at " << cellName(c, r) << ":" << k;
                    }
        });
    }
}

}  // namespace
}  // namespace ineq
