// Hidden and naked singles: found first on the candidates as they stand, then entered.
#include "engine/engine.h"

namespace ineq {

namespace {

constexpr int kListRoom = 25;  // placedList entries 1..25

struct SinglesFound {
    int hidden = 0;
    int naked = 0;
    bool full() const { return hidden + naked >= kListRoom; }
};

// A digit with one place left in a line, where that cell still has other candidates.
void recordHidden(Board& b, SinglesFound& found, const CandidateMasks& m, int c, int r, int k) {
    if (found.full() || b.cand[c][r][0] == k || bitCount(m.cell[c][r]) < 2) return;
    ++found.hidden;
    b.cand[c][r][0] = Int(k);
    b.placedList[found.hidden][0] = Int(c);
    b.placedList[found.hidden][1] = Int(r);
    b.placedList[found.hidden][2] = Int(k);
}

}  // namespace

void placeSingles(Board& b, Engine& e) {
    CandidateMasks m(b);
    placeSingles(b, e, m);
}

void placeSingles(Board& b, Engine& e, CandidateMasks& m) {
    // The singles are all found on the candidates as they stand, then entered.
    SinglesFound found;
    for (int c = 0; c < kSize; ++c)
        for (int k = 1; k <= 5; ++k)
            if (const unsigned rows = m.inColumn[c][k]; bitCount(rows) == 1)
                recordHidden(b, found, m, c, __builtin_ctz(rows), k);
    for (int r = 0; r < kSize; ++r)
        for (int k = 1; k <= 5; ++k)
            if (const unsigned cols = m.inRow[r][k]; bitCount(cols) == 1)
                recordHidden(b, found, m, __builtin_ctz(cols), r, k);
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            if (found.full() || b.cand[c][r][0] != 0 || bitCount(m.cell[c][r]) != 1) continue;
            ++found.naked;
            Int* entry = b.placedList[found.hidden + found.naked];
            entry[0] = Int(c);
            entry[1] = Int(r);
            entry[2] = Int(__builtin_ctz(m.cell[c][r]));
        }
    for (int i = 1; i <= found.hidden + found.naked; ++i) {
        placeDigit(b, b.placedList[i][0], b.placedList[i][1], b.placedList[i][2]);
        m.place(b.placedList[i][0], b.placedList[i][1], b.placedList[i][2]);
        if (e.observer) e.observer->entered(b.placedList[i][0], b.placedList[i][1], b.placedList[i][2], i <= found.hidden);
    }
    if (found.hidden + found.naked != 0) {
        m.derive();
        e.lastHiddenCount = Int(found.hidden);
        e.lastNakedCount = Int(found.naked);
        e.lastPlacedCount = Int(found.hidden + found.naked);
    }
}

}  // namespace ineq
