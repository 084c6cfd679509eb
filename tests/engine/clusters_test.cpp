#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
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

// Every linkPair call below joins end1 (0,1,2) and end2 (3,0,5); the other entries are the rest of
// their clusters or an unrelated one, so each row shows what the link leaves everywhere.
TEST(Clusters, LinkPairCases) {
    struct Case {
        const char* name;
        const char* before;
        int countBefore;
        const char* after;
        int countAfter;
    };
    const Case cases[] = {
        {"both ends new: the next number, end1 positive", "4,4:5=+1 4,3:5=-1", 1,
         "0,1:2=+2 3,0:5=-2 4,4:5=+1 4,3:5=-1", 2},
        {"end2 joins end1's cluster with the opposite colour", "0,1:2=-1 2,0:1=+1", 1,
         "0,1:2=-1 3,0:5=+1 2,0:1=+1", 1},
        {"end1 joins a positive end2 with the opposite colour", "3,0:5=+1 2,0:1=-1", 1,
         "0,1:2=-1 3,0:5=+1 2,0:1=-1", 1},
        {"end1 joins a negative end2 with the opposite colour", "3,0:5=-1 2,0:1=+1", 1,
         "0,1:2=+1 3,0:5=-1 2,0:1=+1", 1},
        {"already linked consistently: nothing changes", "0,1:2=+1 3,0:5=-1 2,0:1=-1 4,2:3=+1", 1,
         "0,1:2=+1 3,0:5=-1 2,0:1=-1 4,2:3=+1", 1},
        {"end2's cluster merged in, end2 positive",
         "0,1:2=+1 2,0:1=-1 3,0:5=+2 4,2:3=+2 1,3:4=-2 4,4:5=+3 4,3:5=-3", 3,
         "0,1:2=+1 2,0:1=-1 3,0:5=-1 4,2:3=-1 1,3:4=+1 4,4:5=+3 4,3:5=-3", 3},
        {"end2's cluster merged in, end2 negative",
         "0,1:2=+1 2,0:1=-1 3,0:5=-2 4,2:3=-2 1,3:4=+2 4,4:5=+3 4,3:5=-3", 3,
         "0,1:2=+1 2,0:1=-1 3,0:5=-1 4,2:3=-1 1,3:4=+1 4,4:5=+3 4,3:5=-3", 3},
        {"end2's cluster merged into a negative end1", "0,1:2=-1 2,0:1=+1 3,0:5=+2 4,2:3=+2 1,3:4=-2", 2,
         "0,1:2=-1 2,0:1=+1 3,0:5=+1 4,2:3=+1 1,3:4=-1", 2},
        {"a lower number merged into a higher one", "0,1:2=+2 3,0:5=+1 2,0:1=-1", 2,
         "0,1:2=+2 3,0:5=-2 2,0:1=+2", 2},
        {"both ends +1: the whole cluster swaps its colours",
         "0,1:2=+1 3,0:5=+1 2,0:1=-1 4,2:3=+1 4,4:5=+2 4,3:5=-2", 2,
         "0,1:2=-1 3,0:5=+1 2,0:1=+1 4,2:3=-1 4,4:5=+2 4,3:5=-2", 2},
        {"both ends -1: the whole cluster swaps its colours", "0,1:2=-1 3,0:5=-1 2,0:1=+1", 1,
         "0,1:2=+1 3,0:5=-1 2,0:1=-1", 1},
    };
    for (const Case& t : cases) {
        Clusters cl;
        EXPECT_TRUE(paintColours(cl.clusterColour, t.before));
        cl.clusterCount = Int(t.countBefore);
        linkPair(cl, 0, 1, 2, 3, 0, 5);
        EXPECT_EQ(colourTableOf(cl.clusterColour), normalisedColours(t.after)) << t.name;
        EXPECT_EQ(cl.clusterCount, t.countAfter) << t.name;
    }
}

TEST(Clusters, OneColumnLinkMakesOneCluster) {
    // Digit 1 has two places only in column 0 (rows 1 and 3); every other line has more or fewer.
    const char* const rows[5] = {"2345 12345 12345 12345 12345", "12345 12345 12345 12345 12345",
                                 "2345 12345 12345 12345 12345", "12345 12345 12345 12345 12345",
                                 "2345 12345 12345 12345 12345"};
    Board b = test::candidatesBoard(rows);
    Clusters cl;
    EXPECT_TRUE(paintColours(cl.clusterColour, "2,2:2=+7 4,4:5=-3"));  // left from an earlier run
    cl.clusterCount = 9;
    buildClusters(cl, CandidateMasks(b));
    EXPECT_EQ(colourTableOf(cl.clusterColour), "0,1:1=+1 0,3:1=-1");
    EXPECT_EQ(cl.clusterCount, 1);
}

