// The construction steps of the generator: which cells a digit step may fill and with what, where a
// sign step may put a sign, and how an attempt starts again.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "check/check_puzzle.h"
#include "engine/techniques.h"
#include "generate/generate.h"
#include "tests/generate/scripted_random.h"
#include "tests/support/brute_force.h"

namespace ineq::test {
namespace {

struct Place {
    int c, r, dir;
};

// Every inner sign place: across from columns 0..3, down from rows 0..3.
std::vector<Place> innerPlaces() {
    std::vector<Place> all;
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r) {
            if (c < 4) all.push_back({c, r, kAcross});
            if (r < 4) all.push_back({c, r, kDown});
        }
    return all;
}

// The draws of one sign step that lands at once: column, row, direction, code.
void signDraws(ScriptedRandom& random, int c, int r, int dirDrawn, int code) {
    random.then(c, 5).then(r, 5).then(dirDrawn, 2).then(code - 1, 2);
}

Board freshBoard() {
    Board b;
    Engine e;
    startAttempt(b, e);
    return b;
}

TEST(StartAttempt, ClearsTheBoardAndSetsTheConstructionSwitches) {
    Board b;
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r) {
            b.givens[c][r] = 3;
            b.relation[c][r][0] = b.relation[c][r][1] = 2;  // the places without a neighbour too
            b.cand[c][r][0] = 4;
            for (int k = 1; k <= 5; ++k) b.cand[c][r][k] = 0;
        }
    Engine e;
    e.useFC = 1;
    startAttempt(b, e);
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r) {
            EXPECT_EQ(b.givens[c][r], 0);
            EXPECT_EQ(b.relation[c][r][0], 0);
            EXPECT_EQ(b.relation[c][r][1], 0);
            EXPECT_EQ(b.cand[c][r][0], 0);
            for (int k = 1; k <= 5; ++k) EXPECT_EQ(b.cand[c][r][k], 1);
        }
    // The construction uses the solver's techniques, which leave out the forcing extension.
    for (const Technique& t : kTechniques) EXPECT_EQ(e.*t.flag, t.solverRow != 0 ? 1 : 0) << t.code;
    EXPECT_EQ(e.useFC, 0);
}

TEST(DigitStep, OnAFreshBoardTheDrawsPickCellAndDigit) {
    struct Case {
        int c, r;
        double digitDraw;
        int digit;
    };
    const Case cases[] = {
        {0, 0, 0.0, 1}, {4, 4, pick(1, 5), 2}, {2, 1, pick(2, 5), 3}, {1, 3, pick(3, 5), 4},
        {3, 0, std::nextafter(1.0, 0.0), 5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("cell " + std::to_string(k.c) + "," + std::to_string(k.r));
        Board b = freshBoard();
        ScriptedRandom random;
        random.then(k.c, 5).then(k.r, 5).value(k.digitDraw);
        digitStep(random, b);
        EXPECT_EQ(random.left(), 0u);
        for (int c = 0; c < 5; ++c)
            for (int r = 0; r < 5; ++r) EXPECT_EQ(b.givens[c][r], c == k.c && r == k.r ? k.digit : 0);
    }
}

TEST(DigitStep, OnlyTheRemainingCandidatesInAscendingOrder) {
    struct Case {
        const char* candidates;
        int index;  // drawn below the number of candidates
        int digit;
    };
    const Case cases[] = {
        {"245", 0, 2}, {"245", 1, 4}, {"245", 2, 5}, {"15", 0, 1}, {"15", 1, 5}, {"1234", 3, 4}, {"2345", 2, 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.candidates) + " index " + std::to_string(k.index));
        Board b = freshBoard();
        for (int d = 1; d <= 5; ++d) b.cand[2][3][d] = 0;
        for (const char* p = k.candidates; *p; ++p) b.cand[2][3][*p - '0'] = 1;
        const int n = int(std::string(k.candidates).size());
        ScriptedRandom random;
        random.then(2, 5).then(3, 5).then(k.index, n);
        digitStep(random, b);
        EXPECT_EQ(random.left(), 0u);
        EXPECT_EQ(b.givens[2][3], k.digit);
    }
}

