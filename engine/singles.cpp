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
void recordHidden(Board& b, SinglesFound& found, int c, int r, int k) {
    if (found.full() || b.cand[c][r][0] == k || cellCandidateCount(b, c, r) < 2) return;
    ++found.hidden;
    b.cand[c][r][0] = Int(k);
    b.placedList[found.hidden][0] = Int(c);
    b.placedList[found.hidden][1] = Int(r);
    b.placedList[found.hidden][2] = Int(k);
}

// Returns the only index i (0..4) where place(i) holds, or -1 when there are none or several.
template <typename Has>
int onlyPlace(Has has) {
    int at = -1;
    for (int i = 0; i < kSize; ++i) {
        if (!has(i)) continue;
        if (at >= 0) return -1;
        at = i;
    }
    return at;
}

}  // namespace

void placeSingles(Board& b, Engine& e) {
    SinglesFound found;
    for (int c = 0; c < kSize; ++c)
        for (int k = 1; k <= 5; ++k) {
            int r = onlyPlace([&](int i) { return b.cand[c][i][k] == 1; });
            if (r >= 0) recordHidden(b, found, c, r, k);
        }
    for (int r = 0; r < kSize; ++r)
        for (int k = 1; k <= 5; ++k) {
            int c = onlyPlace([&](int i) { return b.cand[i][r][k] == 1; });
            if (c >= 0) recordHidden(b, found, c, r, k);
        }
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            if (found.full() || b.cand[c][r][0] != 0 || cellCandidateCount(b, c, r) != 1) continue;
            int k = 1;
            while (b.cand[c][r][k] != 1) ++k;
            ++found.naked;
            Int* entry = b.placedList[found.hidden + found.naked];
            entry[0] = Int(c);
            entry[1] = Int(r);
            entry[2] = Int(k);
        }
    for (int i = 1; i <= found.hidden + found.naked; ++i) {
        placeDigit(b, b.placedList[i][0], b.placedList[i][1], b.placedList[i][2]);
        if (e.observer) e.observer->entered(b.placedList[i][0], b.placedList[i][1], b.placedList[i][2], i <= found.hidden);
    }
    if (found.hidden + found.naked != 0) {
        e.lastHiddenCount = Int(found.hidden);
        e.lastNakedCount = Int(found.naked);
        e.lastPlacedCount = Int(found.hidden + found.naked);
    }
}

}  // namespace ineq
