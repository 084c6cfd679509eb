// Chain count: n cells of a line that an unbroken run of signs makes smaller (or larger) than X
// hold n different smaller (larger) digits, so X cannot hold 1..n (or 5 down to 6 - n). With the
// implied inequalities, cells past the run count too when their candidates alone put them below X.
#include "engine/line.h"

namespace ineq {

namespace {

enum class Side { Smaller, Larger };

struct ChainCells {
    int at[4];
    int n = 0;
    void add(int p) {
        if (n < 4) at[n++] = p;
    }
};

// Whether the cell at q is, by its candidates alone, on the counted side of X.
bool impliedBeyond(const Int* x, const Int* q, Side s) {
    return s == Side::Smaller ? lowest(x) >= highest(q) : highest(x) <= lowest(q);
}

void countFor(Board& b, Engine& e, const Line& line, int x, Side s, bool extend, int pass) {
    const Int* cellX = line.cand(b, x);
    const Int towardsX = s == Side::Smaller ? kSmaller : kLarger;  // sign code of a counted cell before X
    const Int awayFromX = s == Side::Smaller ? kLarger : kSmaller;
    ChainCells chain;
    int p = x - 1;
    while (p >= 0 && line.sign(b, p) == towardsX) chain.add(p--);
    if (extend && p >= 0)
        for (int q = p; q >= 0; --q)
            if (impliedBeyond(cellX, line.cand(b, q), s)) chain.add(q);
    p = x;
    while (p <= 3 && line.sign(b, p) == awayFromX) chain.add(++p);
    if (extend && p <= 3)
        for (int q = p + 1; q <= 4; ++q)
            if (impliedBeyond(cellX, line.cand(b, q), s)) chain.add(q);
    if (chain.n < 2) return;
    bool colourKey = (e.useII == 1 && e.lastKey == 'f') || (pass == 0 && e.lastKey == 'n');
    for (int i = 0; i < chain.n; ++i) {
        int j = s == Side::Smaller ? 1 + i : 5 - i;
        b.elimMark[line.col(x)][line.row(x)][j] = 1;
        if (e.previewMode != 1 || cellX[j] != 1 || !colourKey) continue;
        for (int y = 0; y < chain.n; ++y) {
            int yc = line.col(chain.at[y]), yr = line.row(chain.at[y]);
            int from = s == Side::Smaller ? 1 : j, to = s == Side::Smaller ? j : 5;
            for (int k = from; k <= to; ++k)
                if (b.cand[yc][yr][k] == 1) b.candColour[yc][yr][k] = "c3";
        }
    }
}

}  // namespace

void countChains(Board& b, Engine& e) {
    // Without the implied inequalities the second pass would find the marks of the first again and colour nothing.
    const int passes = e.useII == 1 ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        bool extend = pass == 1 && e.useII == 1;
        for (bool isRow : {true, false})
            for (Side s : {Side::Smaller, Side::Larger})
                for (int index = 0; index < kSize; ++index) {
                    Line line{isRow, index};
                    for (int x = 0; x < kSize; ++x)
                        if (line.cand(b, x)[0] == 0) countFor(b, e, line, x, s, extend, pass);
                }
    }
}

}  // namespace ineq