TEST(DigitStep, DrawsAgainUntilTheCellHasNoPlacedDigit) {
    // Row 0 given as 1 2 3 4: the check places the 5 in (4, 0), a deduced digit that is no given.
    Board b;
    Engine e;
    startAttempt(b, e);
    for (int c = 0; c < 4; ++c) b.givens[c][0] = Int(c + 1);
    checkPuzzle(b, e);
    ASSERT_EQ(b.cand[4][0][0], 5);
    ASSERT_EQ(b.givens[4][0], 0);
    ASSERT_EQ(b.cand[1][2][2], 0);  // the 2 of column 1 is taken by the given above

    ScriptedRandom random;
    random.then(4, 5).then(0, 5);  // (4, 0): deduced, draw again
    random.then(1, 5).then(0, 5);  // (1, 0): given, draw again
    random.then(1, 5).then(2, 5);  // (1, 2): open, candidates 1 3 4 5
    random.then(1, 4);             // the second of them
    digitStep(random, b);
    EXPECT_EQ(random.left(), 0u);
    EXPECT_EQ(b.givens[4][0], 0);
    EXPECT_EQ(b.givens[1][0], 2);
    EXPECT_EQ(b.givens[1][2], 3);
}

TEST(DigitStep, EveryCellAndDigitAboutEquallyOftenOnAFreshBoard) {
    SeededRandom random(20240601);
    int digits[6]{}, cells[5][5]{};
    const int steps = 5000;
    for (int i = 0; i < steps; ++i) {
        Board b = freshBoard();
        digitStep(random, b);
        int placed = 0;
        for (int c = 0; c < 5; ++c)
            for (int r = 0; r < 5; ++r)
                if (b.givens[c][r] != 0) {
                    ++placed;
                    ++cells[c][r];
                    ASSERT_GE(b.givens[c][r], 1);
                    ASSERT_LE(b.givens[c][r], 5);
                    ++digits[b.givens[c][r]];
                }
        ASSERT_EQ(placed, 1);
    }
    // Expected 1000 per digit (sd 28) and 200 per cell (sd 14).
    for (int d = 1; d <= 5; ++d) {
        EXPECT_GT(digits[d], 850) << "digit " << d;
        EXPECT_LT(digits[d], 1150) << "digit " << d;
    }
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r) {
            EXPECT_GT(cells[c][r], 130) << c << "," << r;
            EXPECT_LT(cells[c][r], 270) << c << "," << r;
        }
}

