#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "engine/engine.h"
#include "tests/support/board_builder.h"
#include "tests/support/colour_switches.h"
#include "tests/support/board_text.h"
#include "tests/support/technique_case.h"

namespace ineq {
namespace {

using namespace test;

// Cells whose candidates differ between two boards, as "c,r=digits" with the candidates of `after`.
std::string changedCells(const Board& before, const Board& after) {
    std::string out;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            const std::string now = test::candidatesOf(after, c, r);
            if (now == test::candidatesOf(before, c, r)) continue;
            if (!out.empty()) out += ' ';
            out += std::string{char('0' + c), ',', char('0' + r), '='} + now;
        }
    return out;
}

// The group tests run inside testColours, on hand-made clusters; only mc is on unless a case says so.
// The cell (2,2) holding 123 is the group that most cases hit.
TEST(Forcing, GroupTests) {
    struct Case {
        const char* name;
        const char* cells;
        bool sign;  // (2,2) smaller than (3,2)
        const char* colours;
        int count;
        Int ac, fc;
        const char* changed;  // cells whose candidates the trials cleared
        const char* marks;
        const char* probe = "";  // more colours, placed for the trap to show what a trial made true
    };
    const Case cases[] = {
        {"every option hit: the whole assumed class leaves the candidates", "2,2=123", false,
         "2,0:1=+1 0,2:2=+1 2,4:3=+1 4,4:5=+1", 1, 0, 1, "0,2=1345 2,0=2345 2,4=1245 4,4=1234",
         ""},
        {"the same in the trial of -1", "2,2=123", false, "2,0:1=-1 0,2:2=-1 2,4:3=-1 4,4:5=-1", 1, 0, 1,
         "0,2=1345 2,0=2345 2,4=1245 4,4=1234", ""},
        {"fc off: nothing leaves", "2,2=123", false, "2,0:1=+1 0,2:2=+1 2,4:3=+1 4,4:5=+1", 1, 0, 0, "",
         ""},
        // (0,0) = 124 gives its 4, and then (0,4) its 1, the assumed colour before (2,2) is tested;
        // they are not of the cluster colour and stay candidates.
        {"the class is taken by cluster colour, not by trial colour", "2,2=123 0,0=124", false,
         "2,0:1=+1 0,2:2=+1 2,4:3=+1 4,4:5=+1", 1, 0, 1, "0,2=1345 2,0=2345 2,4=1245 4,4=1234",
         ""},
        {"one option left takes the assumed colour, the rest of its cluster not", "2,2=123", false,
         "2,0:1=+2 0,2:2=+2 2,2:3=-1 4,4:4=-1", 2, 0, 1, "", ""},
        {"fc off: the option keeps its colour", "2,2=123", false, "2,0:1=+2 0,2:2=+2 2,2:3=-1 4,4:4=-1", 2, 0, 0,
         "", ""},
        {"the forced option takes part in the trap", "2,2=123", false,
         "2,0:1=+2 0,2:2=+2 2,2:3=-1 4,4:4=-1 4,2:3=-2", 2, 0, 1, "",
         "0,2:3 1,2:3 3,2:3 4,2:2"},
        {"without fc the trap sees less", "2,2=123", false, "2,0:1=+2 0,2:2=+2 2,2:3=-1 4,4:4=-1 4,2:3=-2", 2, 0,
         0, "", "0,2:3 4,2:2"},
        // Were (2,2,3) made +2, the probe (4,2,3) would trap the rest of row 2's 3s.
        {"a cell of two options is not tested", "2,2=13", false, "2,0:1=+2 2,2:3=-1 4,4:4=-1", 2, 0, 1, "", "",
         "4,2:3=-2"},
        {"a line of two options, both hit, is not tested", "4,0=1234 4,1=1234 4,2=1234", false,
         "1,3:5=+1 2,4:5=+1", 1, 0, 1, "", ""},
        // The probe (1,1,4) meets a forced (3,2,4) at (1,2,4) and (3,1,4).
        {"a forced option spreads through its sign in the next round", "2,2=123 3,2=124", true,
         "2,0:1=+1 0,2:2=+1", 1, 1, 1, "", "1,2:4 3,1:4", "1,1:4=-1"},
        {"the same without fc", "2,2=123 3,2=124", true, "2,0:1=+1 0,2:2=+1", 1, 1, 0, "", "", "1,1:4=-1"},
    };
    for (const Case& t : cases) {
        const Board start = boardWith(t.cells);
        Board b = start;
        if (t.sign) b.relation[2][2][kAcross] = kSmaller;
        Engine e;
        Clusters cl;
        EXPECT_TRUE(paintColours(cl.clusterColour, (std::string(t.colours) + " " + t.probe).c_str()));
        cl.clusterCount = Int(t.count);
        e.useMC = 1;
        e.useAC = t.ac;
        e.useFC = t.fc;
        testColours(b, e, cl, CandidateMasks(b));
        EXPECT_EQ(changedCells(start, b), t.changed) << t.name;
        EXPECT_EQ(entryMarksOf(b), t.marks) << t.name;
    }
}

TEST(Forcing, RunsOnlyWithFcAndWhenClustersAreBuilt) {
    // Row 0 (digit 1), column 2 and row 2 (digit 2) and the cell {1,2} at (2,0) make one cluster whose
    // +1 class is (0,0,1), (2,0,2) and (0,2,2). Assumed true, it leaves digit 4 of column 0 only
    // (0,3), and then digit 5 of column 0 no place: the +1 class is false.
    const char* const rows[5] = {"12345 2345 12 2345 2345", "123 12345 1345 12345 12345",
                                 "12345 1345 12345 1345 1345", "12345 12345 1345 12345 12345",
                                 "123 12345 1345 12345 12345"};
    struct Case {
        const char* name;
        ColourSwitches switches;
        bool cleared;
    };
    const Case cases[] = {
        {"mc and fc", {1, 0, 0, 1}, true},
        {"nl and fc", {0, 1, 0, 1}, true},
        {"mc, ac and fc", {1, 0, 1, 1}, true},
        {"fc alone", {0, 0, 0, 1}, false},
        {"ac and fc without clusters", {0, 0, 1, 1}, false},
        {"mc without fc", {1, 0, 0, 0}, false},
        {"fc set to 2", {1, 0, 0, 2}, false},
    };
    // Where it runs, the class leaves the candidates in every run, previews and apply runs alike.
    for (const Case& t : cases) {
        const char* removes = t.cleared ? "0,0:1 0,2:2 2,0:2" : "";
        expectEveryRun(t.name, candidatesBoard(rows), colourEngine(t.switches), wholeRun, "", {}, removes, removes);
    }
}

}  // namespace
}  // namespace ineq
