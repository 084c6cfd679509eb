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

// The bivalue cells with their candidates as bit masks, and where the chain stands by column and row.
struct ChainGrowth {
    int cells[25][2];
    int count = 0;
    unsigned digits[5][5];  // bit k for candidate k
    unsigned inColumn[5], inRow[5];  // bit i: chain cell at row i of the column, column i of the row

    explicit ChainGrowth(const CandidateMasks& m, const Engine& e) {
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r) {
                digits[c][r] = m.cell[c][r];
                if (e.isBivalue[c][r] == 1) {
                    cells[count][0] = c;
                    cells[count][1] = r;
                    ++count;
                }
            }
    }

    // The first digit other than v that both cells have as a candidate, or 0.
    int shared(int c1, int r1, int c2, int r2, int v) const {
        const unsigned both = digits[c1][r1] & digits[c2][r2] & ~(1u << v);
        return both ? __builtin_ctz(both) : 0;
    }

    void join(int c, int r) {
        inColumn[c] |= 1u << r;
        inRow[r] |= 1u << c;
    }

    // Sweeps over the bivalue cells until a sweep adds none; the link examined last sets a cell's value.
    void grow(Engine& e, int sc, int sr) {
        for (int i = 0; i < kSize; ++i) inColumn[i] = inRow[i] = 0;
        join(sc, sr);
        for (bool added = true; added;) {
            added = false;
            for (int n = 0; n < count; ++n) {
                const int c = cells[n][0], r = cells[n][1];
                if (e.chainValue[c][r] != 0 || !(inColumn[c] | inRow[r])) continue;
                for (int i = 0; i < kSize; ++i) {
                    if (i != r && (inColumn[c] >> i & 1u))
                        if (int w = shared(c, r, c, i, e.chainValue[c][i])) e.chainValue[c][r] = Int(w);
                    if (i != c && (inRow[r] >> i & 1u))
                        if (int w = shared(c, r, i, r, e.chainValue[i][r])) e.chainValue[c][r] = Int(w);
                }
                if (e.chainValue[c][r] != 0) {
                    join(c, r);
                    added = true;
                }
            }
        }
    }
};

}  // namespace

void findBivalueChains(Board& b, Engine& e) { findBivalueChains(b, e, CandidateMasks(b)); }

void findBivalueChains(Board& b, Engine& e, const CandidateMasks& m) {
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) e.isBivalue[c][r] = bitCount(m.cell[c][r]) == 2;
    ChainGrowth growth(m, e);
    for (int sc = 0; sc < kSize; ++sc)
        for (int sr = 0; sr < kSize; ++sr) {
            if (e.isBivalue[sc][sr] != 1) continue;
            const int digits[2] = {__builtin_ctz(m.cell[sc][sr]), 31 - __builtin_clz(m.cell[sc][sr])};
            for (int d : digits) {
                for (auto& column : e.chainValue)
                    for (Int& v : column) v = 0;
                e.chainValue[sc][sr] = Int(d);
                growth.grow(e, sc, sr);
                for (int i = 0; i < kSize; ++i) {
                    if (i != sr && b.cand[sc][i][d] == 1) chainEliminate(b, e, sc, i, d);
                    if (i != sc && b.cand[i][sr][d] == 1) chainEliminate(b, e, i, sr, d);
                }
            }
        }
}

}  // namespace ineq
