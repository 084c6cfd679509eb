// The forcing extension of the colour test: groups of three or more options of which one must hold.
// A group whose every option sees the assumed colour proves it false, and its whole colour class
// leaves the candidates; a group with one option left forces that option.
#include <array>
#include <cstdint>
#include <utility>

#include "engine/trial.h"
#include "model/colour_commands.h"

namespace ineq {

namespace {

__extension__ typedef unsigned __int128 Wide;  // the 125 entries in one value

constexpr Wide toWide(const EntrySet& s) { return Wide(s.lo) | (Wide(s.hi) << 64); }

// Entries at place 0 of their column (rows of the column groups), entries in column 0 (the row
// groups), and the 25 entries of digit 1 (the cell groups).
constexpr Wide kPlaceZero = [] {
    Wide m = 0;
    for (int i = 0; i < 125; i += 5) m |= Wide(1) << i;
    return m;
}();
constexpr Wide kColumnZero = [] {
    Wide m = 0;
    for (int d = 0; d < 5; ++d)
        for (int y = 0; y < 5; ++y) m |= Wide(1) << (25 * d + y);
    return m;
}();
constexpr Wide kDigitOne = (Wide(1) << 25) - 1;

// Saturating counts over the five slices (s >> step * i) & mask: the positions set in at least kMin,
// or set in some slice of `any`.
template <int kMin, int kStep, std::size_t... I>
Wide tally(Wide s, Wide any, Wide mask, std::index_sequence<I...>) {
    Wide one = 0, two = 0, three = 0, held = 0;
    auto add = [&](Wide x) {
        if constexpr (kMin == 3) three |= two & x;
        two |= one & x;
        one |= x;
    };
    (add((s >> (kStep * int(I))) & mask), ...);
    ((held |= (any >> (kStep * int(I))) & mask), ...);
    return (kMin == 3 ? three : two) | held;
}

// The groups holding at least two (kMin 2) or three (kMin 3) entries of a set, or any entry of a
// second set.
template <int kMin>
GroupBits fullGroups(const EntrySet& set, const EntrySet& anyOf = {}) {
    const Wide s = toWide(set), any = toWide(anyOf);
    constexpr auto five = std::make_index_sequence<5>{};
    const Wide cols = tally<kMin, 1>(s, any, kPlaceZero, five);   // column group (d, x) at bit (d - 1) * 25 + 5x
    const Wide rows = tally<kMin, 5>(s, any, kColumnZero, five);  // row group (d, y) at bit (d - 1) * 25 + y
    GroupBits g;
    g.cells = std::uint32_t(tally<kMin, 25>(s, any, kDigitOne, five));  // cell group (x, y) at bit 5x + y
    for (int d = 0; d < 5; ++d) {
        // Column group (d, x) stands at bit 5x of the digit's 25 bits.
        const std::uint32_t colBits = gatherFive<5>(std::uint32_t(cols >> (25 * d)));
        const std::uint32_t rowBits = std::uint32_t(rows >> (25 * d)) & 0x1Fu;
        g.digits |= std::uint64_t(colBits | (rowBits << 5)) << (10 * d);
    }
    return g;
}

// The three groups that hold each entry: its column and row for its digit, and its cell.
constexpr std::array<GroupBits, 125> kGroupsOf = [] {
    std::array<GroupBits, 125> groups{};
    for (int i = 0; i < 125; ++i) {
        const int d = i / 25, x = (i % 25) / 5, y = i % 5;
        groups[std::size_t(i)].digits = std::uint64_t{1} << (10 * d + x) | std::uint64_t{1} << (10 * d + 5 + y);
        groups[std::size_t(i)].cells = std::uint32_t{1} << (5 * x + y);
    }
    return groups;
}();

// A group all of whose options see the assumed colour, as a finding: the trial's words, the group,
// and the class that leaves the candidates.
[[gnu::noinline, gnu::cold]] void tellGone(const Trial& t, int g, const EntrySet& gone) {
    const EntrySet options = kForcingGroups[std::size_t(g)] & t.candidates;
    Finding why;
    why.say("; then every ");
    if (g < GroupBits::kFirstCellGroup) {
        const int line = g % 10;
        why.say("place of ").sayDigit(g / 10 + 1).say(" in ").sayLine(line >= 5, line % 5).say(" (");
        bool first = true;
        options.forEach([&](int i) {
            why.say(first ? "" : ", ").sayCell(kEntryPlaces[std::size_t(i)].col, kEntryPlaces[std::size_t(i)].row);
            first = false;
        });
    } else {
        unsigned digits = 0;
        options.forEach([&](int i) { digits |= 1u << kEntryPlaces[std::size_t(i)].digit; });
        why.say("digit of ").sayCell((g - GroupBits::kFirstCellGroup) / 5, (g - GroupBits::kFirstCellGroup) % 5);
        why.say(" (").sayDigits(digits);
    }
    why.say(") sees an assumed-true entry, so the assumed colour is false");
    Finding f;
    sayTrial(t, f, why.words);
    t.assumed.forEach([&](int i) {
        const EntryPlace at = kEntryPlaces[std::size_t(i)];
        f.addPattern(at.col, at.row, at.digit, colour::kGreen);
    });
    options.forEach([&](int i) {
        const EntryPlace at = kEntryPlaces[std::size_t(i)];
        f.addPattern(at.col, at.row, at.digit, colour::kCyan);
    });
    gone.forEach([&](int i) {
        const EntryPlace at = kEntryPlaces[std::size_t(i)];
        f.remove(at.col, at.row, at.digit);
    });
    t.e.listener->found(f);
}

}  // namespace

void forcingGroups(Trial& t) {
    // Only a group with at least three options, of which at most one sees no assumed entry, can
    // act; the tallies find those groups without testing each one.
    GroupBits todo;
    // The groups with at least three candidates change only with the candidates.
    auto wideGroups = [&] {
        ForcingCache& cache = t.forcingWide;
        if (!cache.known || cache.of.lo != t.candidates.lo || cache.of.hi != t.candidates.hi)
            cache = {t.candidates, fullGroups<3>(t.candidates), true};
        return cache.groups;
    };
    GroupBits wide = wideGroups();
    // A group also cannot act while it holds an assumed candidate that sees no assumed entry: that
    // option stays unhit, so the group has two unhit options or only one already assumed.
    auto findTodo = [&](int from) {
        const EntrySet unseen = t.candidates & ~t.seen;
        const GroupBits blocked = fullGroups<2>(unseen, unseen & t.assumed);
        todo = wide.without(blocked).from(from);
    };
    findTodo(0);
    while (todo.any()) {
        const int g = todo.takeFirst();
        const EntrySet unhit = t.candidates & ~t.seen & kForcingGroups[std::size_t(g)];
        // Groups added after an assumption are only possibly ready: test them.
        if (unhit.atLeastTwo()) continue;
        if (!unhit.any()) {
            // The rest of the class has left the board's candidates already (the trial's
            // candidates follow them), and a class already gone changes nothing.
            const EntrySet gone = t.colourClass(t.assumedColour) & t.candidates;
            if (!gone.any()) continue;
            if (t.explaining) tellGone(t, g, gone);
            gone.forEach([&](int i) {
                const EntryPlace at = kEntryPlaces[std::size_t(i)];
                clearCandidates(t.b.cand[at.col][at.row], digitBit(at.digit));
                t.cellBits[5 * at.col + at.row] &= ~(1u << at.digit);
            });
            // Fewer candidates can force more through the signs.
            t.spreadBySigns = {};
            t.candidates &= ~gone;
            wide = wideGroups();
        } else {
            const int option = unhit.nextFrom(0);
            // An option already assumed changes nothing.
            if (t.assumed.has(option)) continue;
            t.trialChanged = true;
            const EntrySet seenBefore = t.seen;
            t.assume(option);
            if (t.explaining) t.note({SpreadStep::kGroup, (unsigned char)g, 0, (unsigned char)option, {}});
            // Only the groups where a candidate is newly seen have fewer unhit options; those holding
            // the option itself keep it unhit, assumed. The later ones with three candidates may now be ready.
            GroupBits touched;
            (kPeers[std::size_t(option)] & t.candidates & ~seenBefore).forEach([&](int i) {
                touched |= kGroupsOf[std::size_t(i)];
            });
            todo |= (touched.without(kGroupsOf[std::size_t(option)]) & wide).from(g + 1);
            continue;
        }
        // The candidates or the seen entries changed: find again which later groups may act.
        findTodo(g + 1);
    }
}

}  // namespace ineq
