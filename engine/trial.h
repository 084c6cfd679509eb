// One trial of the colour test: a colour of a cluster assumed true, and the entries it makes true.
// An entry's trial colour is the assumed colour when it is in `assumed`, else its cluster colour.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "engine/engine.h"
#include "engine/entry_set.h"

namespace ineq {

constexpr int kMaxClusters = 63;  // 125 entries, two per new cluster: the colours -63..63 of colourClass

// A set of the 75 forcing groups, by their number in test order (the order of kForcingGroups): the
// digit groups 0..49 as the bits of `digits`, the cell groups 50..74 as bits 0..24 of `cells`.
struct GroupBits {
    static constexpr int kFirstCellGroup = 50;
    std::uint64_t digits = 0;
    std::uint32_t cells = 0;

    bool any() const { return (digits | cells) != 0; }
    GroupBits operator&(const GroupBits& o) const { return {digits & o.digits, cells & o.cells}; }
    GroupBits& operator|=(const GroupBits& o) {
        digits |= o.digits;
        cells |= o.cells;
        return *this;
    }
    GroupBits without(const GroupBits& o) const { return {digits & ~o.digits, cells & ~o.cells}; }
    // The groups numbered g or later.
    GroupBits from(int g) const {
        const int c = g - kFirstCellGroup;
        return {g >= kFirstCellGroup ? 0 : digits & (~std::uint64_t{0} << g),
                c <= 0 ? cells : cells & (~std::uint32_t{0} << c)};
    }
    // Takes the first group in test order out of the set and returns its number; the set is not empty.
    int takeFirst() {
        if (digits) {
            const int g = __builtin_ctzll(digits);
            digits &= digits - 1;
            return g;
        }
        const int g = kFirstCellGroup + __builtin_ctz(cells);
        cells &= cells - 1;
        return g;
    }
};

// The forcing groups holding at least three entries of the candidate set `of`; forcingGroups keeps
// them to skip finding them again.
struct ForcingCache {
    EntrySet of;
    GroupBits groups;
    bool known = false;
};

// One step by which a trial spread its assumed colour, kept only for a listener's words.
struct SpreadStep {
    enum Kind : unsigned char { kSight, kSign, kGroup } kind;
    unsigned char from;  // sight: the entry that sees the assumption; sign: the assumed entry; group: its number
    unsigned char via;   // sight: the assumed entry it sees; sign: 1 the neighbour is larger, 2 smaller
    unsigned char to;    // sign and group: the entry made true
    EntrySet added;      // sight and sign: the entries of a cluster colour that came with it
};

struct Trial {
    // Every step kept for the words gives the assumed colour to an entry that lacked it, so 125 of
    // them hold a whole trial; a step past them would only be counted.
    static constexpr int kMaxSteps = 125;
    Board& b;
    const Engine& e;           // the switches and the kind of run
    const Clusters& clusters;  // the clusters under test
    int assumedColour = 0;     // the colour assumed true in this trial
    bool trialChanged = false; // the last spreading pass gave some entry the assumed colour
    EntrySet colourClasses[2 * kMaxClusters + 1];  // [colour + kMaxClusters]: the entries of each colour
    EntrySet candidates;      // entries that are candidates now
    EntrySet coloured;        // entries in some cluster
    EntrySet signed_;         // entries of cells with at least one sign
    EntrySet assumed;         // entries whose trial colour is the assumed colour
    EntrySet seen;            // entries that see an entry of `assumed`
    // Entries whose spreading has been done in this trial: doing it again would change nothing.
    EntrySet spreadBySight, spreadBySigns;
    ForcingCache forcingWide;
    // The trial's copy of the cell masks (CandidateMasks::cell, flattened to [5c + r]), which the
    // forcing groups narrow as they take candidates off; follows `candidates`.
    unsigned cellBits[25]{};
    // For each cell and direction: the neighbour (as 5c + r, the cell itself where there is none) and
    // what its sign asks of it: 0 nothing (no sign, or a digit entered there), 1 a larger digit, 2 a smaller.
    unsigned char neighbour[25][4]{};  // [5c + r][direction]
    unsigned char asks[25][4]{};
    Int entryColour[125]{};            // each entry's cluster colour, 0 outside the clusters
    const bool explaining;             // a listener is told of the findings: the steps are kept
    // The trial's spreading steps, only while explaining: kMaxSteps of them, held by the caller so
    // that a run without a listener reserves nothing for them.
    SpreadStep* steps = nullptr;
    int stepCount = 0;                 // every spreading step of the trial, only while explaining

    Trial(Board& board, const Engine& engine, const Clusters& under)
        : b(board), e(engine), clusters(under), explaining(engine.listener != nullptr) {}

    const EntrySet& colourClass(int colour) const { return colourClasses[colour + kMaxClusters]; }
    int colourOf(int index) const { return assumed.has(index) ? assumedColour : entryColour[index]; }
    // Entries whose trial colour is the opposite of the assumed one.
    EntrySet opposite() const { return colourClass(-assumedColour) & ~assumed; }
    // Starts a trial with the assumed colour's own class.
    void start() {
        assumed = {};
        seen = {};
        spreadBySight = {};
        spreadBySigns = {};
        stepCount = 0;
        add(colourClass(assumedColour));
    }
    // Gives these entries the assumed colour.
    void add(const EntrySet& entries) {
        EntrySet fresh = entries & ~assumed;
        assumed |= fresh;
        fresh.forEach([&](int i) { seen |= kPeers[std::size_t(i)]; });
    }
    // Every candidate of this trial colour (of another cluster) takes the assumed colour; returns those
    // that took it now.
    EntrySet recolour(int colour) {
        EntrySet fresh = colourClass(colour) & candidates & ~assumed;
        if (!fresh.any()) return fresh;
        add(fresh);
        trialChanged = true;
        return fresh;
    }
    void note(const SpreadStep& step) {
        if (steps && stepCount < kMaxSteps) steps[stepCount] = step;
        ++stepCount;
    }
    // Gives one entry the assumed colour, as the forcing steps do.
    void assume(int index) {
        EntrySet one;
        one.add(index);
        add(one);
    }
};

// The forcing group tests of one trial.
void forcingGroups(Trial& t);

// The words of a finding of a trial: the cluster's two colours, the assumption, every step that
// spread it, then the ending. Sets the findings' technique code too.
void sayTrial(const Trial& t, Finding& f, const char* ending);

}  // namespace ineq
