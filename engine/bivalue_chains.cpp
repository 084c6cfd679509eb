// Bivalue chains: assume a bivalue start cell lacks digit d and follow the bivalue cells it forces;
// a cell that sees the start cell and a chain cell then holding d cannot hold d either way.
#include <array>
#include <cstdint>
#include <cstring>

#include "engine/engine.h"
#include "engine/finding.h"
#include "engine/techniques.h"
#include "model/colour_commands.h"

namespace ineq {

namespace {

// The cells of the columns, and of the rows, of a five-bit mask, as bits 5c + r.
constexpr auto kColumnCells = [] {
    std::array<unsigned, 32> t{};
    for (unsigned m = 0; m < 32; ++m)
        for (int c = 0; c < kSize; ++c)
            if (m >> c & 1u) t[m] |= 0x1Fu << (5 * c);
    return t;
}();
constexpr auto kRowCells = [] {
    std::array<unsigned, 32> t{};
    for (unsigned m = 0; m < 32; ++m)
        for (int r = 0; r < kSize; ++r)
            if (m >> r & 1u) t[m] |= 0x108421u << r;
    return t;
}();

// The bivalue cells with their candidates as bit masks, and one chain grown from a start cell.
struct ChainGrowth {
    int cells[25][2];
    int count = 0;
    unsigned bivalue = 0;            // bit 5c + r for each bivalue cell
    const unsigned (&digits)[5][5];  // bit k for candidate k
    Int value[5][5];                 // the chain: the digit each chain cell is assumed to lack, 0 outside
    unsigned inColumn[5], inRow[5];  // bit i: chain cell at row i of the column, column i of the row
    unsigned chain = 0;              // bit 5c + r for each chain cell
    unsigned lacking[6]{};           // [v]: bit 5c + r for each chain cell assumed to lack v

    ChainGrowth(const CandidateMasks& m, const Int (&isBivalue)[5][5]) : digits(m.cell) {
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r)
                if (isBivalue[c][r] == 1) {
                    bivalue |= 1u << (5 * c + r);
                    cells[count][0] = c;
                    cells[count][1] = r;
                    ++count;
                }
    }

    // The first digit other than v that both cells have as a candidate, or 0.
    int shared(int c1, int r1, int c2, int r2, int v) const {
        const unsigned both = digits[c1][r1] & digits[c2][r2] & ~(1u << v);
        return both ? lowestBit(both) : 0;
    }

    void join(int c, int r) {
        inColumn[c] |= 1u << r;
        inRow[r] |= 1u << c;
    }

    // Sweeps over the bivalue cells until a sweep adds none; the link examined last sets a cell's value.
    // A sweep visits, in order, the cells not in the chain that share a line with a chain cell.
    void grow(int sc, int sr, int d) {
        std::memset(value, 0, sizeof value);
        value[sc][sr] = Int(d);
        for (int i = 0; i < kSize; ++i) inColumn[i] = inRow[i] = 0;
        join(sc, sr);
        for (unsigned& lack : lacking) lack = 0;
        chain = 1u << (5 * sc + sr);
        lacking[d] = chain;
        unsigned columns = 1u << sc, rows = 1u << sr;
        auto waiting = [&] { return bivalue & ~chain & (kColumnCells[columns] | kRowCells[rows]); };
        for (bool added = true; added;) {
            added = false;
            for (unsigned w = waiting(); w; w &= w - 1) {
                const int n = lowestBit(w), c = n / 5, r = n % 5;
                // The mates in the order the links are examined (rows i rising, the column mate
                // first); the last one sharing a digit sets the value, so look from the end.
                const unsigned columnMates = inColumn[c] & ~(1u << r), rowMates = inRow[r] & ~(1u << c);
                for (int i = kSize - 1; i >= 0 && value[c][r] == 0; --i) {
                    if (rowMates >> i & 1u)
                        if (int v = shared(c, r, i, r, value[i][r])) value[c][r] = Int(v);
                    if (value[c][r] == 0 && (columnMates >> i & 1u))
                        if (int v = shared(c, r, c, i, value[c][i])) value[c][r] = Int(v);
                }
                if (value[c][r] == 0) continue;
                join(c, r);
                chain |= 1u << n;
                lacking[value[c][r]] |= 1u << n;
                columns |= 1u << c;
                rows |= 1u << r;
                added = true;
                // Later cells may now share a line with the chain.
                w = waiting() & (~1u << n);
                w |= 1u << n;  // cleared by the loop step
            }
        }
    }
};

// Colours the chain of a finding: its candidates in cyan where nothing is painted yet, digit d in green.
void showChain(Board& b, const ChainGrowth& g, int d) {
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            if (g.value[c][r] == 0) continue;
            for (int k = 1; k <= 5; ++k)
                if (b.cand[c][r][k] == 1 && (!b.candColour[c][r][k] || !*b.candColour[c][r][k]))
                    b.candColour[c][r][k] = colour::kCyan;
            if (b.cand[c][r][d] == 1) b.candColour[c][r][d] = colour::kGreen;
        }
}

// Cells as "a1, b2 and c3".
void sayCells(Finding& f, const int (*cells)[2], int count) {
    for (int i = 0; i < count; ++i) {
        f.say(i == 0 ? "" : i + 1 == count ? " and " : ", ");
        f.sayCell(cells[i][0], cells[i][1]);
    }
}

