#include "check/verify.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/plain_settle.h"

namespace ineq {

namespace {

struct Counter {
    explicit Counter(const SignPlanes& s) : pruning(s) {}
    const PruneSigns pruning;  // the signs, packed once for every node
    int limit = 0;
    int found = 0;
    Int (*first)[kSize] = nullptr;           // where the first solution's digits go, [column][row], or none
    std::uint32_t (*planes)[6] = nullptr;    // where each solution found goes as planes, [k] the cells of digit k
    const std::uint32_t* covered = nullptr;  // digits ([k] the cells) a search tries last, or none

    // Counts the solutions below g, trying each digit of the cell with the fewest candidates.
    void search(DigitPlanes g) {
        if (!g.settleForSearch(pruning)) return;
        const CandidateCounts counts(g);
        // Every cell single and every single struck from its lines and checked against its signs.
        if (counts.open() == 0) {
            if (planes != nullptr)
                for (int k = 1; k <= 5; ++k) planes[found][k] = g.has[k];
            if (found++ == 0 && first != nullptr)
                for (int k = 1; k <= 5; ++k)
                    for (std::uint32_t s = g.has[k]; s != 0; s &= s - 1) {
                        const int at = std::countr_zero(s);
                        first[at / kSize][at % kSize] = Int(k);
                    }
            return;
        }
        // The last of the cells with the fewest, by plane bit (measured: fewer instructions for plain
        // generation than the first by rows or by bit; which solution comes first may differ).
        const std::uint32_t cell = 1u << (31 - std::countl_zero(counts.fewest()));
        unsigned digits = 0, fresh = 0;
        for (int k = 1; k <= 5; ++k) {
            digits |= unsigned((g.has[k] & cell) != 0) << k;
            if (covered != nullptr) fresh |= unsigned((covered[k] & cell) == 0) << k;
        }
        // The digits that no solution found before has here go first, then the others.
        fresh &= digits;
        for (unsigned left = fresh; left; left &= left - 1) {
            DigitPlanes next = g;
            for (int k = 1; k <= 5; ++k)
                if (k != std::countr_zero(left)) next.has[k] &= ~cell;
            search(next);
            if (found >= limit) return;
        }
        for (unsigned left = digits & ~fresh; left; left &= left - 1) {
            DigitPlanes next = g;
            for (int k = 1; k <= 5; ++k)
                if (k != std::countr_zero(left)) next.has[k] &= ~cell;
            search(next);
            if (found >= limit) return;
        }
    }
};

// A cell's digit that no counted solution may have: (col, row) and the digit, or a digit of 0.
struct Barred {
    int col = 0, row = 0, digit = 0;
};

// The count behind the forms of verifyPuzzle and hasSolutionWithout.
int countSolutions(const Board& puzzle, int limit, Int (*first)[kSize], Barred barred = {}) {
    if (limit < 1) return 0;
    const SignPlanes signs(puzzle);
    Counter counter(signs);
    counter.limit = limit;
    counter.first = first;
    DigitPlanes g;
    if (!g.setUp(puzzle)) return 0;
    if (barred.digit >= 1 && barred.digit <= 5) g.has[barred.digit] &= ~planeBit(barred.col, barred.row);
    counter.search(g);
    return counter.found;
}

}  // namespace

int verifyPuzzle(const Board& puzzle, int limit) { return countSolutions(puzzle, limit, nullptr); }

int verifyPuzzle(const Board& puzzle, int limit, Int (&solution)[kSize][kSize]) {
    return countSolutions(puzzle, limit, solution);
}

bool hasSolutionWithout(const Board& puzzle, int col, int row, int digit) {
    if (col < 0 || col >= kSize || row < 0 || row >= kSize) return verifyPuzzle(puzzle, 1) != 0;
    return countSolutions(puzzle, 1, nullptr, Barred{col, row, digit}) != 0;
}

bool hasSolutionBreaking(Board& b, int col, int row, int dir, Int saved) {
    if (dir < 0) return hasSolutionWithout(b, col, row, saved);
    const bool inner = dir == kAcross ? col < kSize - 1 : row < kSize - 1;
    if (!inner || (saved != kSmaller && saved != kLarger)) return false;
    Int& sign = b.relation[col][row][dir];
    const Int lost = sign;
    sign = saved == kSmaller ? kLarger : kSmaller;
    const bool turned = verifyPuzzle(b, 1) != 0;
    sign = lost;
    return turned;
}

int countWithin(const DigitPlanes& within, const SignPlanes& signs, int limit, std::uint32_t (*solutions)[6]) {
    if (limit < 1) return 0;
    Counter counter(signs);
    counter.limit = limit;
    counter.planes = solutions;
    counter.search(within);
    return counter.found;
}

bool keepsClues(const std::uint32_t (&solution)[6], const DigitPlanes& within, const SignPlanes& signs) {
    // The cells of the digits below k, and whether some digit k has a sign's other cell below it
    // where it should be above, or the other way round.
    std::uint32_t below = 0, broken = 0;
    for (int k = 1; k <= 5; ++k) {
        const std::uint32_t at = solution[k];
        if ((at & ~within.has[k]) != 0) return false;
        broken |= (at & signs.acrossSmall & (below >> 5)) | (at & signs.downSmall & (below >> 1)) |
                  (at & (signs.acrossLarge << 5) & (below << 5)) | (at & (signs.downLarge << 1) & (below << 1));
        below |= at;
    }
    return broken == 0;
}

bool everyCandidateInASolution(const DigitPlanes& within, const SignPlanes& signs) {
    // Each search fixes one candidate that no solution found so far holds, and every solution it
    // finds covers 25 candidates at once: most boards take a handful of searches.
    std::uint32_t covered[6] = {};
    for (;;) {
        int k = 1;
        while (k <= 5 && (within.has[k] & ~covered[k]) == 0) ++k;
        if (k > 5) return true;
        const std::uint32_t cell = (within.has[k] & ~covered[k]) & -(within.has[k] & ~covered[k]);
        DigitPlanes fixed = within;
        for (int d = 1; d <= 5; ++d)
            if (d != k) fixed.has[d] &= ~cell;
        std::uint32_t solution[1][6] = {};
        Counter counter(signs);
        counter.limit = 1;
        counter.planes = solution;
        counter.covered = covered;
        counter.search(fixed);
        if (counter.found == 0) return false;
        for (int d = 1; d <= 5; ++d) covered[d] |= solution[0][d];
    }
}

}  // namespace ineq
