#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "tests/support/board_builder.h"
#include "tests/support/colour_switches.h"
#include "tests/support/board_text.h"
#include "tests/support/technique_case.h"

namespace ineq {
namespace {

using namespace test;
using enum TechniqueId;

// Hand-made clusters, as buildClusters would leave them.
Clusters clustersOf(const char* colours, int count) {
    Clusters cl;
    EXPECT_TRUE(paintColours(cl.clusterColour, colours));
    cl.clusterCount = Int(count);
    return cl;
}

constexpr ColourSwitches kMC{1, 0, 0}, kNL{0, 1, 0}, kMCAC{1, 0, 1};

// The colour test over hand-made clusters, in every run a program makes: the same marks in all of
// them, and the pattern of the last finding in the preview of each colour technique switched on.
void expectTrials(const std::string& name, const Board& start, const Clusters& clusters, ColourSwitches s,
                  const char* marks, const char* cyan, const char* green) {
    const StepRun step = [&](Board& b, const Engine& e) { testColours(b, e, clusters, CandidateMasks(b)); };
    expectEveryRun(name, start, colourEngine(s), step, marks, shownBy(colourPreviews(s), cyan, green));
}

TEST(ColourTest, TrapMarksCandidatesThatSeeBothColours) {
    struct Case {
        const char* name;
        const char* cells;
        const char* colours;
        int count;
        const char* marks;
    };
    const Case cases[] = {
        {"seen through a column and a row", "", "0,0:1=+1 1,1:1=-1", 1, "0,1:1 1,0:1"},
        {"seen through a cell and a row", "", "0,0:1=+1 2,0:2=-1", 1, "0,0:2 2,0:1"},
        {"only one colour seen", "", "0,0:1=+1 1,1:1=+1 4,4:5=-1", 1, ""},
        {"a candidate's own colour does not matter", "", "0,0:1=+1 0,2:1=+1 2,0:1=-1", 1,
         "0,0:1 1,0:1 2,2:1 3,0:1 4,0:1"},
        {"a place without the candidate is not marked", "0,1=2345", "0,0:1=+1 1,1:1=-1", 1, "1,0:1"},
        {"trials reach the last number though lower ones are unused", "", "0,0:1=+3 1,1:1=-3", 3, "0,1:1 1,0:1"},
    };
    for (const Case& t : cases) {
        Board b = boardWith(t.cells);
        Engine e = colourEngine(kMC);
        const Clusters cl = clustersOf(t.colours, t.count);
        testColours(b, e, cl, CandidateMasks(b));
        EXPECT_EQ(entryMarksOf(b), t.marks) << t.name;
        EXPECT_EQ(candidateCount(boardWith(t.cells)), candidateCount(b)) << t.name << ": candidates changed";
    }
}

// Pattern colours of the last finding stay; the trials run -1, +1, -2, +2.
TEST(ColourTest, TrialsRunMinusThenPlusClusterByCluster) {
    // Both trials of cluster 1 find the same marks; the +1 trial comes last and its colours stay.
    expectTrials("one cluster", boardWith(""), clustersOf("0,0:1=+1 1,1:1=-1", 1), kMC, "0,1:1 1,0:1", "1,1:1",
                 "0,0:1");
    // Cluster 1 finds a trap in both its trials. The -2 trial forces digit 3 of (1,0) through the
    // sign, which pulls the -1 class into the assumption, and paints cluster 1 once more as -1 true;
    // the +2 trial finds nothing, so the -2 colours stay only if -2 comes after +1.
    Board b = boardWith("1,0=123");
    b.relation[0][0][kAcross] = kSmaller;
    expectTrials("two clusters", b, clustersOf("3,3:4=+1 4,4:4=-1 1,0:3=-1 0,0:2=-2 2,4:5=+2", 2), kMCAC,
                 "2,4:4 3,4:4 4,3:4 4,4:5", "2,4:5 3,3:4", "0,0:2 1,0:3 4,4:4");
}

TEST(ColourTest, OneSidedTrapIsFoundWhicheverSignTheSideHas) {
    // Only assuming (0,0,2) true forces digit 3 of (1,0), which then meets the other colour in column 1.
    for (int side : {+1, -1}) {
        Board b = boardWith("1,0=123");
        b.relation[0][0][kAcross] = kSmaller;
        Clusters cl = clustersOf("", 1);
        cl.clusterColour[0][0][2] = Int(side);
        cl.clusterColour[1][2][3] = Int(-side);
        expectTrials("side " + std::to_string(side), b, cl, kMCAC, "1,1:3 1,3:3 1,4:3", "1,2:3", "0,0:2 1,0:3");
    }
}

// The marks a probe (more hand-made cluster colours) adds to those the colours alone give: the
// trap shows where the probe meets what the trials of the probe's opposite colour spread to.
std::string marksAddedBy(const Board& start, const std::string& colours, const char* probe, int count, ColourSwitches s) {
    auto marks = [&](const std::string& list) {
        Board b = start;
        Engine e = colourEngine(s);
        const Clusters cl = clustersOf(list.c_str(), count);
        testColours(b, e, cl, CandidateMasks(b));
        return entryMarksOf(b);
    };
    std::istringstream without(marks(colours)), with(marks(colours + " " + probe));
    std::set<std::string> before{std::istream_iterator<std::string>(without), {}};
    std::string added;
    for (std::istream_iterator<std::string> it(with), end; it != end; ++it)
        if (!before.count(*it)) added += (added.empty() ? "" : " ") + *it;
    return added;
}

TEST(ColourTest, SeeingAnAssumedEntryMakesTheOtherColourTrue) {
    // +2 is assumed in (2,2,3); cluster 1 holds the seer (+1) and (4,4,5) (-1). The probe (1,1,5) of
    // colour -2 meets (4,4,5) at (1,4,5) and (4,1,5): they are marked only when the assumed +2 reached
    // (4,4,5) through the seer (or, in the +1 trial, the seer reached the probe through (2,2,3)).
    struct Case {
        const char* name;
        const char* seer;
        ColourSwitches switches;
        bool spreads;
    };
    const Case cases[] = {
        {"same digit in the column", "2,0:3", kNL, true},
        {"same digit in the row", "0,2:3", kNL, true},
        {"other digit of the same cell", "2,2:1", kNL, true},
        {"other digit in the column", "2,0:1", kNL, false},
        {"other digit in the row", "0,2:5", kNL, false},
        {"same digit, other column and row", "0,0:3", kNL, false},
        {"nl off", "2,0:3", kMC, false},
    };
    for (const Case& t : cases) {
        const std::string colours = std::string("2,2:3=+2 4,4:5=-1 ") + t.seer + "=+1";
        EXPECT_EQ(marksAddedBy(boardWith(""), colours, "1,1:5=-2", 2, t.switches), t.spreads ? "1,4:5 4,1:5" : "")
            << t.name;
    }
}

TEST(ColourTest, SpreadRepeatsSweepsUntilNothingChanges) {
    // +3 at (4,4,5) makes cluster 1's +1 true late in the first sweep; cluster 2's seer of it, (2,0,3),
    // comes earlier in the sweep order, so its -2 joins only in the second sweep. The probe (3,3,1) of
    // colour -3 traps in the +3 trial, the last, whose pattern then paints the class opposite each
    // assumed entry's cluster colour: (2,0,3) is cyan only when (0,1,1) was assumed. The trap is
    // (0,3,1) and (3,1,1), which see both (0,1,1) and the probe.
    const Clusters cl = clustersOf("4,4:5=+3 4,0:5=-1 2,2:3=+1 2,0:3=+2 0,1:1=-2 3,3:1=-3", 3);
    expectTrials("sweeps", boardWith(""), cl, kNL, "0,3:1 3,1:1", "2,0:3 3,3:1 4,0:5", "0,1:1 2,2:3 4,4:5");
}

TEST(ColourTest, SignCasesForceTheOnlyCandidateOnTheRequiredSide) {
    // The assumed entry is digit 3 of (2,2); one sign next to it, the neighbour holding 124 (one
    // candidate above 3, two below) or 245 (one below, two above). The probes (0,0,4) and (4,4,2), of
    // the opposite colour, see nothing that (2,2,3) sees: a forced digit 4 at (c,r) is trapped with
    // (0,0,4) at (0,r,4) and (c,0,4), a forced 2 with (4,4,2) at (4,r,2) and (c,4,2).
    struct Case {
        const char* name;
        int relCol, relRow, dir;
        Int code;
        int nc, nr;
        bool larger;  // the neighbour must hold more than 3
    };
    const Case cases[] = {
        {"1: across, (2,2) smaller", 2, 2, kAcross, kSmaller, 3, 2, true},
        {"2: across, (2,2) larger", 2, 2, kAcross, kLarger, 3, 2, false},
        {"3: down, (2,2) smaller", 2, 2, kDown, kSmaller, 2, 3, true},
        {"4: down, (2,2) larger", 2, 2, kDown, kLarger, 2, 3, false},
        {"5: left neighbour smaller", 1, 2, kAcross, kSmaller, 1, 2, false},
        {"6: left neighbour larger", 1, 2, kAcross, kLarger, 1, 2, true},
        {"7: neighbour above smaller", 2, 1, kDown, kSmaller, 2, 1, false},
        {"8: neighbour above larger", 2, 1, kDown, kLarger, 2, 1, true},
    };
    for (const Case& t : cases) {
        for (const char* content : {"124", "245"}) {
            const std::string cell = std::to_string(t.nc) + "," + std::to_string(t.nr);
            Board b = boardWith((cell + "=" + content).c_str());
            b.relation[t.relCol][t.relRow][t.dir] = t.code;
            Engine e = colourEngine(kMCAC);
        const Clusters cl = clustersOf("2,2:3=+1 0,0:4=-1 4,4:2=-1", 1);
            testColours(b, e, cl, CandidateMasks(b));
            Board expected = boardWith("");
            if (t.larger == (content[2] == '4')) {
                const int d = t.larger ? 4 : 2, line = t.larger ? 0 : 4;
                expected.elimMark[line][t.nr][d] = expected.elimMark[t.nc][line][d] = 1;
            }
            EXPECT_EQ(entryMarksOf(b), entryMarksOf(expected)) << t.name << " / " << content;
        }
    }
}

TEST(ColourTest, SignForcingDetails) {
    struct Case {
        const char* name;
        const char* cells;
        Sign signs[2];
        int enteredCol, enteredRow;  // -1: no entered digit
        const char* colours;
        const char* probe;  // colours of the opposite class, placed to meet what a trial forces
        int count;
        ColourSwitches switches;
        const char* marks;
    };
    const Case cases[] = {
        // The probe (4,4,2) meets a wrongly forced (3,2,2) at (4,2,2) and (3,4,2).
        {"no candidate on the required side", "3,2=12", {{2, 2, kAcross, kSmaller}}, -1, -1, "2,2:3=+1",
         "0,0:4=-1 4,4:2=-1", 1, kMCAC, ""},
        {"a lone candidate on the required side", "3,2=4", {{2, 2, kAcross, kSmaller}}, -1, -1, "2,2:3=+1",
         "0,0:4=-1", 1, kMCAC, "0,2:4 3,0:4"},
        {"a neighbour with an entered digit", "3,2=4", {{2, 2, kAcross, kSmaller}}, 3, 2, "2,2:3=+1", "0,0:4=-1", 1,
         kMCAC, ""},
        // A code read across the edge would force a 4 in (0,2), (0,3) or (3,2), which the probe meets.
        {"an across code in the last column", "3,2=124 0,2=124 0,3=124", {{4, 2, kAcross, kSmaller}}, -1, -1,
         "4,2:3=+1", "1,0:4=-1", 1, kMCAC, ""},
        {"a down code in the last row", "2,3=124 2,0=124 3,0=124", {{2, 4, kDown, kSmaller}}, -1, -1, "2,4:3=+1",
         "0,1:4=-1", 1, kMCAC, ""},
        // (1,0,3) and (3,3,3) meet the probe; (4,1,2), were it assumed, would add (4,1,3).
        {"a forced entry brings its colour class, not the other one", "1,0=123", {{0, 0, kAcross, kSmaller}}, -1,
         -1, "0,0:2=+5 1,0:3=+4 3,3:3=+4 4,1:2=-4", "4,4:3=-5", 5, kMCAC, "1,4:3 3,4:3 4,0:3 4,3:3"},
        // (4,1,3) shows the 3 forced in (4,2) from the forced (3,2,2).
        {"forcing goes on from a forced entry", "3,2=245 4,2=123",
         {{2, 2, kAcross, kLarger}, {3, 2, kAcross, kSmaller}}, -1, -1, "2,2:3=+1", "1,4:2=-1 0,1:3=-1", 1, kMCAC,
         "0,2:3 1,2:2 2,1:3 3,4:2 4,1:3"},
        // The entry forced here has the opposite colour: it is taken without counting as a change, and
        // being earlier in the sweep it is not forced onward: (4,1,3) stays unmarked. The -1 trial forces
        // (4,2,3) from (3,2,2) and traps it with (2,2,3).
        {"an entry of the opposite colour ends the sweeps", "3,2=245 4,2=123",
         {{2, 2, kAcross, kLarger}, {3, 2, kAcross, kSmaller}}, -1, -1, "2,2:3=+1 3,2:2=-1", "1,4:2=-1 0,1:3=-1", 1,
         kMCAC, "0,2:3 1,2:2 1,2:3 2,1:3 2,2:2 3,4:2"},
        // The probes meet a forced (3,2,4) at (1,2,4) and (3,1,4), and (4,4,1) made true at (0,4,1) and (4,0,1).
        {"nl and ac in one sweep: forced, then seen", "3,2=124", {{2, 2, kAcross, kSmaller}}, -1, -1,
         "2,2:3=+2 3,0:4=+1 4,4:1=-1", "0,0:1=-2 1,1:4=-2", 2, ColourSwitches{0, 1, 1}, "0,4:1 1,2:4 3,1:4 4,0:1"},
        {"ac alone in the trial: forced, not seen", "3,2=124", {{2, 2, kAcross, kSmaller}}, -1, -1,
         "2,2:3=+2 3,0:4=+1 4,4:1=-1", "0,0:1=-2 1,1:4=-2", 2, kMCAC, "1,2:4 3,1:4"},
        {"nl alone: nothing forced, nothing seen", "3,2=124", {{2, 2, kAcross, kSmaller}}, -1, -1,
         "2,2:3=+2 3,0:4=+1 4,4:1=-1", "0,0:1=-2 1,1:4=-2", 2, kNL, ""},
    };
    for (const Case& t : cases) {
        Board b = boardWith(t.cells);
        for (const Sign& s : t.signs)
            if (s.code != 0) b.relation[s.c][s.r][s.dir] = s.code;
        if (t.enteredCol >= 0) b.cand[t.enteredCol][t.enteredRow][0] = 4;
        const std::string colours = std::string(t.colours) + " " + t.probe;
        Engine e = colourEngine(t.switches);
        const Clusters cl = clustersOf(colours.c_str(), t.count);
        testColours(b, e, cl, CandidateMasks(b));
        EXPECT_EQ(entryMarksOf(b), t.marks) << t.name;
    }
}

// The pattern shows in the preview of each colour technique that is switched on, and in no other
// run; the marks are the same in every run.
TEST(ColourTest, PatternColoursOnlyInPreviewForTheKeyOfASwitchedOnTechnique) {
    struct Case {
        const char* name;
        ColourSwitches switches;
        std::vector<TechniqueId> shownBy;
    };
    const Case cases[] = {
        {"mc", {1, 0, 0}, {MC}},
        {"nl", {0, 1, 0}, {NL}},
        {"mc and ac", {1, 0, 1}, {MC, AC}},
        {"nl and ac", {0, 1, 1}, {NL, AC}},
        {"mc and nl", {1, 1, 0}, {MC, NL}},
        {"mc set to 2, nl", {2, 1, 0}, {NL}},
        {"mc, nl and ac", {1, 1, 1}, {MC, NL, AC}},
        {"mc, nl, ac and fc", {1, 1, 1, 1}, {MC, NL, AC}},
    };
    const StepRun step = [](Board& b, const Engine& e) {
        testColours(b, e, clustersOf("0,0:1=+1 1,1:1=-1", 1), CandidateMasks(b));
    };
    for (const Case& t : cases) {
        expectEveryRun(t.name, boardWith(""), colourEngine(t.switches), step, "0,1:1 1,0:1",
                       shownBy(t.shownBy, "1,1:1", "0,0:1"));
    }
    // A preview mode other than 1 is no preview.
    Board b = boardWith("");
    Engine e = colourEngine({1, 1, 1});
    colourFor(e, MC);
    e.previewMode = 2;
    step(b, e);
    EXPECT_EQ(entryMarksOf(b), "0,1:1 1,0:1");
    EXPECT_EQ(entriesColouredWith(b, "c2") + entriesColouredWith(b, "c3"), "");
}

TEST(ColourTest, PatternPaintsTheClustersEachAssumedEntryCameFrom) {
    // Clusters 1 and 2 see each other in column 2 (digit 3) and column 4 (digit 5), so every trial
    // pulls the other cluster in. The +2 trial comes last: (2,2,3) and (4,4,5) are true, their classes
    // by their cluster colours (+2 and -1) green, the opposite classes (-2 and +1) cyan.
    expectTrials("two clusters", boardWith(""), clustersOf("2,0:3=+1 4,4:5=-1 2,2:3=+2 4,0:5=-2", 2), kNL,
                 "2,1:3 2,3:3 2,4:3 4,1:5 4,2:5 4,3:5", "2,0:3 4,0:5", "2,2:3 4,4:5");
}

// A digit-1 chain: row 0 (columns 0, 2), column 2 (rows 0, 3), row 3 (columns 0, 2); its ends in
// column 0 have opposite colours, so the other places of 1 in column 0 are false. In the second
// board the sign (0,0) < (1,0) takes digit 1 from (1,0) (and 5 from (0,0)) before the clusters are
// built, which makes the row 0 link.
TEST(ColourTest, WholeStepColoursInPreviewAndExcludesInApply) {
    const TechniqueCase links{"links on the board", MC,
                              {{"12345 2345 12345 2345 2345", "12345 12345 2345 12345 12345",
                                "12345 12345 2345 12345 12345", "12345 2345 12345 2345 2345",
                                "12345 12345 2345 12345 12345"}},
                              "0,1:1 0,2:1 0,4:1", {{MC, "0,0:1 2,3:1", "0,3:1 2,0:1"}}};
    expectWholeRuns(links);
    TechniqueCase pruned = links;
    pruned.name = "link made by the bound pruning";
    pruned.board.rows[0] = "12345 12345 12345 2345 2345";
    pruned.board.signs = {{0, 0, kAcross, kSmaller}};
    expectWholeRuns(pruned, "0,0:5 0,1:1 0,2:1 0,4:1 1,0:1", "0,0:5 1,0:1");
}

}  // namespace
}  // namespace ineq
