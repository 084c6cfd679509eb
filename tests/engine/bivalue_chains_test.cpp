#include <gtest/gtest.h>

#include <random>

#include "engine/techniques.h"
#include "model/colour_commands.h"
#include "tests/support/technique_case.h"

namespace ineq {
namespace {

using namespace test;
using enum TechniqueId;

// Start (0,0) {1,2} is linked through (0,2) {2,3} in its column to (3,2) {1,3}, which is assumed to
// hold 1 and sees (3,0); the same board turned so the links run along row 0 and column 2.
const TechniqueCase kChainCases[] = {
    {"chain down column 0 and along row 2 marks 1 in (3,0)", CH,
     {{"12 12345 12345 12345 12345", kAll, "23 12345 12345 13 12345", kAll, kAll}},
     "3,0:1", {{CH, "0,0:2 0,2:23 3,2:3", "0,0:1 3,2:1"}}},
    {"chain along row 0 and down column 2 marks 1 in (0,3)", CH,
     {{"12 12345 23 12345 12345", kAll, kAll, "12345 12345 13 12345 12345", kAll}},
     "0,3:1", {{CH, "0,0:2 2,0:23 2,3:3", "0,0:1 2,3:1"}}},
    {"bivalue cell with no other bivalue cell in its lines", CH,
     {{kAll, kAll, "12345 12345 24 12345 12345", kAll, kAll}},
     "", {}},
    {"two bivalue cells sharing no digit stay separate chains", CH,
     {{"12 12345 12345 12345 12345", kAll, "34 12345 12345 12345 12345", kAll, kAll}},
     "", {}},
    {"the only cell seeing the start and the witness has lost the digit", CH,
     // (3,2) is assumed to hold 1 but (3,0) has no candidate 1 to mark.
     {{"12 12345 12345 2345 12345", kAll, "23 12345 12345 13 12345", kAll, kAll}},
     "", {}},
    {"naked pair 1,2 in row 0 found as chains from both cells", CH,
     // (0,0) and (2,0) {1,2}: each assumed without one digit forces the other to hold it. The chain for
     // d = 2 finds both cells already coloured, so only d turns green and nothing is left cyan.
     {{"12 12345 12 12345 12345", kAll, kAll, kAll, kAll}},
     "1,0:12 3,0:12 4,0:12", {{CH, "", "0,0:12 2,0:12"}}},
    {"naked pair 3,4 in column 2 found only through the start cell's column", CH,
     {{kAll, "12345 12345 34 12345 12345", kAll, "12345 12345 34 12345 12345", kAll}},
     "2,0:34 2,2:34 2,4:34", {{CH, "", "2,1:34 2,3:34"}}},
};

TEST(BivalueChains, MarksAndColoursOnlyForItsOwnPreview) {
    for (const TechniqueCase& t : kChainCases) expectTechniqueCase(t);
}

TEST(BivalueChains, ColoursOnlyEmptyEntriesCyanAndKeepsEarlierMarks) {
    // Every entry marked and coloured "c5" beforehand: no mark is cleared, the chain digit d turns
    // green, and the other chain candidates keep "c5" since only empty entries get cyan.
    Board b = boardOf(kChainCases[0].board);
    markAndColourAll(b, "c5");
    Engine e;
    previewFor(e, CH);
    findBivalueChains(b, e, CandidateMasks(b));
    EXPECT_EQ(unmarkedCount(b), 0);
    EXPECT_EQ(colouredWith(b, "c2"), "0,0:1 3,2:1");
    EXPECT_EQ(colouredWith(b, "c3"), "");
}

TEST(BivalueChains, LinkExaminedLastDecidesTheValueOfACell) {
    // Each board has a chain cell whose two links give it different values; only the link examined
    // last (the mate at the highest index, the row mate before the column mate at the same index)
    // makes it a witness for the mark named in the comment.
    struct Case {
        const char* name;
        const char* rows[5];
        const char* marks;
    };
    const Case cases[] = {
        // From (3,3) without 3, (3,2) holds 3; (3,4) follows (3,3) at index 3 rather than (3,2) at
        // index 2, so it holds 3 as well and marks the 3 of (3,2); the digit 4 likewise.
        {"the mate at the later index wins",
         {kAll, kAll, "12345 12345 12345 34 12345",
          "12345 12345 12345 34 12345", "12345 12345 12345 34 12345"},
         "3,0:34 3,1:34 3,2:34 3,3:34 3,4:34"},
        // From (4,4) without 4, (0,4) holds 4 and (4,0) holds 3; (0,0) is linked to both at index 4 and
        // follows its row mate (4,0): it holds 4, which marks the 4 of (0,4).
        {"the row mate wins at the same index",
         {"34 12345 35 12345 35", kAll, kAll,
          kAll, "45 12345 12345 12345 45"},
         "0,0:3 0,4:4 1,0:35 1,4:45 2,4:45 3,0:35 3,4:45 4,4:5"},
    };
    for (const Case& t : cases) {
        Board b = test::candidatesBoard(t.rows);
        Engine e;
        e.previewMode = 1;
        findBivalueChains(b, e, CandidateMasks(b));
        EXPECT_EQ(marksOf(b), t.marks) << t.name;
    }
}

TEST(BivalueChains, BivalueCellsAreTakenFromCandidatesNotFromMarks) {
    // (3,2) {1,3,5} with 5 already marked is not bivalue, so the chain of the first case breaks.
    Board b = test::candidatesBoard({"12 12345 12345 12345 12345", kAll,
                                     "23 12345 12345 135 12345", kAll,
                                     kAll});
    b.elimMark[3][2][5] = 1;
    Engine e;
    previewFor(e, CH);
    findBivalueChains(b, e, CandidateMasks(b));
    EXPECT_EQ(marksOf(b), "3,2:5");
}

TEST(BivalueChains, ApplyRunTakesBivalueCellsAfterTheSingles) {
    // The naked single 4 in (0,4) takes 4 from (0,0) and (0,2), which only then form the chain of the
    // first case; a preview run enters no single and finds nothing.
    const Board start = test::candidatesBoard({"124 12345 12345 12345 12345", kAll,
                                               "234 12345 12345 13 12345", kAll,
                                               "4 12345 12345 12345 12345"});
    Board b = start;
    Engine e;
    e.useCH = 1;
    previewFor(e, CH);
    solveStep(b, e);
    EXPECT_EQ(marksOf(b), "");

    b = start;
    e.previewMode = 0;
    solveStep(b, e);
    EXPECT_EQ(b.cand[0][4][0], 4);
    EXPECT_EQ(marksOf(b), "3,0:1");
    EXPECT_EQ(test::candidatesOf(b, 3, 0), "2345");
    EXPECT_EQ(colouredWith(b, "c3") + colouredWith(b, "c2"), "");
}

// The chains grown the plain way, sweep after sweep over all cells in order, with the marks and
// colours they give: the reference the step's shortcuts are held to.
void plainChains(Board& b, bool colours) {
    auto digitsOf = [&](int n) {
        unsigned m = 0;
        for (int k = 1; k <= 5; ++k) m |= unsigned(b.cand[n / 5][n % 5][k] == 1) << k;
        return m;
    };
    auto sameLine = [](int n, int o) { return n != o && (n / 5 == o / 5 || n % 5 == o % 5); };
    auto bivalue = [&](int n) { return __builtin_popcount(digitsOf(n)) == 2; };
    for (int s = 0; s < 25; ++s) {
        if (!bivalue(s)) continue;
        for (int d = 1; d <= 5; ++d) {
            if (!(digitsOf(s) >> d & 1u)) continue;
            int value[25]{};
            value[s] = d;
            for (bool added = true; added;) {
                added = false;
                for (int n = 0; n < 25; ++n) {
                    if (value[n] != 0 || !bivalue(n)) continue;
                    const int c = n / 5, r = n % 5;
                    // Mates from the highest index down, the one in the row before the one in the column.
                    for (int i = 4; i >= 0 && value[n] == 0; --i)
                        for (const int mate : {5 * i + r, 5 * c + i}) {
                            if (mate == n || value[mate] == 0) continue;
                            const unsigned held = digitsOf(mate) & ~(1u << value[mate]) & digitsOf(n);
                            if (held) {
                                value[n] = __builtin_ctz(held);
                                added = true;
                                break;
                            }
                        }
                }
            }
            bool marked = false;
            for (int t = 0; t < 25; ++t) {
                if (!sameLine(s, t) || !(digitsOf(t) >> d & 1u)) continue;
                for (int w = 0; w < 25; ++w)
                    if (value[w] != 0 && value[w] != d && (digitsOf(w) >> d & 1u) && sameLine(t, w)) {
                        b.elimMark[t / 5][t % 5][d] = 1;
                        marked = true;
                    }
            }
            if (!colours || !marked) continue;
            for (int n = 0; n < 25; ++n) {
                if (value[n] == 0) continue;
                Int(&cell)[6] = b.cand[n / 5][n % 5];
                for (int k = 1; k <= 5; ++k)
                    if (cell[k] == 1 && (!b.candColour[n / 5][n % 5][k] || !*b.candColour[n / 5][n % 5][k]))
                        b.candColour[n / 5][n % 5][k] = colour::kCyan;
                if (cell[d] == 1) b.candColour[n / 5][n % 5][d] = colour::kGreen;
            }
        }
    }
}

TEST(BivalueChains, SameMarksAndColoursAsThePlainSweeps) {
    // Random candidates, from few cells bivalue to most, so that chains run short or long, branch and
    // meet cells whose links disagree; with colours the whole chain is grown, without them the growth
    // may stop early.
    std::mt19937 random(28);
    int marked = 0;
    for (int round = 0; round < 2000; ++round) {
        Board b;
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r) {
                unsigned m = 0;
                // From one cell in five bivalue to four in five, by round.
                const int wanted = int(random() % 5) <= round % 4 ? 2 : 1 + int(random() % 5);
                while (__builtin_popcount(m) < wanted) m |= 2u << (random() % 5);
                for (int k = 1; k <= 5; ++k) b.cand[c][r][k] = Int(m >> k & 1u);
            }
        for (const bool colours : {false, true}) {
            Board plain = b, fast = b;
            Engine e;
            if (colours) previewFor(e, CH);
            else e.previewMode = 1;
            findBivalueChains(fast, e, CandidateMasks(fast));
            plainChains(plain, colours);
            ASSERT_EQ(marksOf(fast), marksOf(plain)) << "round " << round;
            ASSERT_EQ(colouredWith(fast, "c3") + "|" + colouredWith(fast, "c2"),
                      colouredWith(plain, "c3") + "|" + colouredWith(plain, "c2")) << "round " << round;
            marked += marksOf(plain) != "";
        }
    }
    EXPECT_GT(marked, 500);
}

}  // namespace
}  // namespace ineq
