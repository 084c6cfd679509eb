// The singles and the sign pruning to their end: the cheap part of every check, the solution
// counter's narrowing and the follow-up of a trial's assumption, on the candidates held as one
// 25-cell bit mask per digit, so that each round looks at all cells at once.
#pragma once

#include <cstdint>

#include "engine/masks.h"
#include "model/board.h"

namespace ineq {

// Cell (c, r) is bit 5c + r of a plane.
constexpr std::uint32_t kAllCells = (1u << 25) - 1;
constexpr std::uint32_t kColumn0 = 0x1Fu;   // the cells of column 0
constexpr std::uint32_t kRow0 = 0x108421u;  // the cells of row 0
constexpr std::uint32_t planeBit(int c, int r) { return 1u << (5 * c + r); }

// The signs of a board by kind, each as the bits of its first cell: across (its neighbour is 5 bits
// up) or down (the next bit), with the first cell the smaller or the larger one.
struct SignPlanes {
    std::uint32_t acrossSmall = 0, acrossLarge = 0, downSmall = 0, downLarge = 0;
    SignPlanes() = default;
    explicit SignPlanes(const Board& b);
    // Adds the sign code between (c, r) and its neighbour in direction dir (kAcross or kDown).
    void add(int c, int r, int dir, Int code);
};

// The signs as the pruning reads them: each kind twice, once in each half of a 64-bit word, so that
// two digits go at once; and what digit 1 loses (every larger cell) and digit 5 (every smaller one),
// which no candidate changes.
struct PruneSigns {
    std::uint64_t acrossSmall, acrossLarge, downSmall, downLarge;
    std::uint32_t oneGoes, fiveGoes;
    explicit PruneSigns(const SignPlanes& s)
        : acrossSmall(both(s.acrossSmall, s.acrossSmall)), acrossLarge(both(s.acrossLarge, s.acrossLarge)),
          downSmall(both(s.downSmall, s.downSmall)), downLarge(both(s.downLarge, s.downLarge)),
          oneGoes(s.acrossSmall << 5 | s.acrossLarge | s.downSmall << 1 | s.downLarge),
          fiveGoes(s.acrossSmall | s.acrossLarge << 5 | s.downSmall | s.downLarge << 1) {}
    static std::uint64_t both(std::uint32_t low, std::uint32_t high) { return std::uint64_t(low) | std::uint64_t(high) << 32; }
    // The larger cells that lose a digit where the smaller one has nothing below it, none the cells
    // with nothing below it; no shift carries a cell out of its half's 25 bits and sign masks.
    std::uint64_t largerLose(std::uint64_t none) const {
        return (acrossSmall & none) << 5 | (acrossLarge & none >> 5) | (downSmall & none) << 1 | (downLarge & none >> 1);
    }
    // The same for the smaller cells, none the cells with nothing above the digit.
    std::uint64_t smallerLose(std::uint64_t none) const {
        return (acrossSmall & none >> 5) | (acrossLarge & none) << 5 | (downSmall & none >> 1) | (downLarge & none) << 1;
    }
};

struct DigitPlanes {
    std::uint32_t has[6] = {};   // [k]: the cells with candidate k; [0] unused
    std::uint32_t spread = 0;    // single cells whose digit has been taken from their lines
    // Reads the candidates of masks whose line masks are derived.
    static DigitPlanes of(const CandidateMasks& m);
    // Every digit a candidate everywhere but in the cells given a digit, which keep only it. False
    // when a given is not a digit 0..5: such a puzzle can hold no digit there.
    bool setUp(const Board& puzzle);
    // Enters digit at the cell of bit as a new given: false, the planes as they were, where it is no
    // digit 1..5 or no candidate there (the board with it then has no solution within the planes).
    bool enterGiven(std::uint32_t bit, Int digit) {
        if (digit < 1 || digit > 5 || (has[digit] & bit) == 0) return false;
        for (int k = 1; k <= 5; ++k)
            if (k != digit) has[k] &= ~bit;
        return true;
    }
    // Enters the naked and the hidden singles and prunes by the signs until none of them changes
    // anything. False, possibly before that end, when a cell has no candidate or a digit no place
    // in some line. Where it ends true, the end is the one state that every order of these steps
    // reaches (see the check's climb).
    bool settle(const SignPlanes& signs);
    // The naked singles and the sign pruning alone, until neither changes anything: a cheaper step
    // for the solution counter, which splits on a cell where settle would find a hidden single. It
    // keeps every solution within; false when a cell has no candidate. Where it ends true without an
    // open cell, the planes are a solution.
    bool settleForSearch(const SignPlanes& signs);
    // The same with the signs packed once, for a search that settles many nodes under them.
    bool settleForSearch(const PruneSigns& pruning);
    // Writes b's candidates from the planes, each single cell entered with its digit. Unless the
    // planes were settled without a contradiction, the result says only that there is one.
    void writeCandidates(Board& b) const;
    // The cells with two candidates or more.
    std::uint32_t open() const;
};

// How many candidates each cell of some planes has, as three bit planes of the count, for the
// searches that split on a cell with the fewest: the solution counter and the nested trials.
struct CandidateCounts {
    std::uint32_t ones = 0, twos = 0, fours = 0;
    explicit CandidateCounts(const DigitPlanes& p) {
        for (int k = 1; k <= 5; ++k) {
            const std::uint32_t carry = ones & p.has[k];
            ones ^= p.has[k];
            fours |= twos & carry;
            twos ^= carry;
        }
    }
    // The cells with two candidates or more.
    std::uint32_t open() const { return twos | fours; }
    // The cells with the fewest candidates among those with two or more; 0 when there is none.
    std::uint32_t fewest() const {
        for (const std::uint32_t cells : {twos & ~ones & ~fours, twos & ones & ~fours, fours & ~twos & ~ones, fours & ones})
            if (cells != 0) return cells;
        return 0;
    }
};

// DigitPlanes::settle on b's candidates, m holding them with its line masks derived, under b's signs
// as planes: writes b's candidates and m from the end, the digits b has entered kept and its new
// single cells entered. A contradiction may be left at any point after it shows.
void settlePlain(Board& b, CandidateMasks& m, const SignPlanes& signs);

// True when the singles and the sign pruning alone solve the puzzle from its givens, as checkPuzzle
// with no technique says, without writing its candidates.
bool plainlySolved(const Board& puzzle);

}  // namespace ineq
