// Hidden and naked singles. A digit with one place left in a column or a row must stand there (a
// hidden single), and a cell with one candidate left must hold it (a naked single). Both are found
// first on the candidates as they stand, then entered, so that one entry cannot hide another.
#include <cstdint>

#include "engine/engine.h"
#include "model/colour_commands.h"

namespace ineq {

namespace {

constexpr int kListRoom = 25;  // placedList entries 1..25

struct SinglesFound {
    int hidden = 0;
    int naked = 0;
    bool full() const { return hidden + naked >= kListRoom; }
};

// A digit with one place left in a line, where that cell still has other candidates.
void recordHidden(Int (&entered)[5][5], Int (&placed)[26][3], SinglesFound& found, const CandidateMasks& m, int c,
                  int r, int k) {
    if (found.full() || entered[c][r] == k || bitCount(m.cell[c][r]) < 2) return;
    ++found.hidden;
    entered[c][r] = Int(k);
    placed[found.hidden][0] = Int(c);
    placed[found.hidden][1] = Int(r);
    placed[found.hidden][2] = Int(k);
}

}  // namespace

int enterSingles(CandidateMasks& m, Int (&entered)[5][5], Int (&placed)[26][3], int& hidden) {
    // The singles are all found on the candidates as they stand, then entered.
    SinglesFound found;
    // Bit 5c + r for the cells with two candidates or more: only they can hold a hidden single.
    const std::uint32_t several = PlaneCover(m.has).several;
    // The digit k of a line with its one place p at a cell with several candidates, as bit k;
    // cell(p) gives the cell's bit.
    auto hiddenIn = [&](const unsigned* places, auto cell) {
        unsigned digits = 0;
        for (int k = 1; k <= 5; ++k) {
            const unsigned at = places[k];
            const bool one = at != 0 && (at & (at - 1)) == 0;
            digits |= unsigned(one && (several >> cell(lowestBit(at | 32u)) & 1u)) << k;
        }
        return digits;
    };
    for (int c = 0; c < kSize; ++c)
        for (unsigned w = hiddenIn(m.inColumn[c], [&](int r) { return 5 * c + r; }); w; w &= w - 1) {
            const int k = lowestBit(w);
            recordHidden(entered, placed, found, m, c, lowestBit(m.inColumn[c][k]), k);
        }
    for (int r = 0; r < kSize; ++r)
        for (unsigned w = hiddenIn(m.inRow[r], [&](int c) { return 5 * c + r; }); w; w &= w - 1) {
            const int k = lowestBit(w);
            recordHidden(entered, placed, found, m, lowestBit(m.inRow[r][k]), r, k);
        }
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            if (found.full() || entered[c][r] != 0 || bitCount(m.cell[c][r]) != 1) continue;
            ++found.naked;
            Int* entry = placed[found.hidden + found.naked];
            entry[0] = Int(c);
            entry[1] = Int(r);
            entry[2] = Int(lowestBit(m.cell[c][r]));
        }
    const int count = found.hidden + found.naked;
    for (int i = 1; i <= count; ++i) {
        m.place(placed[i][0], placed[i][1], placed[i][2]);
        entered[placed[i][0]][placed[i][1]] = placed[i][2];
    }
    if (count != 0) m.derive();
    hidden = found.hidden;
    return count;
}

void placeSingles(Board& b, Engine& e, CandidateMasks& m) {
    Int entered[5][5];
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) entered[c][r] = b.cand[c][r][0];
    int hidden = 0;
    const int count = enterSingles(m, entered, b.placedList, hidden);
    for (int i = 1; i <= count; ++i) {
        placeDigit(b, b.placedList[i][0], b.placedList[i][1], b.placedList[i][2]);
        if (e.observer) e.observer->entered(b.placedList[i][0], b.placedList[i][1], b.placedList[i][2], i <= hidden);
    }
    if (count != 0) {
        e.lastHiddenCount = Int(hidden);
        e.lastNakedCount = Int(count - hidden);
        e.lastPlacedCount = Int(count);
    }
}

void describeSingles(const Board& b, const CandidateMasks& m, FindingListener& listener) {
    // The singles the engine would enter, found by the same search on copies of the masks.
    CandidateMasks scratch = m;
    Int entered[5][5];
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) entered[c][r] = b.cand[c][r][0];
    Int placed[26][3];
    int hidden = 0;
    const int count = enterSingles(scratch, entered, placed, hidden);
    for (int i = 1; i <= count; ++i) {
        const int c = placed[i][0], r = placed[i][1], k = placed[i][2];
        Finding f;
        f.technique = "single";
        f.enterCol = c;
        f.enterRow = r;
        f.enterDigit = k;
        f.addPattern(c, r, k, colour::kGreen);
        f.sayCell(c, r).say(" = ").sayDigit(k);
        if (i > hidden) {
            f.say(": the only digit left in ").sayCell(c, r);
        } else {
            // The column is searched first, so a digit with one place in both lines is the column's.
            const bool inColumn = bitCount(m.inColumn[c][k]) == 1;
            f.say(": the only place for ").sayDigit(k).say(" in ").sayLine(!inColumn, inColumn ? c : r);
        }
        listener.found(f);
    }
}

}  // namespace ineq
