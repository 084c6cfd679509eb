// Bound pruning over the relation signs: each sign narrows its two cells against each other.
#include "engine/engine.h"

namespace ineq {

void pruneBounds(Board& b, int smallCol, int smallRow, int largeCol, int largeRow) {
    Int* small = b.cand[smallCol][smallRow];
    Int* large = b.cand[largeCol][largeRow];
    int lo = 0;
    for (int k = 1; k <= 5 && lo == 0; ++k)
        if (small[k] == 1) lo = k;
    for (int k = 1; k <= lo; ++k) large[k] = 0;
    int hi = 0;
    for (int k = 5; k >= 1 && hi == 0; --k)
        if (large[k] == 1) hi = k;
    // A large cell left without candidates means a contradiction, reported by the caller.
    if (hi == 0) return;
    for (int k = hi; k <= 5; ++k) small[k] = 0;
}

void pruneByRelations(Board& b, Engine&) {
    for (int c = 0; c < kSize - 1; ++c)
        for (int r = 0; r < kSize; ++r) {
            Int code = b.relation[c][r][kAcross];
            if (code == kSmaller) pruneBounds(b, c, r, c + 1, r);
            if (code == kLarger) pruneBounds(b, c + 1, r, c, r);
        }
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize - 1; ++r) {
            Int code = b.relation[c][r][kDown];
            if (code == kSmaller) pruneBounds(b, c, r, c, r + 1);
            if (code == kLarger) pruneBounds(b, c, r + 1, c, r);
        }
}

}  // namespace ineq
