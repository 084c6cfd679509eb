#include "check/verify.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "engine/masks.h"

namespace ineq {

namespace {

// The candidates of a cell in the engine's form: bit k for digit k.
using Mask = std::uint32_t;
constexpr Mask kAll = kAllDigits;
constexpr int kCells = kSize * kSize;

// Cells are numbered row by row, the order in which the search picks its cells: cell r * 5 + c is (c, r).
constexpr int cellOf(int c, int r) { return r * kSize + c; }

// The eight cells sharing a row or a column with each cell.
constexpr std::array<std::array<std::uint8_t, 8>, kCells> kPeers = [] {
    std::array<std::array<std::uint8_t, 8>, kCells> peers{};
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            int n = 0;
            for (int i = 0; i < kSize; ++i) {
                if (i != c) peers[cellOf(c, r)][n++] = std::uint8_t(cellOf(i, r));
                if (i != r) peers[cellOf(c, r)][n++] = std::uint8_t(cellOf(c, i));
            }
        }
    return peers;
}();

// The five rows, then the five columns.
constexpr std::array<std::array<std::uint8_t, 5>, 2 * kSize> kLines = [] {
    std::array<std::array<std::uint8_t, 5>, 2 * kSize> lines{};
    for (int a = 0; a < kSize; ++a)
        for (int b = 0; b < kSize; ++b) {
            lines[a][b] = std::uint8_t(cellOf(b, a));
            lines[kSize + a][b] = std::uint8_t(cellOf(a, b));
        }
    return lines;
}();

// One sign: cell lo holds the smaller digit, cell hi the larger.
struct Sign {
    std::uint8_t lo, hi;
};

struct Grid {
    Mask cand[kCells];
    Mask settled;  // cells whose single digit has already been struck from their peers
};

struct Counter {
    Sign signs[2 * kSize * (kSize - 1)];
    int signCount = 0;
    int limit = 0;
    int found = 0;
    Int (*first)[kSize] = nullptr;  // where the first solution's digits go, [column][row], or none
    const Mask* known = nullptr;     // a solution not to count, each cell's digit as its bit, or none

    // Narrows g until nothing changes: singles struck from their lines, digits with one place left
    // in a line placed there, and every sign's bounds. False when some cell or line runs dry.
    bool propagate(Grid& g) const {
        for (;;) {
            bool changed = false;
            for (Mask open = ~g.settled & ((1u << kCells) - 1); open;) {
                const int i = std::countr_zero(open);
                open &= open - 1;
                const Mask m = g.cand[i];
                if (m & (m - 1)) continue;
                g.settled |= 1u << i;
                for (std::uint8_t p : kPeers[i]) {
                    if (!(g.cand[p] & m)) continue;
                    if (!(g.cand[p] &= ~m)) return false;
                    changed = true;
                }
            }
            for (const auto& line : kLines) {
                Mask once = 0, twice = 0;
                for (std::uint8_t i : line) {
                    twice |= once & g.cand[i];
                    once |= g.cand[i];
                }
                if (once != kAll) return false;
                const Mask only = once & ~twice;
                if (!only) continue;
                for (std::uint8_t i : line) {
                    const Mask m = g.cand[i] & only;
                    if (!m || m == g.cand[i]) continue;
                    if (m & (m - 1)) return false;  // two digits that both have no other place
                    g.cand[i] = m;
                    changed = true;
                }
            }
            for (int s = 0; s < signCount; ++s) {
                Mask& lo = g.cand[signs[s].lo];
                Mask& hi = g.cand[signs[s].hi];
                // The smaller cell stays below the larger one's highest digit, and the other way round.
                const Mask newLo = lo & (std::bit_floor(hi) - 1);
                const Mask newHi = hi & ~(((lo & -lo) << 1) - 1);
                if (newLo == lo && newHi == hi) continue;
                if (!newLo || !newHi) return false;
                lo = newLo;
                hi = newHi;
                changed = true;
            }
            if (!changed) return true;
        }
    }

    // Counts the solutions below g, trying each digit of the cell with the fewest candidates.
    void search(Grid g) {
        if (!propagate(g)) return;
        int best = -1, bestCount = 6;
        for (int i = 0; i < kCells; ++i) {
            const int n = bitCount(g.cand[i]);
            if (n < 2 || n >= bestCount) continue;
            best = i;
            bestCount = n;
            if (n == 2) break;
        }
        // Every cell single and every single struck from its lines and checked against its signs.
        if (best < 0) {
            if (known != nullptr && std::equal(g.cand, g.cand + kCells, known)) return;
            if (found++ == 0 && first != nullptr)
                for (int i = 0; i < kCells; ++i) first[i % kSize][i / kSize] = Int(std::countr_zero(g.cand[i]));
            return;
        }
        // With a known solution its digit comes last, so that another one, where there is one, is
        // met early.
        const Mask last = known != nullptr ? g.cand[best] & known[best] : 0;
        for (Mask left = g.cand[best] & ~last; left; left &= left - 1) {
            Grid next = g;
            next.cand[best] = left & -left;
            search(next);
            if (found >= limit) return;
        }
        if (last != 0) {
            g.cand[best] = last;
            search(g);
        }
    }
};

// The count behind the forms of verifyPuzzle and hasOtherSolution.
int countSolutions(const Board& puzzle, int limit, Int (*first)[kSize], const Mask* known = nullptr) {
    if (limit < 1) return 0;
    Counter counter;
    counter.limit = limit;
    counter.first = first;
    counter.known = known;
    Grid g{};
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            const Int given = puzzle.givens[c][r];
            if (given < 0 || given > 5) return 0;
            g.cand[cellOf(c, r)] = given == 0 ? kAll : digitBit(given);
            // Entries pointing past the right or bottom edge have no neighbour and are skipped.
            for (int d = kAcross; d <= kDown; ++d) {
                const int nc = c + (d == kAcross), nr = r + (d == kDown);
                if (nc >= kSize || nr >= kSize) continue;
                const Int code = puzzle.relation[c][r][d];
                if (code != kSmaller && code != kLarger) continue;
                const auto self = std::uint8_t(cellOf(c, r)), other = std::uint8_t(cellOf(nc, nr));
                counter.signs[counter.signCount++] = code == kSmaller ? Sign{self, other} : Sign{other, self};
            }
        }
    counter.search(g);
    return counter.found;
}

}  // namespace

int verifyPuzzle(const Board& puzzle, int limit) { return countSolutions(puzzle, limit, nullptr); }

int verifyPuzzle(const Board& puzzle, int limit, Int (&solution)[kSize][kSize]) {
    return countSolutions(puzzle, limit, solution);
}

bool hasOtherSolution(const Board& puzzle, const Int (&solution)[kSize][kSize]) {
    Mask known[kCells];
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            const Int digit = solution[c][r];
            known[cellOf(c, r)] = digit >= 1 && digit <= 5 ? digitBit(digit) : 0;
        }
    return countSolutions(puzzle, 1, nullptr, known) != 0;
}

}  // namespace ineq
