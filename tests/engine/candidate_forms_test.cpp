#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/entry_set.h"
#include "engine/plain_settle.h"
#include "engine/techniques.h"
#include "model/game_id.h"
#include "model/puzzle_file.h"
#include "tests/support/fixture_lines.h"
#include "tests/support/random_puzzle.h"

namespace ineq {
namespace {

// Every field of two sets of masks alike.
::testing::AssertionResult sameMasks(const CandidateMasks& a, const CandidateMasks& b) {
    if (std::memcmp(a.cell, b.cell, sizeof a.cell) != 0) return ::testing::AssertionFailure() << "cells differ";
    if (std::memcmp(a.inColumn, b.inColumn, sizeof a.inColumn) != 0) return ::testing::AssertionFailure() << "columns differ";
    if (std::memcmp(a.inRow, b.inRow, sizeof a.inRow) != 0) return ::testing::AssertionFailure() << "rows differ";
    if (std::memcmp(a.has, b.has, sizeof a.has) != 0) return ::testing::AssertionFailure() << "planes differ";
    if (std::memcmp(a.lo, b.lo, sizeof a.lo) != 0 || std::memcmp(a.hi, b.hi, sizeof a.hi) != 0)
        return ::testing::AssertionFailure() << "ranges differ";
    return ::testing::AssertionSuccess();
}

// The board's candidate table read into each form, and each form turned into the others, say the
// same entry by entry: masks (cells, lines, planes, ranges), digit planes, entry sets, and the
// planes written back to a board.
void expectFormsAgree(const Board& b, const std::string& where) {
    SCOPED_TRACE(where + ":\n" + puzzleText(b));
    const CandidateMasks m(b);
    const EntrySet entries = EntrySet::ofPlanes(m.has);
    ASSERT_EQ(m.has[0], 0u);
    int candidates = 0;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            int lo = 5, hi = 1;
            for (int k = 1; k <= 5; ++k) {
                const bool has = b.cand[c][r][k] == 1;
                candidates += has;
                ASSERT_EQ((m.cell[c][r] >> k & 1u) == 1, has) << c << "," << r << "=" << k;
                ASSERT_EQ((m.inColumn[c][k] >> r & 1u) == 1, has) << c << "," << r << "=" << k;
                ASSERT_EQ((m.inRow[r][k] >> c & 1u) == 1, has) << c << "," << r << "=" << k;
                ASSERT_EQ((m.has[k] >> (5 * c + r) & 1u) == 1, has) << c << "," << r << "=" << k;
                ASSERT_EQ(entries.has(entryIndex(c, r, k)), has) << c << "," << r << "=" << k;
                if (has) {
                    lo = std::min(lo, k);
                    hi = std::max(hi, k);
                }
            }
            ASSERT_EQ(m.lo[c][r], lo);
            ASSERT_EQ(m.hi[c][r], hi);
        }
    // Nothing beyond the board's entries and bits.
    int counted = 0;
    entries.forEach([&](int) { ++counted; });
    ASSERT_EQ(counted, candidates);
    for (int k = 1; k <= 5; ++k) ASSERT_EQ(m.has[k] >> 25, 0u);

    // Masks from the planes, and masks derived again from their cells, are the same masks.
    CandidateMasks fromPlanes = m, derived = m;
    std::memset(static_cast<void*>(&fromPlanes), 0xA5, sizeof fromPlanes);  // every field to be set
    fromPlanes.setFromPlanes(m.has);
    EXPECT_TRUE(sameMasks(fromPlanes, m));
    std::memset(derived.inColumn, 0xA5, sizeof derived.inColumn);
    std::memset(derived.inRow, 0xA5, sizeof derived.inRow);
    std::memset(derived.has, 0xA5, sizeof derived.has);
    std::memset(derived.lo, 0xA5, sizeof derived.lo);
    std::memset(derived.hi, 0xA5, sizeof derived.hi);
    derived.derive();
    EXPECT_TRUE(sameMasks(derived, m));
    unsigned cells[5][5];
    cellsFromPlanes(m.has, cells);
    EXPECT_EQ(std::memcmp(cells, m.cell, sizeof cells), 0);

    // The settle's planes of the masks are the masks' own, and written back they give the board's
    // candidates, each single cell entered with its digit.
    const DigitPlanes planes = DigitPlanes::of(m);
    EXPECT_EQ(std::memcmp(planes.has, m.has, sizeof m.has), 0);
    Board written = b;
    planes.writeCandidates(written);
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            for (int k = 1; k <= 5; ++k) ASSERT_EQ(written.cand[c][r][k], Int(b.cand[c][r][k] == 1));
            const unsigned cell = m.cell[c][r];
            const Int single = cell != 0 && (cell & (cell - 1)) == 0 ? Int(lowestBit(cell)) : Int(0);
            ASSERT_EQ(written.cand[c][r][0], single);
        }
}

// Boards as the engine leaves them: set up from the givens of the peer's puzzles and of random
// ones, settled on planes, then apply runs of every technique one after another. At each stage all
// forms agree, and the masks the settle leaves are those read from the board it writes.
TEST(CandidateForms, AgreeOnEveryBoardTheEngineReaches) {
    std::vector<Board> puzzles;
    for (const char* fixture : {"peer_ids.txt", "beyond_eleven_ids.txt"})
        for (const std::string& id : test::fixtureLines(fixture)) {
            Board b;
            parseGameId(id, b);
            puzzles.push_back(b);
        }
    ASSERT_GE(puzzles.size(), 60u);
    std::mt19937 rng(2028);
    for (int n = 0; n < 400; ++n)
        puzzles.push_back(n % 2 ? test::freeBoard(rng)
                                : test::puzzleFor(test::randomLatinSquare(rng), rng, 0.1 + 0.05 * (n % 5), 0.5));
    int stages = 0;
    for (std::size_t n = 0; n < puzzles.size(); ++n) {
        Board b = puzzles[n];
        setUpFromGivens(b);
        expectFormsAgree(b, "puzzle " + std::to_string(n) + " set up");
        if (HasFatalFailure()) return;
        Board settled = b;
        CandidateMasks m(settled);
        settlePlain(settled, m, SignPlanes(settled));
        expectFormsAgree(settled, "puzzle " + std::to_string(n) + " settled");
        if (HasFatalFailure()) return;
        if (!hasContradiction(m)) {
            EXPECT_TRUE(sameMasks(m, CandidateMasks(settled))) << "puzzle " << n;
        }
        Switches all = everyTechnique();
        all.useTR = n % 8 == 0 ? 1 : 0;  // the trials on some, for their cost
        Engine e(all);
        for (int run = 0; run < 8; ++run) {
            const Board before = b;
            solveStep(b, e);
            expectFormsAgree(b, "puzzle " + std::to_string(n) + " after run " + std::to_string(run));
            if (HasFatalFailure()) return;
            ++stages;
            if (e.contradiction != 0 || e.isSolved != 0 || std::memcmp(before.cand, b.cand, sizeof b.cand) == 0) break;
        }
    }
    EXPECT_GT(stages, 1000);
}

}  // namespace
}  // namespace ineq
