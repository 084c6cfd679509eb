// The quarter turn that lets the column techniques see rows: givens, candidates, colours and marks
// move with their cells; the relation signs stay where they are.
#include <cstring>

#include "engine/engine.h"

namespace ineq {

namespace {

// Moves every cell's entries to the cell target(c, r) names, through the engine's scratch copies.
template <typename Target>
void turn(Board& b, Engine& e, Target target) {
    std::memcpy(e.scratchGivens, b.givens, sizeof b.givens);
    std::memcpy(e.scratchCand, b.cand, sizeof b.cand);
    std::memcpy(e.scratchMark, b.elimMark, sizeof b.elimMark);
    std::memcpy(e.scratchColour, b.candColour, sizeof b.candColour);
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            auto [tc, tr] = target(c, r);
            b.givens[tc][tr] = e.scratchGivens[c][r];
            std::memcpy(b.cand[tc][tr], e.scratchCand[c][r], sizeof b.cand[0][0]);
            std::memcpy(b.elimMark[tc][tr], e.scratchMark[c][r], sizeof b.elimMark[0][0]);
            std::memcpy(b.candColour[tc][tr], e.scratchColour[c][r], sizeof b.candColour[0][0]);
        }
}

struct Cell {
    int c, r;
};

}  // namespace

void quarterTurn(Board& b, Engine& e) {
    turn(b, e, [](int c, int r) { return Cell{4 - r, c}; });
}

void turnBack(Board& b, Engine& e) {
    turn(b, e, [](int c, int r) { return Cell{r, 4 - c}; });
}

}  // namespace ineq
