#include "engine/plain_settle.h"

#include <array>
#include <bit>
#include <cstring>

namespace ineq {

namespace {

// The other cells of each cell's column and row.
constexpr auto kPeers = [] {
    std::array<std::uint32_t, 25> t{};
    for (int i = 0; i < 25; ++i) t[std::size_t(i)] = ((kColumn0 << (5 * (i / 5))) | (kRow0 << (i % 5))) & ~(1u << i);
    return t;
}();

// Every sign once on the same planes: the larger cell keeps k only where the smaller one has a
// candidate below k, the smaller cell only where the larger one has one above.
inline void prune(std::uint32_t (&p)[6], const PruneSigns& s) {
    const std::uint32_t below1 = p[1], below2 = below1 | p[2], below3 = below2 | p[3], below4 = below3 | p[4];
    const std::uint32_t above5 = p[5], above4 = above5 | p[4], above3 = above4 | p[3], above2 = above3 | p[2];
    const std::uint64_t low23 = s.largerLose(~PruneSigns::both(below1, below2));
    const std::uint64_t low45 = s.largerLose(~PruneSigns::both(below3, below4));
    const std::uint64_t high12 = s.smallerLose(~PruneSigns::both(above2, above3));
    const std::uint64_t high34 = s.smallerLose(~PruneSigns::both(above4, above5));
    p[1] &= ~(s.oneGoes | std::uint32_t(high12));
    p[2] &= ~std::uint32_t((low23 | high12 >> 32));
    p[3] &= ~std::uint32_t((low23 >> 32 | high34));
    p[4] &= ~std::uint32_t((low45 | high34 >> 32));
    p[5] &= ~(s.fiveGoes | std::uint32_t(low45 >> 32));
}

// For each digit, the cells that are its one place in their column or row keep only it. False when
// the digit has no place in some line. A digit whose places are as seen[k] was looked at then: its
// cells have kept only it since, so it is passed over; seen gets the places looked at.
// Kept out of line: GCC 12 at -O3, with it inlined into the settle, ends a contradiction at another
// state than the source says (clang, -O2 and -O3 without value-range propagation agree with it).
[[gnu::noinline]] bool hiddenSingles(std::uint32_t (&p)[6], std::uint32_t (&seen)[6]) {
    for (int k = 1; k <= 5; ++k) {
        if (p[k] == seen[k]) continue;
        seen[k] = p[k];
        // Per row, column by column: the rows where k was seen once, and those where again. Per
        // column, the same over the rows gives bit 5c for the columns seen once and again.
        std::uint32_t once = 0, again = 0, columnOnce = 0, columnAgain = 0;
        for (int i = 0; i < kSize; ++i) {
            const std::uint32_t column = p[k] >> (5 * i) & kColumn0;
            again |= once & column;
            once |= column;
            const std::uint32_t row = p[k] >> i & kRow0;
            columnAgain |= columnOnce & row;
            columnOnce |= row;
        }
        if (once != kColumn0 || columnOnce != kRow0) return false;
        const std::uint32_t only = p[k] & ((once & ~again) * kRow0 | (columnOnce & ~columnAgain) * kColumn0);
        if (only == 0) continue;
        for (int d = 1; d <= 5; ++d)
            if (d != k) p[d] &= ~only;
    }
    return true;
}

// The naked singles, each new one's digit taken from its lines, fresh the singles not yet spread,
// until none is new. False when a cell is left without a candidate.
inline bool spreadSingles(std::uint32_t (&p)[6], std::uint32_t& spread, std::uint32_t fresh) {
    while (fresh != 0) {
        for (int k = 1; k <= 5; ++k)
            for (std::uint32_t s = fresh & p[k]; s != 0; s &= s - 1) p[k] &= ~kPeers[std::size_t(__builtin_ctz(s))];
        spread |= fresh;
        const PlaneCover cover(p);
        if (cover.some != kAllCells) return false;
        fresh = cover.some & ~cover.several & ~spread;
    }
    return true;
}

// The lanes of a word of four table entries (the first the lowest 16 bits) that hold exactly code,
// as bits 0 to 3. A lane's top bit ends set in zero exactly where the lane is 0: adding 0x7fff to
// its low 15 bits carries into the top bit from any of them, and its own top bit counts too; the
// product then gathers the four top bits, each to a place no other term reaches.
unsigned lanesHolding(std::uint64_t word, Int code) {
    constexpr std::uint64_t kLow15 = 0x7fff7fff7fff7fffull, kTop = 0x8000800080008000ull;
    const std::uint64_t x = word ^ 0x0001000100010001ull * std::uint16_t(code);
    const std::uint64_t zero = ~(((x & kLow15) + kLow15) | x) & kTop;
    return unsigned(((zero >> 15) * 0x0001000200040008ull) >> 48) & 0xfu;
}

// Bits 0, 2, 4 ... of x as bits 0, 1, 2 ...
std::uint32_t evenBits(std::uint64_t x) {
    x &= 0x5555555555555555ull;
    x = (x | x >> 1) & 0x3333333333333333ull;
    x = (x | x >> 2) & 0x0f0f0f0f0f0f0f0full;
    x = (x | x >> 4) & 0x00ff00ff00ff00ffull;
    x = (x | x >> 8) & 0x0000ffff0000ffffull;
    return std::uint32_t(x | x >> 16);
}

}  // namespace

SignPlanes::SignPlanes(const Board& b) {
    // Four entries of the relation table at a time, without a branch, since the signs follow no
    // pattern: entry 2 * (5c + r) + d is the sign of (c, r) in direction d. Only the codes of the two
    // signs count, and only where the neighbour is on the board: not across from the last column nor
    // down from the last row.
    Int entries[52] = {};
    std::memcpy(entries, b.relation, sizeof b.relation);
    std::uint64_t small = 0, large = 0;
    for (int i = 0; i < 52; i += 4) {
        std::uint64_t word = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&word, entries + i, sizeof word);
        } else {
            for (int lane = 0; lane < 4; ++lane) word |= std::uint64_t(std::uint16_t(entries[i + lane])) << (16 * lane);
        }
        small |= std::uint64_t(lanesHolding(word, kSmaller)) << i;
        large |= std::uint64_t(lanesHolding(word, kLarger)) << i;
    }
    constexpr std::uint32_t kHasRight = (1u << 20) - 1, kHasBelow = kAllCells & ~(kRow0 << 4);
    acrossSmall = evenBits(small) & kHasRight;
    acrossLarge = evenBits(large) & kHasRight;
    downSmall = evenBits(small >> 1) & kHasBelow;
    downLarge = evenBits(large >> 1) & kHasBelow;
}