// The findings of one grown chain from (sc, sr) without d, one for each witness that marks a target:
// the path the assumption forces from the start to that witness, and the targets that see both.
// Each target goes to the first witness, nearest the start, that it sees.
[[gnu::noinline, gnu::cold]] void describeChain(FindingListener& listener, const ChainGrowth& g, int sc, int sr, int d, unsigned witnesses,
                   unsigned columnTargets, unsigned rowTargets) {
    // The chain cells in the order a search from the start reaches them, each with the cell that
    // forces it: a chain cell holding v makes a chain cell in its lines assumed to lack v lack it.
    int order[25], from[25];
    int count = 1;
    order[0] = 5 * sc + sr;
    from[0] = -1;
    unsigned reached = 1u << order[0];
    for (int i = 0; i < count; ++i) {
        const int yc = order[i] / 5, yr = order[i] % 5;
        const int held = lowestBit(g.digits[yc][yr] & ~(1u << g.value[yc][yr]));
        const unsigned lines = kColumnCells[1u << yc] | kRowCells[1u << yr];
        for (unsigned w = g.chain & lines & ~reached; w; w &= w - 1) {
            const int n = lowestBit(w);
            if (g.value[n / 5][n % 5] != held) continue;
            reached |= 1u << n;
            order[count] = n;
            from[count++] = i;
        }
    }
    int targets[10][2], targetCount = 0;
    for (int i = 0; i < kSize; ++i) {
        if (columnTargets >> i & 1u) targets[targetCount][0] = sc, targets[targetCount++][1] = i;
        if (rowTargets >> i & 1u) targets[targetCount][0] = i, targets[targetCount++][1] = sr;
    }
    bool assigned[10]{};
    for (int w = 0; w < count; ++w) {
        const int wc = order[w] / 5, wr = order[w] % 5;
        if (!(witnesses >> order[w] & 1u)) continue;
        const unsigned lines = kColumnCells[1u << wc] | kRowCells[1u << wr];
        int seeing[10][2], seeingCount = 0;
        for (int t = 0; t < targetCount; ++t) {
            const int n = 5 * targets[t][0] + targets[t][1];
            if (assigned[t] || n == order[w] || !(lines >> n & 1u)) continue;
            assigned[t] = true;
            seeing[seeingCount][0] = targets[t][0];
            seeing[seeingCount++][1] = targets[t][1];
        }
        if (seeingCount == 0) continue;
        // "bivalue chain: if a1 is not 1 then a1 = 2, a3 = 3, d3 = 1, so 1 is in a1 or d3, and d1 sees both"
        int path[25], length = 0;
        for (int i = w; i >= 0; i = from[i]) path[length++] = order[i];
        Finding f;
        f.say("bivalue chain: if ").sayCell(sc, sr).say(" is not ").sayDigit(d).say(" then ");
        for (int i = length - 1; i >= 0; --i) {
            const int c = path[i] / 5, r = path[i] % 5;
            f.sayCell(c, r).say(" = ").sayDigit(lowestBit(g.digits[c][r] & ~(1u << g.value[c][r])));
            f.say(i > 0 ? ", " : "");
            if (g.digits[c][r] >> d & 1u) f.addPattern(c, r, d, colour::kGreen);
            f.addPatternCell(c, r, g.digits[c][r], colour::kCyan);
        }
        f.say(", so ").sayDigit(d).say(" is in ").sayCell(sc, sr).say(" or ").sayCell(wc, wr).say(", and ");
        sayCells(f, seeing, seeingCount);
        f.say(seeingCount == 1 ? " sees both" : " see both");
        for (int t = 0; t < seeingCount; ++t) f.remove(seeing[t][0], seeing[t][1], d);
        listener.found(f);
    }
}

}  // namespace

void findBivalueChains(Board& b, const Engine& e, const CandidateMasks& m) {
    // The cells with exactly two candidates as the run found them, the possible links of a chain.
    Int isBivalue[5][5];
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) isBivalue[c][r] = bitCount(m.cell[c][r]) == 2;
    ChainGrowth growth(m, isBivalue);
    // [k]: bit 5c + r for each cell with candidate k.
    const std::uint32_t (&withDigit)[6] = m.has;
    const bool colours = coloursFor(e, TechniqueId::CH);
    for (int n = 0; n < growth.count; ++n) {
        const int sc = growth.cells[n][0], sr = growth.cells[n][1];
        const int digits[2] = {lowestBit(m.cell[sc][sr]), highestBit(m.cell[sc][sr])};
        for (int di = 0; di < 2; ++di) {
            const int d = digits[di];
            // The cells that see the start cell and still have d: without them the chain marks nothing.
            const unsigned columnTargets = m.inColumn[sc][d] & ~(1u << sr), rowTargets = m.inRow[sr][d] & ~(1u << sc);
            if (!columnTargets && !rowTargets) continue;
            growth.grow(sc, sr, d);
            // The witnesses: chain cells not assumed to lack d that still have it.
            const unsigned witnesses = growth.chain & ~growth.lacking[d] & withDigit[d];
            if (e.listener) describeChain(*e.listener, growth, sc, sr, d, witnesses, columnTargets, rowTargets);
            // Marks d in (tc, tr) when a witness stands in its lines, outside the cell itself.
            auto eliminate = [&](int tc, int tr) {
                const unsigned lines = kColumnCells[1u << tc] | kRowCells[1u << tr];
                const bool seen = (witnesses & lines & ~(1u << (5 * tc + tr))) != 0;
                b.elimMark[tc][tr][d] = seen ? Int(1) : b.elimMark[tc][tr][d];
                if (colours && seen) showChain(b, growth, d);
            };
            for (int i = 0; i < kSize; ++i) {
                if (columnTargets >> i & 1u) eliminate(sc, i);
                if (rowTargets >> i & 1u) eliminate(i, sr);
            }
        }
    }
}

}  // namespace ineq
