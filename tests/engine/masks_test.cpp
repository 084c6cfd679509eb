#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>

#include "engine/masks.h"

namespace ineq {
namespace {

// Bits 0, S, .., 4S of x as bits 0..4, one at a time.
template <int S>
unsigned gatheredSlowly(std::uint32_t x) {
    unsigned out = 0;
    for (int i = 0; i < 5; ++i) out |= (x >> (S * i) & 1u) << i;
    return out;
}

// The product trick gives every lane pattern, whatever the bits between the lanes hold.
TEST(Masks, GatherFiveTakesExactlyTheLanes) {
    std::mt19937 rng(20261224);
    for (int round = 0; round < 2000; ++round) {
        const std::uint32_t x = rng() >> (round % 3 == 0 ? 2 : 0);
        ASSERT_EQ(gatherFive<5>(x), gatheredSlowly<5>(x)) << std::hex << x;
        ASSERT_EQ(gatherFive<6>(x), gatheredSlowly<6>(x)) << std::hex << x;
    }
    for (std::uint32_t lanes = 0; lanes < 32; ++lanes) {
        std::uint32_t five = 0, six = 0;
        for (int i = 0; i < 5; ++i) {
            five |= (lanes >> i & 1u) << (5 * i);
            six |= (lanes >> i & 1u) << (6 * i);
        }
        // The lanes alone, and with every other bit set.
        EXPECT_EQ(gatherFive<5>(five), lanes);
        EXPECT_EQ(gatherFive<5>(five | ~0x108421u), lanes);
        EXPECT_EQ(gatherFive<6>(six), lanes);
        EXPECT_EQ(gatherFive<6>(six | ~0x1041041u), lanes);
    }
}

// The masks of random boards say what the board's tables say: each cell, each digit's places in
// each line, each cell's range; and writing a mask back gives the board's cell again.
TEST(Masks, MasksAgreeWithTheCandidateTable) {
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        Board b;
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r) {
                b.cand[c][r][0] = Int(rng() % 6);
                for (int k = 1; k <= 5; ++k) {
                    b.cand[c][r][k] = Int(rng() % 3 != 0);
                    b.elimMark[c][r][k] = Int(rng() % 4 == 0);
                }
            }
        const CandidateMasks m(b);
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r) {
                int lo = 5, hi = 1;
                for (int k = 1; k <= 5; ++k) {
                    const bool has = b.cand[c][r][k] == 1;
                    ASSERT_EQ((m.cell[c][r] >> k & 1u) == 1, has);
                    ASSERT_EQ((m.inColumn[c][k] >> r & 1u) == 1, has);
                    ASSERT_EQ((m.inRow[r][k] >> c & 1u) == 1, has);
                    ASSERT_EQ((cellMask(b.elimMark[c][r]) >> k & 1u) == 1, b.elimMark[c][r][k] == 1);
                    if (has) {
                        lo = std::min(lo, k);
                        hi = std::max(hi, k);
                    }
                }
                ASSERT_EQ(m.lo[c][r], lo);
                ASSERT_EQ(m.hi[c][r], hi);
                ASSERT_EQ(bitCount(m.cell[c][r]), cellCandidateCount(b, c, r));
                ASSERT_EQ(m.cell[c][r] & ~kAllDigits, 0u);

                Int back[6] = {b.cand[c][r][0], 1, 0, 1, 0, 1};
                setCandidates(back, m.cell[c][r]);
                for (int k = 0; k <= 5; ++k) ASSERT_EQ(back[k], b.cand[c][r][k]);
                clearCandidates(back, m.cell[c][r] & 0x0Au);  // digits 1 and 3
                for (int k = 1; k <= 5; ++k) ASSERT_EQ(back[k], (k == 1 || k == 3) ? 0 : b.cand[c][r][k]);
                ASSERT_EQ(back[0], b.cand[c][r][0]);
            }
    }
}

}  // namespace
}  // namespace ineq
