// Bivalue chains: assume a bivalue start cell lacks digit d and follow the bivalue cells it forces;
// a cell that sees the start cell and a chain cell then holding d cannot hold d either way.
#include "engine/engine.h"

namespace ineq {

namespace {

// Marks d in (tc, tr) when a chain cell in its lines is assumed to hold d; colours the chain.
void chainEliminate(Board& b, Engine& e, int tc, int tr, int d) {
    auto witness = [&](int c, int r) {
        Int v = e.chainValue[c][r];
        return v != 0 && v != d && b.cand[c][r][d] == 1;
    };
    int witnesses = 0;
    for (int i = 0; i < kSize; ++i) {
        if (i != tr && witness(tc, i)) ++witnesses;
        if (i != tc && witness(i, tr)) ++witnesses;
    }
    if (witnesses == 0) return;
    b.elimMark[tc][tr][d] = 1;
    if (!coloursFor(e, 'c')) return;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            if (e.chainValue[c][r] == 0) continue;
            for (int k = 1; k <= 5; ++k)
                if (b.cand[c][r][k] == 1 && (!b.candColour[c][r][k] || !*b.candColour[c][r][k]))
                    b.candColour[c][r][k] = "c3";
            if (b.cand[c][r][d] == 1) b.candColour[c][r][d] = "c2";
        }
}

// The first digit other than v that both cells have as a candidate, or 0.
int sharedDigit(const Board& b, int c1, int r1, int c2, int r2, int v) {
    for (int w = 1; w <= 5; ++w)
        if (w != v && b.cand[c1][r1][w] == 1 && b.cand[c2][r2][w] == 1) return w;
    return 0;
}

int chainSize(const Engine& e) {
    int n = 0;
    for (const auto& column : e.chainValue)
        for (Int v : column) n += v != 0;
    return n;
}

void growChain(const Board& b, Engine& e) {
    int size = 1;
    for (;;) {
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r) {
                if (e.isBivalue[c][r] != 1 || e.chainValue[c][r] != 0) continue;
                for (int i = 0; i < kSize; ++i) {
                    if (i != r && e.chainValue[c][i] != 0)
                        if (int w = sharedDigit(b, c, r, c, i, e.chainValue[c][i])) e.chainValue[c][r] = Int(w);
                    if (i != c && e.chainValue[i][r] != 0)
                        if (int w = sharedDigit(b, c, r, i, r, e.chainValue[i][r])) e.chainValue[c][r] = Int(w);
                }
            }
        int grown = chainSize(e);
        if (grown == size) return;
        size = grown;
    }
}

}  // namespace

void findBivalueChains(Board& b, Engine& e) {
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) e.isBivalue[c][r] = cellCandidateCount(b, c, r) == 2;
    for (int sc = 0; sc < kSize; ++sc)
        for (int sr = 0; sr < kSize; ++sr) {
            if (e.isBivalue[sc][sr] != 1) continue;
            int digits[2], n = 0;
            for (int k = 1; k <= 5; ++k)
                if (b.cand[sc][sr][k] == 1) digits[n++] = k;
            for (int d : digits) {
                for (auto& column : e.chainValue)
                    for (Int& v : column) v = 0;
                e.chainValue[sc][sr] = Int(d);
                growChain(b, e);
                for (int i = 0; i < kSize; ++i) {
                    if (i != sr && b.cand[sc][i][d] == 1) chainEliminate(b, e, sc, i, d);
                    if (i != sc && b.cand[i][sr][d] == 1) chainEliminate(b, e, i, sr, d);
                }
            }
        }
}

}  // namespace ineq
