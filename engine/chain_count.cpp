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

// What the technique reads of one line, taken once: it changes no candidate.
struct LineData {
    Line line;
    Int sign[4];     // between positions p and p + 1
    int lo[5], hi[5];
    bool open[5];    // no digit entered
    bool anySign = false;

    LineData(const Board& b, Line l) : line(l) {
        for (int p = 0; p < kSize; ++p) {
            const Int* cell = line.cand(b, p);
            lo[p] = lowest(cell);
            hi[p] = highest(cell);
            open[p] = cell[0] == 0;
            if (p < 4) {
                sign[p] = line.sign(b, p);
                anySign = anySign || sign[p] == kSmaller || sign[p] == kLarger;
            }
        }
    }
    // Whether the cell at q is, by its candidates alone, on the counted side of the cell at x.
    bool impliedBeyond(int x, int q, Side s) const { return s == Side::Smaller ? lo[x] >= hi[q] : hi[x] <= lo[q]; }
};

void countFor(Board& b, Engine& e, const LineData& data, int x, Side s, bool extend, int pass) {
    const Line& line = data.line;
    const Int towardsX = s == Side::Smaller ? kSmaller : kLarger;  // sign code of a counted cell before X
    const Int awayFromX = s == Side::Smaller ? kLarger : kSmaller;
    ChainCells chain;
    int p = x - 1;
    while (p >= 0 && data.sign[p] == towardsX) chain.add(p--);
    if (extend && p >= 0)
        for (int q = p; q >= 0; --q)
            if (data.impliedBeyond(x, q, s)) chain.add(q);
    p = x;
    while (p <= 3 && data.sign[p] == awayFromX) chain.add(++p);
    if (extend && p <= 3)
        for (int q = p + 1; q <= 4; ++q)
            if (data.impliedBeyond(x, q, s)) chain.add(q);
    if (chain.n < 2) return;
    const Int* cellX = line.cand(b, x);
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
    const LineData lines[2][5] = {
        {{b, {true, 0}}, {b, {true, 1}}, {b, {true, 2}}, {b, {true, 3}}, {b, {true, 4}}},
        {{b, {false, 0}}, {b, {false, 1}}, {b, {false, 2}}, {b, {false, 3}}, {b, {false, 4}}},
    };
    for (int pass = 0; pass < passes; ++pass) {
        bool extend = pass == 1 && e.useII == 1;
        for (const auto& kind : lines)  // rows first, then columns
            for (Side s : {Side::Smaller, Side::Larger})
                for (const LineData& data : kind) {
                    // Without signs and without the extension a line has no chain.
                    if (!extend && !data.anySign) continue;
                    for (int x = 0; x < kSize; ++x)
                        if (data.open[x]) countFor(b, e, data, x, s, extend, pass);
                }
    }
}

}  // namespace ineq