void SignPlanes::add(int c, int r, int dir, Int code) {
    if (dir == kAcross ? c >= kSize - 1 : r >= kSize - 1) return;
    const std::uint32_t bit = planeBit(c, r);
    std::uint32_t& small = dir == kAcross ? acrossSmall : downSmall;
    std::uint32_t& large = dir == kAcross ? acrossLarge : downLarge;
    if (code == kSmaller) small |= bit;
    if (code == kLarger) large |= bit;
}

DigitPlanes DigitPlanes::of(const CandidateMasks& m) {
    DigitPlanes d;
    for (int c = 0; c < kSize; ++c)
        for (int k = 1; k <= 5; ++k) d.has[k] |= std::uint32_t(m.inColumn[c][k]) << (5 * c);
    return d;
}

bool DigitPlanes::setUp(const Board& puzzle) {
    for (int k = 1; k <= 5; ++k) has[k] = kAllCells;
    spread = 0;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            const Int given = puzzle.givens[c][r];
            if (given < 0 || given > 5) return false;
            if (given == 0) continue;
            for (int k = 1; k <= 5; ++k)
                if (k != given) has[k] &= ~planeBit(c, r);
        }
    return true;
}

std::uint32_t DigitPlanes::open() const { return PlaneCover(has).several; }

void DigitPlanes::writeCandidates(Board& b) const {
    // A cell mask as the cell of the candidate table: the digit entered where it is single.
    static constexpr auto kCellEntries = [] {
        std::array<std::array<Int, 6>, 64> t{};
        for (unsigned m = 0; m < 64; ++m) {
            if (m != 0 && (m & (m - 1)) == 0) t[m][0] = Int(__builtin_ctz(m));
            for (int k = 1; k <= 5; ++k) t[m][std::size_t(k)] = Int(m >> k & 1u);
        }
        return t;
    }();
    unsigned cell[5][5];
    cellsFromPlanes(has, cell);
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) std::memcpy(b.cand[c][r], kCellEntries[cell[c][r] & 63u].data(), sizeof b.cand[c][r]);
}

bool DigitPlanes::settle(const SignPlanes& signs) {
    const PruneSigns pruning(signs);
    std::uint32_t seen[6] = {0, ~0u, ~0u, ~0u, ~0u, ~0u};  // no planes looked at for hidden singles yet
    for (;;) {
        std::uint32_t before[6];
        for (int k = 1; k <= 5; ++k) before[k] = has[k];
        prune(has, pruning);
        const PlaneCover cover(has);
        if (cover.some != kAllCells || !spreadSingles(has, spread, cover.some & ~cover.several & ~spread)) return false;
        if (!hiddenSingles(has, seen)) return false;
        bool same = true;
        for (int k = 1; k <= 5; ++k) same = same && before[k] == has[k];
        if (same) return true;
    }
}

// Why the search may leave the hidden singles out: it keeps every solution within (the naked singles
// and the pruning remove no digit of one), and at an end with every cell single each single's digit
// is gone from its lines, so each line holds five digits, all different, and each sign is kept (the
// pruning leaves the larger cell nothing up to the smaller one's digit).
bool DigitPlanes::settleForSearch(const SignPlanes& signs) { return settleForSearch(PruneSigns(signs)); }

bool DigitPlanes::settleForSearch(const PruneSigns& pruning) {
    for (;;) {
        const PlaneCover cover(has);
        if (cover.some != kAllCells || !spreadSingles(has, spread, cover.some & ~cover.several & ~spread)) return false;
        // The singles are spread: where the pruning changes nothing now, nothing does.
        std::uint32_t before[6];
        for (int k = 1; k <= 5; ++k) before[k] = has[k];
        prune(has, pruning);
        bool same = true;
        for (int k = 1; k <= 5; ++k) same = same && before[k] == has[k];
        if (same) return true;
    }
}

void settlePlain(Board& b, CandidateMasks& m, const SignPlanes& signs) {
    DigitPlanes p = DigitPlanes::of(m);
    p.settle(signs);
    m.setFromPlanes(p.has);
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            const unsigned cell = m.cell[c][r];
            if (cell != 0 && (cell & (cell - 1)) == 0) b.cand[c][r][0] = Int(lowestBit(cell));
            setCandidates(b.cand[c][r], cell);
        }
}

bool plainlySolved(const Board& puzzle) {
    DigitPlanes p;
    if (!p.setUp(puzzle) || !p.settle(SignPlanes(puzzle))) return false;
    // Settled without a contradiction: solved when no cell has two candidates.
    return p.open() == 0;
}

}  // namespace ineq
