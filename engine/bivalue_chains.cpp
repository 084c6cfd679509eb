// Bivalue chains: assume a bivalue start cell lacks digit d and follow the bivalue cells it forces;
// a cell that sees the start cell and a chain cell then holding d cannot hold d either way.
#include <algorithm>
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

// The cells of the column and the row of cell 5c + r, the cell itself among them.
constexpr auto kLineCells = [] {
    std::array<unsigned, 25> t{};
    for (int n = 0; n < 25; ++n) t[n] = kColumnCells[1u << (n / 5)] | kRowCells[1u << (n % 5)];
    return t;
}();

// The bivalue cells with their candidates as bit masks, and one chain grown from a start cell.
struct ChainGrowth {
    unsigned bivalue;                // bit 5c + r for each bivalue cell
    const unsigned (&digits)[5][5];  // bit k for candidate k
    const std::uint32_t (&has)[6];   // [k]: bit 5c + r for each cell with candidate k
    Int value[5][5];                 // the chain: the digit each chain cell is assumed to lack, 0 outside
    unsigned chain = 0;              // bit 5c + r for each chain cell
    unsigned lacking[6]{};           // [v]: bit 5c + r for each chain cell assumed to lack v
    unsigned holding[6]{};           // [v]: bit 5c + r for each chain cell then holding v

    explicit ChainGrowth(const CandidateMasks& m) : bivalue(bivalueCells(m.has)), digits(m.cell), has(m.has) {}

    // The digit cell n = 5c + r outside the chain is assumed to lack when it is examined: the digit
    // held by the mate whose link is examined last among those holding one of its candidates.
    // Links are examined with the mates' index in their line falling, the row mate (i, r) before
    // the column mate (c, i) at index i, and the first that shares a digit decides.
    int valueOf(int n, int c, int r) const {
        const unsigned both = digits[c][r];
        const int low = lowestBit(both), high = highestBit(both);
        const unsigned lowHeld = holding[low] & kLineCells[n], highHeld = holding[high] & kLineCells[n];
        if (!highHeld) return low;
        if (!lowHeld) return high;
        // The place of the last link holding the digit in the order, later links higher: 2i + 1 for
        // the row mate at column i, 2i for the column mate at row i.
        auto rank = [&](unsigned held) {
            const unsigned rowMates = gatherFive<5>(held >> r), columnMates = held >> (5 * c) & 0x1Fu;
            return std::max(rowMates ? 2 * highestBit(rowMates) + 1 : -1, columnMates ? 2 * highestBit(columnMates) : -1);
        };
        return rank(lowHeld) > rank(highHeld) ? low : high;
    }

    void join(int n, int c, int r, int v) {
        value[c][r] = Int(v);
        chain |= 1u << n;
        lacking[v] |= 1u << n;
        const int held = lowestBit(digits[c][r] & ~(1u << v));
        holding[held] |= 1u << n;
        // The cells this one links to: those of its lines that have the digit it holds.
        linked |= has[held] & kLineCells[n];
    }

    // Sweeps over the bivalue cells until a sweep adds none; the link examined last sets a cell's value.
    // A sweep visits, in order, the cells not in the chain that share a line with a chain cell; the
    // cells it adds are those with a chain cell in their lines that holds one of their candidates,
    // so it goes from one such cell to the next above it, and a new sweep starts only where one
    // lies below. The growth may stop once every cell of `wanted` is in the chain.
    void grow(int sc, int sr, int d, unsigned wanted) {
        std::memset(value, 0, sizeof value);
        for (int v = 0; v <= 5; ++v) lacking[v] = holding[v] = 0;
        chain = 0;
        linked = 0;
        join(5 * sc + sr, sc, sr, d);
        for (unsigned above = ~0u;;) {
            const unsigned joining = bivalue & ~chain & linked;
            if (!joining) break;
            const unsigned next = joining & above ? joining & above : joining;
            const int n = lowestBit(next);
            const int c = n / 5, r = n % 5;
            join(n, c, r, valueOf(n, c, r));
            if ((wanted & ~chain) == 0) break;
            above = ~1u << n;
        }
    }

  private:
    unsigned linked = 0;  // bit 5c + r for each cell in a line of a chain cell with the digit that one holds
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
    ChainGrowth growth(m);
    // [k]: bit 5c + r for each cell with candidate k.
    const std::uint32_t (&withDigit)[6] = m.has;
    const bool colours = coloursFor(e, TechniqueId::CH);
    for (unsigned starts = growth.bivalue; starts; starts &= starts - 1) {
        const int sc = lowestBit(starts) / 5, sr = lowestBit(starts) % 5;
        const int digits[2] = {lowestBit(m.cell[sc][sr]), highestBit(m.cell[sc][sr])};
        for (int di = 0; di < 2; ++di) {
            const int d = digits[di];
            // The cells that see the start cell and still have d: without them the chain marks nothing.
            const unsigned columnTargets = m.inColumn[sc][d] & ~(1u << sr), rowTargets = m.inRow[sr][d] & ~(1u << sc);
            if (!columnTargets && !rowTargets) continue;
            // A witness is a bivalue cell with d in a line of a target; without one the chain marks,
            // colours and tells nothing, so it need not be grown.
            const unsigned seeingTargets = (columnTargets ? kColumnCells[1u << sc] : 0u) | kRowCells[columnTargets] |
                                           (rowTargets ? kRowCells[1u << sr] : 0u) | kColumnCells[rowTargets];
            const unsigned possibleWitnesses = growth.bivalue & withDigit[d] & seeingTargets & ~(1u << (5 * sc + sr));
            if (!possibleWitnesses) continue;
            // The marks rest only on the witnesses, and a chain cell stays in the chain with its value:
            // once each possible witness is in the chain they are settled. The tellings and the colours
            // show the whole chain.
            growth.grow(sc, sr, d, e.listener || colours ? ~0u : possibleWitnesses);
            // The witnesses: chain cells not assumed to lack d that still have it.
            const unsigned witnesses = growth.chain & ~growth.lacking[d] & withDigit[d];
            // Only the possible ones see a target other than themselves.
            if (!(witnesses & possibleWitnesses)) continue;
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