TEST(Clusters, LinksAreMadeDigitByDigitColumnsRowsThenCellsRowByRow) {
    // Separate links, so each gets its own number in the order it is made:
    // digit 1: column 2 (rows 2, 4), then row 0 (columns 0, 4); digit 2: the cells {2,3} at (4,1) and then
    // (1,2), row 1 before row 2 although column 1 comes before column 4; digit 3: column 3 (rows 0, 4).
    const char* const rows[5] = {"12345 2345 2345 2345 12345", "12345 12345 2345 1245 23",
                                 "12345 23 12345 1245 12345", "12345 12345 2345 1245 12345",
                                 "12345 12345 12345 12345 12345"};
    Board b = test::candidatesBoard(rows);
    Clusters cl;
    buildClusters(cl, CandidateMasks(b));
    EXPECT_EQ(colourTableOf(cl.clusterColour),
              normalisedColours("2,2:1=+1 2,4:1=-1 0,0:1=+2 4,0:1=-2 4,1:2=+3 4,1:3=-3 1,2:2=+4 1,2:3=-4 "
                         "3,0:3=+5 3,4:3=-5"));
    EXPECT_EQ(cl.clusterCount, 5);
}

// Digit 1: column links in columns 0 and 2 make clusters 1 and 2, which row 0 then joins; digit 2
// then forms cluster 3 (column 2, rows 0 and 3). Column 0 holds digit 2 five times, so the cells of
// column 0 between the two opposite ends of cluster 3 lose it.
const char* const kMergeRows[5] = {"12345 345 12345 345 345", "2345 12345 345 12345 12345",
                                   "2345 12345 345 12345 12345", "12345 1345 2345 1345 1345",
                                   "2345 12345 1345 12345 12345"};

TEST(Clusters, MergedNumberStaysCountedAndLaterClustersAreTried) {
    Board b = test::candidatesBoard(kMergeRows);
    Clusters cl;
    buildClusters(cl, CandidateMasks(b));
    EXPECT_EQ(colourTableOf(cl.clusterColour),
              normalisedColours("0,0:1=+1 0,3:1=-1 2,0:1=-1 2,4:1=+1 2,0:2=+3 2,3:2=-3 0,0:2=-3 0,3:2=+3"));
    EXPECT_EQ(cl.clusterCount, 3);

    Board preview = test::candidatesBoard(kMergeRows);
    Engine run;
    run.useMC = 1;
    run.previewMode = 1;
    solveStep(preview, run);
    EXPECT_EQ(entryMarksOf(preview), "0,1:2 0,2:2 0,4:2");
}

// A digit-1 chain: row 0 (columns 0, 2), column 2 (rows 0, 3), row 3 (columns 0, 2). The ends in
// column 0 carry opposite colours, so the other places of digit 1 in column 0 are false.
const char* const kTrapRows[5] = {"12345 2345 12345 2345 2345", "12345 12345 2345 12345 12345",
                                  "12345 12345 2345 12345 12345", "12345 2345 12345 2345 2345",
                                  "12345 12345 2345 12345 12345"};

TEST(Clusters, StepRunsOnlyWhenMcOrNlIsOn) {
    struct Case {
        const char* name;
        ColourSwitches switches;
        bool runs;
    };
    const Case cases[] = {
        {"all off", {0, 0, 0, 0}, false},
        {"ac alone", {0, 0, 1, 0}, false},
        {"fc alone", {0, 0, 0, 1}, false},
        {"ac and fc", {0, 0, 1, 1}, false},
        {"mc set to 2 is off", {2, 0, 0, 0}, false},
        {"mc", {1, 0, 0, 0}, true},
        {"nl", {0, 1, 0, 0}, true},
        {"mc with ac", {1, 0, 1, 0}, true},
    };
    // Where the step runs, the colour test over the one cluster marks the other places of 1 in
    // column 0, and each colour technique switched on shows the chain in its preview.
    for (const Case& t : cases) {
        const std::vector<Shown> shown =
            t.runs ? shownBy(colourPreviews(t.switches), "0,0:1 2,3:1", "0,3:1 2,0:1") : std::vector<Shown>{};
        expectEveryRun(t.name, candidatesBoard(kTrapRows), colourEngine(t.switches), wholeRun,
                       t.runs ? "0,1:1 0,2:1 0,4:1" : "", shown, "", nullptr);
    }
}

}  // namespace
}  // namespace ineq
