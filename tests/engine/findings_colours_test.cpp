/*
 * Checks the findings of the colour test, in which one colour of a cluster is assumed true and its
 * consequences are followed. Most tests paint the clusters by hand and pass them to testColours,
 * with masks built from the same board; others let findClusters or whole solveStep runs find them.
 * A Collector attached to the Engine turns each finding into plain texts, so that complete lists
 * can be compared with ==. The last test makes sure that listening leaves the board as a silent
 * run does.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/techniques.h"
#include "model/puzzle_file.h"
#include "tests/support/board_builder.h"
#include "tests/support/colour_switches.h"
#include "tests/support/board_text.h"
#include "tests/support/brute_force.h"
#include "tests/support/technique_case.h"

namespace ineq {
namespace {

using namespace test;

// A finding as texts: its code, its words, its pattern ("c,r:k=colour" in entry order) and its removes.
struct Told {
    // All four parts are texts, so the defaulted comparison is exact and a failure can print both
    // sides in readable form.
    std::string technique, words, pattern, removes;
    bool operator==(const Told&) const = default;
};

// Lets gtest print a finding; the leading line break puts each one of a list on its own lines.
std::ostream& operator<<(std::ostream& out, const Told& t) {
    return out << "\n[" << t.technique << "] " << t.words << "\n  pattern " << t.pattern << "\n  removes " << t.removes;
}

struct Collector : FindingListener {
    std::vector<Told> told;
    // Copies what it needs into strings during the call, so nothing in told refers back to the
    // finding.
    void found(const Finding& f) override {
        // Sorting the pattern into a table by column, row and digit makes the text independent of
        // the order in which the entries were reported. Digit 0 stays unused. Should one candidate
        // be listed twice, the later colour wins.
        const char* colour[5][5][6]{};
        for (int i = 0; i < f.patternCount; ++i) colour[f.pattern[i].col][f.pattern[i].row][f.pattern[i].digit] = f.pattern[i].colour;
        std::string pattern;
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r)
                for (int k = 1; k <= 5; ++k) {
                    if (!colour[c][r][k]) continue;
                    if (!pattern.empty()) pattern += ' ';
                    pattern += std::string{char('0' + c), ',', char('0' + r), ':', char('0' + k), '='};
                    pattern += colour[c][r][k];
                }
        const std::string removes = entriesWhere([&](int c, int r, int k) { return (f.removes[c][r] >> k & 1u) != 0; });
        // Strictly less, so that the words and their terminating zero fit into kMaxWords
        // characters.
        EXPECT_LT(std::strlen(f.words), Finding::kMaxWords);
        told.push_back({f.technique, f.words, pattern, removes});
    }
};

using Switch = ColourSwitches;

// The four values switch mc, nl, ac and fc, in that order.
constexpr Switch kMC{1, 0, 0, 0}, kNL{0, 1, 0, 0}, kMCAC{1, 0, 1, 0}, kMCFC{1, 0, 0, 1}, kAll{1, 1, 1, 1};

// A board of candidates with hand-made clusters, and a "<" right of (0,0) where asked.
struct Puzzle {
    // Both texts name cells by column and row from 0: "1,0=123" leaves b1 the digits 1, 2 and 3,
    // and "2,2:3=+2" puts the 3 of c3 into the plus colour of cluster 2. The count has to match
    // the highest cluster number painted.
    const char* cells;
    const char* colours;
    int count;
    bool sign = false;
};

Board boardOf(const Puzzle& p) {
    Board b = boardWith(p.cells);
    // Makes the sign a1 < b1.
    if (p.sign) b.relation[0][0][kAcross] = kSmaller;
    return b;
}

Clusters clustersOf(const Puzzle& p) {
    Clusters cl;
    // Reports a colour text that cannot be painted. It has to be an EXPECT, because gtest's ASSERT
    // macros return without a value and so cannot be used in a function that returns one.
    EXPECT_TRUE(paintColours(cl.clusterColour, p.colours));
    cl.clusterCount = Int(p.count);
    return cl;
}

std::vector<Told> findingsOf(const Puzzle& p, Switch s) {
    Board b = boardOf(p);
    Engine e = colourEngine(s);
    Collector got;
    e.listener = &got;
    // The clusters are given here, not searched for, so a case tests the spreading and the wording
    // alone. The masks are built last, from the board with its final candidates.
    testColours(b, e, clustersOf(p), CandidateMasks(b));
    return got.told;
}

// The ending of a finding that removes by a trap. Cases join it to a std::string, since two
// character arrays cannot be added.
constexpr const char* kTrap = "; so whatever sees an assumed-true entry and one of the other colour is false either way";

// The trials run -1, +1, -2, +2, ...; each that marks, and each class that leaves, is one finding.
struct Case {
    const char* name;
    Puzzle puzzle;
    Switch switches;
    std::vector<Told> told;
};

// Built on the first call and shared by the tests that use it. In a pattern, c2 is what is assumed
// or forced and c3 what stands against it. In the first case a1 and b2 hold 1 in opposite colours;
// a2 sees a1 down column a and b2 along row 2, and b1 sees both as well, so each of them loses its
// 1 whichever colour is true. Where the assumed colour leaves a cell or a digit without a place,
// the removes are the assumed entries themselves.
const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"a plain trap, in both trials", {"", "0,0:1=+1 1,1:1=-1", 1}, kMC,
         {{"mc", std::string("cluster of 1: b2 against a1; assuming b2 true") + kTrap, "0,0:1=c3 1,1:1=c2", "0,1:1 1,0:1"},
          {"mc", std::string("cluster of 1: a1 against b2; assuming a1 true") + kTrap, "0,0:1=c2 1,1:1=c3", "0,1:1 1,0:1"}}},
        {"long colours are named whole", {"", "0,0:1=+1 1,1:1=+1 2,2:1=+1 3,3:1=+1 4,4:1=+1 1,0:2=-1", 1}, kMC,
         {{"mc", std::string("cluster: b1=2 against a1=1, b2=1, c3=1, d4=1, e5=1; assuming b1=2 true") + kTrap,
           "0,0:1=c3 1,0:2=c2 1,1:1=c3 2,2:1=c3 3,3:1=c3 4,4:1=c3", "0,0:2 1,0:1 1,1:2"},
          {"mc",
           std::string("cluster: a1=1, b2=1, c3=1, d4=1, e5=1 against b1=2; assuming a1=1, b2=1, c3=1, d4=1, e5=1 "
                       "true") + kTrap,
           "0,0:1=c2 1,0:2=c3 1,1:1=c2 2,2:1=c2 3,3:1=c2 4,4:1=c2", "0,0:2 1,0:1 1,1:2"}}},
        {"spread through sight to another cluster", {"", "2,2:3=+2 4,4:5=-1 2,0:3=+1 1,1:5=-2", 2}, kNL,
         {{"nl", std::string("cluster: c1=3 against e5=5; assuming c1=3 true; c3=3 sees c1=3, so its other colour holds: b2=5") + kTrap,
           "1,1:5=c2 2,0:3=c2 2,2:3=c3 4,4:5=c3", "1,4:5 4,1:5"},
          {"nl", std::string("cluster: c3=3 against b2=5; assuming c3=3 true; c1=3 sees c3=3, so its other colour holds: e5=5") + kTrap,
           "1,1:5=c3 2,0:3=c3 2,2:3=c2 4,4:5=c2", "1,4:5 4,1:5"}}},
        {"spread through a sign", {"1,0=123", "0,0:2=+1 1,2:3=-1", 1, true}, kMCAC,
         {{"mc,ac", std::string("cluster: a1=2 against b3=3; assuming a1=2 true; a1=2 < b1 forces b1=3") + kTrap,
           "0,0:2=c2 1,0:3=c2 1,2:3=c3", "1,1:3 1,3:3 1,4:3"}}},
        {"a sign brings another cluster's colour", {"1,0=123", "3,3:4=+1 4,4:4=-1 1,0:3=-1 0,0:2=-2 2,4:5=+2", 2, true}, kMCAC,
         {{"mc,ac", std::string("cluster: b1=3, e5=4 against d4=4; assuming b1=3, e5=4 true") + kTrap,
           "1,0:3=c2 3,3:4=c3 4,4:4=c2", "3,4:4 4,3:4"},
          {"mc,ac", std::string("cluster: d4=4 against b1=3, e5=4; assuming d4=4 true") + kTrap,
           "1,0:3=c3 3,3:4=c2 4,4:4=c3", "3,4:4 4,3:4"},
          {"mc,ac",
           std::string("cluster: a1=2 against c5=5; assuming a1=2 true; a1=2 < b1 forces b1=3 with its colour: e5=4") + kTrap,
           "0,0:2=c2 1,0:3=c2 2,4:5=c3 3,3:4=c3 4,4:4=c2", "2,4:4 4,4:5"}}},
        {"spread by a cell's forcing group", {"2,2=123", "2,0:1=+2 0,2:2=+2 2,2:3=-1 4,4:4=-1 4,2:3=-2", 2}, kMCFC,
         {{"mc,fc", std::string("cluster: e3=3 against c1=1, a3=2; assuming e3=3 true") + kTrap,
           "0,2:2=c3 2,0:1=c3 4,2:3=c2", "0,2:3 4,2:2"},
          {"mc,fc", std::string("cluster: c1=1, a3=2 against e3=3; assuming c1=1, a3=2 true; c3 must be 3") + kTrap,
           "0,2:2=c2 2,0:1=c2 2,2:3=c2 4,2:3=c3 4,4:4=c2", "0,2:3 1,2:3 3,2:3 4,2:2"}}},
        {"spread by a column's forcing group", {"0,3=2345 0,4=2345", "1,0:1=+1 2,1:1=+1 4,2:1=-1", 1}, kMCFC,
         {{"mc,fc", std::string("cluster of 1: e3 against b1, c2; assuming e3 true") + kTrap, "1,0:1=c3 2,1:1=c3 4,2:1=c2",
           "1,2:1 2,2:1 4,0:1 4,1:1"},
          {"mc,fc", std::string("cluster of 1: b1, c2 against e3; assuming b1, c2 true; column a's 1 must be a3") + kTrap,
           "0,2:1=c2 1,0:1=c2 2,1:1=c2 4,2:1=c3", "1,2:1 2,2:1 3,2:1 4,0:1 4,1:1"}}},
        {"a cell's digits all see the assumed colour", {"2,2=123", "2,0:1=+1 0,2:2=+1 2,4:3=+1 4,4:5=+1", 1}, kMCFC,
         {{"mc,fc",
           "cluster: c1=1, a3=2, c5=3, e5=5; assuming c1=1, a3=2, c5=3, e5=5 true; then every digit of c3 (1,2,3) sees an "
           "assumed-true entry, so the assumed colour is false",
           "0,2:2=c2 2,0:1=c2 2,2:1=c3 2,2:2=c3 2,2:3=c3 2,4:3=c2 4,4:5=c2", "0,2:2 2,0:1 2,4:3 4,4:5"}}},
        {"a column's places all see the assumed colour", {"0,3=2345 0,4=2345", "1,0:1=+1 2,1:1=+1 0,2:2=+1 4,4:5=-1", 1}, kMCFC,
         {{"mc,fc",
           "cluster: b1=1, c2=1, a3=2 against e5=5; assuming b1=1, c2=1, a3=2 true; then every place of 1 in column a (a1, a2, "
           "a3) sees an assumed-true entry, so the assumed colour is false",
           "0,0:1=c3 0,1:1=c3 0,2:1=c3 0,2:2=c2 1,0:1=c2 2,1:1=c2", "0,2:2 1,0:1 2,1:1"}}},
        // Assuming a1 and b1 puts 1 twice in row 1: the words name that, and that a1=1 goes with it.
        {"a colour that contradicts itself", {"", "0,0:1=+1 1,0:1=+1 0,1:1=-1", 1}, kMC,
         {{"mc", std::string("cluster of 1: a2 against a1, b1; assuming a2 true") + kTrap, "0,0:1=c3 0,1:1=c2 1,0:1=c3",
           "0,0:1 0,2:1 0,3:1 0,4:1 1,1:1"},
          {"mc",
           "cluster of 1: a1, b1 against a2; assuming a1, b1 true; then 1 would stand twice in row 1 (a1 and b1), which "
           "cannot be: so the assumed colour is false and the other one holds, and whatever sees an entry of the other "
           "colour is false, the assumed a1=1 among them",
           "0,0:1=c2 0,1:1=c3 1,0:1=c2", "0,0:1 0,2:1 0,3:1 0,4:1 1,1:1"}}},
        {"nothing to find", {"", "0,0:1=+1 4,4:5=-1", 1}, kAll, {}},
    };
    return all;
}

TEST(FindingsColours, EachTrapAndEachFalseClassIsOneFinding) {
    // Whole lists are compared, so a missing, extra or reordered finding fails as well as a wrong
    // word.
    for (const Case& t : cases()) EXPECT_EQ(findingsOf(t.puzzle, t.switches), t.told) << t.name;
}

TEST(FindingsColours, ALongSpreadIsToldWhole) {
    // Each link leads from a true entry to one it sees in another cluster, whose opposite colour
    // then holds: a1=1 rules out a2=1, so b3=1 is true, which rules out b4=1, and so on. Links go
    // through a column, a row or, from e4=1 to e4=3, the cell itself.
    const Puzzle chain{"", "0,0:1=+1 0,1:1=+2 1,2:1=-2 1,3:1=+3 2,4:1=-3 3,4:1=+4 4,3:1=-4 4,3:3=+5 3,0:3=-5 3,1:3=+6 1,1:2=-6 2,0:5=-1", 6};
    const std::vector<Told> told = findingsOf(chain, kNL);
    // Stops the test before told[1] is read from too short a list. The minus trial runs first, so
    // the plus trial's finding is the second.
    ASSERT_GE(told.size(), 2u);
    // The +1 trial spreads through five clusters in turn, every step of it told.
    const Told want{"nl",
                    std::string("cluster: a1=1 against c1=5; assuming a1=1 true; a2=1 sees a1=1, so its other colour holds: "
                                "b3=1; b4=1 sees b3=1, so its other colour holds: c5=1; d5=1 sees c5=1, so its other colour "
                                "holds: e4=1; e4=3 sees e4=1, so its other colour holds: d1=3; d2=3 sees d1=3, so its other "
                                "colour holds: b2=2") + kTrap,
                    "0,0:1=c2 0,1:1=c3 1,1:2=c2 1,2:1=c2 1,3:1=c3 2,0:5=c3 2,4:1=c2 3,0:3=c2 3,1:3=c3 3,4:1=c3 4,3:1=c2 "
                    "4,3:3=c3",
                    "0,0:5 2,0:1 2,0:3 2,4:5 3,0:5"};
    EXPECT_EQ(told[1], want);
}

// Through whole runs on real puzzles: every finding of the colour test keeps its ending within the
// words' room, however long its spread, and removes no digit of the solution.
TEST(FindingsColours, FindingsOfRealPuzzlesAreWholeAndTrue) {
    int checked = 0;
    for (int n = 1; n <= 200; ++n) {
        char name[64];
        // Four digits with leading zeros: 7 gives 0007.txt. The source directory put before it
        // makes the path independent of where the test is started.
        std::snprintf(name, sizeof name, "/bench/puzzles/%04d.txt", n);
        Board b;
        readPuzzle(std::string(INEQ_SOURCE_DIR) + name, b);
        Solution solution;
        // A limit of 2 is enough to tell one solution from several. The check below for true
        // digits needs the solution to be unique, and it is taken from the givens before any step
        // runs.
        ASSERT_EQ(countSolutions(b, 2, &solution), 1) << name;
        setUpFromGivens(b);
        Engine e(everyTechnique());
        for (int step = 0; step < 30 && !e.isSolved && !e.contradiction; ++step) {
            // A new collector for each step; it must be attached before solveStep, because the
            // engine still holds the address of the previous one.
            Collector got;
            e.listener = &got;
            solveStep(b, e);
            for (const Told& t : got.told) {
                // A whole run also reports the findings of other techniques, which have their own
                // wording. The code depends on the switches, so it is asked of the engine.
                if (t.technique != colourTestCode(e)) continue;
                ++checked;
                const bool contradicts = t.words.find(", which cannot be: so the assumed colour is false") != std::string::npos;
                // Words cut short would lose their ending, so one of three must be there: the
                // trap, the colour proved false, or the contradiction. The last ends in words too
                // general to prove much, so its middle part must be present too.
                const bool ends = t.words.ends_with(kTrap) || t.words.ends_with(", so the assumed colour is false") ||
                                  (contradicts && t.words.ends_with(" among them"));
                EXPECT_TRUE(ends) << name << t;
                for (int c = 0; c < kSize; ++c)
                    for (int r = 0; r < kSize; ++r) {
                        // Entries are five characters with one-digit numbers, as in "0,2:3", so a
                        // hit in the text is always a whole entry and not parts of two.
                        const std::string entry{char('0' + c), ',', char('0' + r), ':', char('0' + solution.digit[c][r])};
                        EXPECT_EQ(t.removes.find(entry), std::string::npos) << name << t;
                    }
            }
        }
    }
    // Fails if the runs gave hardly any colour findings, in which case the checks above would have
    // passed almost unused.
    EXPECT_GT(checked, 20);
}

TEST(FindingsColours, TheStepFindsTheClustersOfABoard) {
    // Row 1 (digit 1), column c and row 3 (digit 2) and the cell c1 holding 1,2 make one cluster.
    const char* const rows[5] = {"12345 2345 12 2345 2345", "123 12345 1345 12345 12345",
                                 "12345 1345 12345 1345 1345", "12345 12345 1345 12345 12345",
                                 "123 12345 1345 12345 12345"};
    Board b = candidatesBoard(rows);
    Engine e = colourEngine(kMCFC);
    Collector got;
    e.listener = &got;
    // Here the clusters come from the board's own candidates, and the findings arrive through the
    // same listener.
    findClusters(b, e, CandidateMasks(b));
    // In column a, 4 and 5 fit only in a1, a3 and a4. Assuming a1=1 and a3=2 leaves a4 as the only
    // place for 4, and then 5 has none, so that colour is false and its three entries are removed.
    const std::vector<Told> want = {
        {"mc,fc",
         "cluster: a1=1, a3=2, c1=2 against c1=1, c3=2; assuming a1=1, a3=2, c1=2 true; column a's 4 must be a4; then every "
         "place of 5 in column a (a1, a3, a4) sees an assumed-true entry, so the assumed colour is false",
         "0,0:1=c2 0,0:5=c3 0,2:2=c2 0,2:5=c3 0,3:4=c2 0,3:5=c3 2,0:2=c2", "0,0:1 0,2:2 2,0:2"}};
    EXPECT_EQ(got.told, want);
}

// Everything a run leaves on the board, as one text.
std::string boardState(const Board& b) {
    // Joins candidates, marks and the entries of colours c2 and c3, with separators so that an
    // entry moving from one group to another changes the text.
    return entriesWhere([&](int c, int r, int k) { return b.cand[c][r][k] == 1; }) + " | " + entryMarksOf(b) + " | " +
           entriesColouredWith(b, "c2") + " | " + entriesColouredWith(b, "c3");
}

TEST(FindingsColours, AListenerChangesNothingTheRunLeaves) {
    for (const Case& t : cases())
        forEveryRun(colourEngine(t.switches), [&](Engine& e, const Technique*, const std::string& run) {
            // Both boards start equal; quiet is run before this call attaches its collector and
            // told after it. Clusters and masks are built anew for each run, so the second takes
            // over nothing from the first.
            Board quiet = boardOf(t.puzzle), told = quiet;
            testColours(quiet, e, clustersOf(t.puzzle), CandidateMasks(quiet));
            Collector got;
            e.listener = &got;
            testColours(told, e, clustersOf(t.puzzle), CandidateMasks(told));
            EXPECT_EQ(boardState(told), boardState(quiet)) << t.name << " / " << run;
        });
}

}  // namespace
}  // namespace ineq