TEST(SignStep, TheDrawsDecidePlaceAndCode) {
    struct Case {
        const char* name;
        std::vector<Place> taken;                     // signs already on the board (code 2)
        std::function<void(ScriptedRandom&)> draws;  // every draw of the step
        Place place;
        int code;
    };
    const std::vector<Case> cases = {
        {"plain across", {}, [](ScriptedRandom& s) { signDraws(s, 2, 3, 0, 1); }, {2, 3, kAcross}, 1},
        {"plain down", {}, [](ScriptedRandom& s) { signDraws(s, 0, 1, 1, 2); }, {0, 1, kDown}, 2},
        {"bottom-right cell drawn again",
         {},
         [](ScriptedRandom& s) {
             s.then(4, 5).then(4, 5).then(4, 5).then(4, 5);
             signDraws(s, 1, 2, 1, 2);
         },
         {1, 2, kDown},
         2},
        {"last column turns across into down", {}, [](ScriptedRandom& s) { signDraws(s, 4, 1, 0, 1); }, {4, 1, kDown}, 1},
        {"last column, last inner row", {}, [](ScriptedRandom& s) { signDraws(s, 4, 3, 0, 2); }, {4, 3, kDown}, 2},
        {"last row turns down into across", {}, [](ScriptedRandom& s) { signDraws(s, 1, 4, 1, 1); }, {1, 4, kAcross}, 1},
        {"last row, last inner column", {}, [](ScriptedRandom& s) { signDraws(s, 3, 4, 1, 2); }, {3, 4, kAcross}, 2},
        {"taken place: new column, row and direction",
         {{1, 1, kAcross}},
         [](ScriptedRandom& s) {
             s.then(1, 5).then(1, 5).then(0, 2);
             signDraws(s, 1, 1, 1, 1);
         },
         {1, 1, kDown},
         1},
        {"taken after the last-column rule",
         {{4, 2, kDown}},
         [](ScriptedRandom& s) {
             s.then(4, 5).then(2, 5).then(0, 2);
             signDraws(s, 3, 2, 0, 1);
         },
         {3, 2, kAcross},
         1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Board b = freshBoard();
        for (const Place& p : k.taken) b.relation[p.c][p.r][p.dir] = 2;
        ScriptedRandom random;
        k.draws(random);
        EXPECT_TRUE(signStep(random, b));
        EXPECT_EQ(random.left(), 0u);
        for (int c = 0; c < 5; ++c)
            for (int r = 0; r < 5; ++r)
                for (int dir = 0; dir < 2; ++dir) {
                    bool taken = false;
                    for (const Place& p : k.taken) taken = taken || (p.c == c && p.r == r && p.dir == dir);
                    const bool placed = k.place.c == c && k.place.r == r && k.place.dir == dir;
                    EXPECT_EQ(b.relation[c][r][dir], placed ? k.code : taken ? 2 : 0) << c << "," << r << "," << dir;
                }
    }
}

TEST(SignStep, FillsExactlyTheFortyInnerPlacesThenReportsFull) {
    // Seeded draws with a bound, so a step that searched a full board for ever fails instead.
    ScriptedRandom random(77, 1000000);
    Board b = freshBoard();
    int codes[3]{};
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(signStep(random, b)) << "step " << i;
    for (const Place& p : innerPlaces()) {
        const Int code = b.relation[p.c][p.r][p.dir];
        ASSERT_TRUE(code == 1 || code == 2) << p.c << "," << p.r << "," << p.dir;
        ++codes[code];
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(b.relation[4][i][kAcross], 0) << "across from the last column, row " << i;
        EXPECT_EQ(b.relation[i][4][kDown], 0) << "down from the last row, column " << i;
    }
    EXPECT_GT(codes[1], 0);
    EXPECT_GT(codes[2], 0);

    const Board full = b;
    try {
        EXPECT_FALSE(signStep(random, b));
    } catch (const TooManyDraws&) {
        FAIL() << "the sign step on a full board never returned";
    }
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r)
            for (int dir = 0; dir < 2; ++dir) EXPECT_EQ(b.relation[c][r][dir], full.relation[c][r][dir]);
}

TEST(SignStep, FindsTheOneFreePlaceLeft) {
    for (const Place& free : {Place{0, 0, kAcross}, Place{4, 3, kDown}, Place{3, 4, kAcross}, Place{2, 2, kDown}}) {
        SCOPED_TRACE(std::to_string(free.c) + "," + std::to_string(free.r) + "," + std::to_string(free.dir));
        Board b = freshBoard();
        for (const Place& p : innerPlaces()) b.relation[p.c][p.r][p.dir] = 1;
        b.relation[free.c][free.r][free.dir] = 0;
        ScriptedRandom random(5, 1000000);
        ASSERT_TRUE(signStep(random, b));
        EXPECT_NE(b.relation[free.c][free.r][free.dir], 0);
        try {
            EXPECT_FALSE(signStep(random, b));
        } catch (const TooManyDraws&) {
            FAIL() << "the sign step on a full board never returned";
        }
    }
}

// Keeps a copy of the board each time an attempt starts, and how much of the script was left then.
struct AttemptLog final : GeneratorObserver {
    AttemptLog(const Board& b, const ScriptedRandom& r) : board(b), random(r) {}
    void attemptStarted() override {
        before.push_back(board);
        scriptLeft.push_back(random.left());
    }
    const Board& board;
    const ScriptedRandom& random;
    std::vector<Board> before;
    std::vector<std::size_t> scriptLeft;
};

// The state of the board's clues, for comparing attempts.
std::string clueText(const Board& b) {
    std::string s;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) s += char('0' + b.givens[c][r]);
    for (int dir = 0; dir < 2; ++dir) {
        s += ' ';
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c) s += char('0' + b.relation[c][r][dir]);
    }
    return s;
}

