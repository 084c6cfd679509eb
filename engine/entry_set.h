// Sets of the 125 entries (cell and digit) of the board as bit masks: the colour test's own form.
// Its questions are about sets of entries (the entries of a colour, the entries that see one, a
// forcing group), which this form answers with a few word operations; the cell masks answer
// questions about cells and lines. Entry (c, r, k) is bit (k - 1) * 25 + c * 5 + r, so rising bits
// follow digits, then columns, then rows.
#pragma once

#include <array>
#include <cstdint>

namespace ineq {

constexpr int entryIndex(int c, int r, int k) { return (k - 1) * 25 + c * 5 + r; }

struct EntrySet {
    std::uint64_t lo = 0, hi = 0;

    constexpr bool has(int i) const { return ((i < 64 ? lo >> i : hi >> (i - 64)) & 1u) != 0; }
    constexpr void add(int i) {
        if (i < 64)
            lo |= std::uint64_t{1} << i;
        else
            hi |= std::uint64_t{1} << (i - 64);
    }
    constexpr bool any() const { return (lo | hi) != 0; }
    constexpr EntrySet operator&(const EntrySet& o) const { return {lo & o.lo, hi & o.hi}; }
    constexpr EntrySet operator|(const EntrySet& o) const { return {lo | o.lo, hi | o.hi}; }
    constexpr EntrySet operator~() const { return {~lo, ~hi & ((std::uint64_t{1} << 61) - 1)}; }
    EntrySet& operator|=(const EntrySet& o) {
        lo |= o.lo;
        hi |= o.hi;
        return *this;
    }
    EntrySet& operator&=(const EntrySet& o) {
        lo &= o.lo;
        hi &= o.hi;
        return *this;
    }
    // Whether the set has at least two entries.
    bool atLeastTwo() const { return ((lo & (lo - 1)) | (hi & (hi - 1))) != 0 || ((lo != 0) & (hi != 0)); }
    // The entries of a mask of at most 64 bits, from index 0.
    static constexpr EntrySet of(std::uint64_t bits) { return {bits, 0}; }
    // The entries of digit planes (has[k]: bit 5c + r for cell (c, r), 25 bits), which are the
    // planes of digits 1..5 laid end to end.
    static constexpr EntrySet ofPlanes(const std::uint32_t (&has)[6]) {
        const std::uint64_t one = has[1], two = has[2], three = has[3], four = has[4], five = has[5];
        return {one | two << 25 | three << 50, three >> 14 | four << 11 | five << 36};
    }
    // The set moved up by n places (0 <= n < 125); entries moved past 124 are dropped.
    constexpr EntrySet shiftedUp(int n) const {
        if (n == 0) return *this;
        if (n >= 64) return EntrySet{0, lo << (n - 64)} & EntrySet{~std::uint64_t{0}, (std::uint64_t{1} << 61) - 1};
        return EntrySet{lo << n, (hi << n) | (lo >> (64 - n))} & EntrySet{~std::uint64_t{0}, (std::uint64_t{1} << 61) - 1};
    }
    // The lowest entry at or above i, or 125 when there is none.
    int nextFrom(int i) const {
        if (i < 64) {
            if (std::uint64_t w = lo & (~std::uint64_t{0} << i)) return __builtin_ctzll(w);
            i = 64;
        }
        if (i < 125)
            if (std::uint64_t w = hi & (~std::uint64_t{0} << (i - 64))) return 64 + __builtin_ctzll(w);
        return 125;
    }
    // Calls f(i) for every entry in the set, in rising order.
    template <typename F>
    void forEach(F f) const {
        for (std::uint64_t w = lo; w; w &= w - 1) f(__builtin_ctzll(w));
        for (std::uint64_t w = hi; w; w &= w - 1) f(64 + __builtin_ctzll(w));
    }
};

// The cell and digit of each entry index, to spare the divisions where entries are walked.
struct EntryPlace {
    int col, row, digit;
};
inline constexpr std::array<EntryPlace, 125> kEntryPlaces = [] {
    std::array<EntryPlace, 125> places{};
    for (int i = 0; i < 125; ++i) places[std::size_t(i)] = {(i % 25) / 5, i % 5, i / 25 + 1};
    return places;
}();

// The entries that see each entry: the same digit in its column and in its row, the other digits of its cell.
inline constexpr std::array<EntrySet, 125> kPeers = [] {
    std::array<EntrySet, 125> peers{};
    for (int k = 1; k <= 5; ++k)
        for (int c = 0; c < 5; ++c)
            for (int r = 0; r < 5; ++r) {
                EntrySet& s = peers[std::size_t(entryIndex(c, r, k))];
                for (int i = 0; i < 5; ++i) {
                    if (i != r) s.add(entryIndex(c, i, k));
                    if (i != c) s.add(entryIndex(i, r, k));
                    if (i + 1 != k) s.add(entryIndex(c, r, i + 1));
                }
            }
    return peers;
}();

// The forcing groups in the order they are tested: for each digit the places in each column, then
// in each row; then the digits of each cell, columns outer.
inline constexpr std::array<EntrySet, 75> kForcingGroups = [] {
    std::array<EntrySet, 75> groups{};
    std::size_t g = 0;
    for (int d = 1; d <= 5; ++d) {
        for (int x = 0; x < 5; ++x, ++g)
            for (int y = 0; y < 5; ++y) groups[g].add(entryIndex(x, y, d));
        for (int y = 0; y < 5; ++y, ++g)
            for (int x = 0; x < 5; ++x) groups[g].add(entryIndex(x, y, d));
    }
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y, ++g)
            for (int d = 1; d <= 5; ++d) groups[g].add(entryIndex(x, y, d));
    return groups;
}();

}  // namespace ineq