TEST(Construction, FiveDigitStepsThenSignsAndAContradictionStartsAgain) {
    Board b;
    ScriptedRandom random(11, 1000000);
    random.then(4, 5);                                   // digitStepLimit 4: five digit steps
    random.then(0, 5).then(0, 5).then(0, 5);             // (0, 0) = 1
    random.then(1, 5).then(0, 5).then(0, 4);             // (1, 0) = 2 of 2 3 4 5
    random.then(2, 5).then(0, 5).then(2, 3);             // (2, 0) = 5 of 3 4 5
    random.then(3, 5).then(0, 5).then(1, 2);             // (3, 0) = 4 of 3 4; the check puts 3 in (4, 0)
    random.then(4, 5).then(0, 5).then(0, 5).then(0, 5);  // (4, 0) and (0, 0) hold digits: drawn again
    random.then(0, 5).then(1, 5).then(2, 4);             // (0, 1) = 4 of 2 3 4 5
    signDraws(random, 0, 0, 0, 2);                       // 1 > 2 between (0, 0) and (1, 0)
    AttemptLog log(b, random);
    Engine rating;
    GeneratorStats stats;
    try {
        stats = generatePuzzle(random, b, rating, &log);
    } catch (const TooManyDraws& e) {
        FAIL() << e.what();
    }
    ASSERT_GE(log.before.size(), 2u);
    EXPECT_EQ(stats.attempts, int(log.before.size()));
    // When the second attempt starts the board still shows the end of the first one.
    EXPECT_EQ(log.scriptLeft[1], 0u);
    EXPECT_EQ(clueText(log.before[1]),
              "1254040000000000000000000 2000000000000000000000000 0000000000000000000000000");
    // The attempt that follows, on the fallback draws, still ends in a valid solved puzzle.
    Engine all;
    std::string unknown;
    parseTechniqueList("all", all, unknown);
    checkPuzzle(b, all);
    EXPECT_EQ(checkStatus(all), CheckStatus::Solved);
    EXPECT_EQ(countSolutions(b), 1);
}

TEST(Construction, AllFortyPlacesFullOnAnOpenBoardStartsAgain) {
    // Neighbours of (2c + 3r) % 5 + 1 always differ by 2 modulo 5, so 1 and 2 never touch and swapping
    // them keeps every sign: all 40 signs plus one given 5 leave at least two solutions, and a sound
    // engine can neither solve nor reject any part of it.
    auto latin = [](int c, int r) { return (2 * c + 3 * r) % 5 + 1; };
    const int givenC = 2, givenR = 0;  // holds 5
    ASSERT_EQ(latin(givenC, givenR), 5);
    Board target;
    target.givens[givenC][givenR] = 5;
    for (const Place& p : innerPlaces()) {
        const int other = p.dir == kAcross ? latin(p.c + 1, p.r) : latin(p.c, p.r + 1);
        target.relation[p.c][p.r][p.dir] = latin(p.c, p.r) < other ? kSmaller : kLarger;
    }
    ASSERT_GE(countSolutions(target), 2);

    Board b;
    ScriptedRandom random(3, 1000000);
    random.then(0, 5);                                   // digitStepLimit 0: one digit step
    random.then(givenC, 5).then(givenR, 5).then(4, 5);  // the 5
    for (const Place& p : innerPlaces())
        signDraws(random, p.c, p.r, p.c == 4 ? 0 : p.r == 4 ? 1 : p.dir, target.relation[p.c][p.r][p.dir]);
    AttemptLog log(b, random);
    Engine rating;
    GeneratorStats stats;
    try {
        withinSeconds(60, "generatePuzzle from a board with every sign place full",
                      [&] { stats = generatePuzzle(random, b, rating, &log); });
    } catch (const TooManyDraws& e) {
        FAIL() << "the full board did not start a new attempt: " << e.what();
    }
    ASSERT_GE(log.before.size(), 2u);
    EXPECT_EQ(stats.attempts, int(log.before.size()));
    EXPECT_EQ(log.scriptLeft[1], 0u);
    EXPECT_EQ(clueText(log.before[1]), clueText(target));
    Engine all;
    std::string unknown;
    parseTechniqueList("all", all, unknown);
    checkPuzzle(b, all);
    EXPECT_EQ(checkStatus(all), CheckStatus::Solved);
}

}  // namespace
}  // namespace ineq::test
