// Chain count: n cells of a line that an unbroken run of signs makes smaller (or larger) than X
// hold n different smaller (larger) digits, so X cannot hold 1..n (or 5 down to 6 - n). With the
// implied inequalities, cells past the run count too when their candidates alone put them below X.
#include <algorithm>
#include <array>
#include <cstddef>

#include "engine/finding.h"
#include "engine/line.h"
#include "engine/techniques.h"
#include "model/colour_commands.h"

namespace ineq {

namespace {

enum class Side { Smaller, Larger };

// [v]: the positions of a line whose largest candidate is at most v, and whose smallest is at least v.
void boundsOfLine(const CandidateMasks& m, Line l, unsigned (&hiAtMost)[6], unsigned (&loAtLeast)[6]) {
    const unsigned* digit = l.isRow ? m.inRow[l.index] : m.inColumn[l.index];
    unsigned below = 0, above = 0;
    for (int v = 1; v <= 5; ++v) {
        loAtLeast[v] = ~below & 0x1Fu;
        below |= digit[v];
        hiAtMost[6 - v] = ~above & 0x1Fu;
        above |= digit[6 - v];
    }
}

// What the technique reads of one line, taken once: it changes no candidate.
struct LineData {
    Line line;
    Int sign[4];   // between positions p and p + 1
    int lo[5], hi[5];
    bool open[5];  // no digit entered
    unsigned openCells = 0;  // bit p when open[p]
    bool anySign = false;
    unsigned smallerSigns = 0, largerSigns = 0;  // bit p: the sign between p and p + 1 has that code
    unsigned hiAtMost[6]{};   // [v]: positions whose largest candidate is at most v
    unsigned loAtLeast[6]{};  // [v]: positions whose smallest candidate is at least v

    LineData(const Board& b, const CandidateMasks& m, Line l) : line(l) {
        boundsOfLine(m, l, hiAtMost, loAtLeast);
        for (int p = 0; p < kSize; ++p) {
            lo[p] = m.lo[line.col(p)][line.row(p)];
            hi[p] = m.hi[line.col(p)][line.row(p)];
            open[p] = line.cand(b, p)[0] == 0;
            openCells |= unsigned(open[p]) << p;
            if (p < 4) {
                sign[p] = line.sign(b, p);
                if (sign[p] == kSmaller) smallerSigns |= 1u << p;
                if (sign[p] == kLarger) largerSigns |= 1u << p;
                anySign = anySign || sign[p] == kSmaller || sign[p] == kLarger;
            }
        }
    }

    // The positions counted for the cell at x: the unbroken runs of signs towards it on both sides
    // and, with the extension, every other cell that its candidates alone put on the counted side
    // (the cells beyond the runs; those inside are counted already).
    unsigned counted(int x, Side s, bool extend) const {
        // Bit p of these: the sign between p and p + 1 says p holds the smaller, or the larger, digit.
        const unsigned towardsX = s == Side::Smaller ? smallerSigns : largerSigns;
        const unsigned awayFromX = s == Side::Smaller ? largerSigns : smallerSigns;
        const unsigned below = (1u << x) - 1;
        // Towards position 0: the run of signs ending at x - 1, up to the first break.
        const unsigned breaks = ~towardsX & below;
        unsigned m = breaks ? below & ~((2u << (highestBit(breaks))) - 1) : below;
        // Towards position 4: the cells x + 1 .. e, where e is the first position from x whose sign
        // does not lead on (position 4 has none).
        const int end = lowestBit((~awayFromX | 0x10u) & ~below);
        m |= ((2u << end) - 1) & ~((2u << x) - 1);
        if (extend) m |= (s == Side::Smaller ? hiAtMost[lo[x]] : loAtLeast[hi[x]]) & ~(1u << x);
        return m;
    }
};

// [towards][away][x]: the positions of the unbroken runs of signs towards x, with bit p of `towards`
// for a sign between p and p + 1 that puts p on the counted side of p + 1, and bit p of `away` for
// one that puts p + 1 on the counted side of p: LineData::counted without the extension.
constexpr auto kRuns = [] {
    std::array<std::array<std::array<unsigned char, 5>, 16>, 16> t{};
    for (unsigned towards = 0; towards < 16; ++towards)
        for (unsigned away = 0; away < 16; ++away)
            for (int x = 0; x < kSize; ++x) {
                unsigned m = 0;
                for (int p = x - 1; p >= 0 && (towards >> p & 1u); --p) m |= 1u << p;
                for (int p = x; p < 4 && (away >> p & 1u); ++p) m |= 2u << p;
                t[towards][away][std::size_t(x)] = (unsigned char)m;
            }
    return t;
}();

// The digits an open cell at x loses, as bits k, without colours: 1..n or 5 down to 6 - n for the
// n cells counted, when n is at least 2.
unsigned lostDigits(const LineData& data, int x, Side s, bool extend) {
    const int n = bitCount(data.counted(x, s, extend));
    const unsigned digits = s == Side::Smaller ? (2u << n) - 2 : 0x3Eu & ~((1u << (6 - n)) - 1);
    return n >= 2 ? digits : 0;
}

void countFor(Board& b, const Engine& e, const LineData& data, int x, Side s, bool extend, int pass) {
    const Line& line = data.line;
    const unsigned chain = data.counted(x, s, extend);
    const int n = bitCount(chain);
    if (n < 2) return;
    const Int* cellX = line.cand(b, x);
    bool colourKey = (e.useII == 1 && coloursFor(e, TechniqueId::II)) || (pass == 0 && coloursFor(e, TechniqueId::CC));
    for (int i = 0; i < n; ++i) {
        int j = s == Side::Smaller ? 1 + i : 5 - i;
        b.elimMark[line.col(x)][line.row(x)][j] = 1;
        if (e.previewMode != 1 || cellX[j] != 1 || !colourKey) continue;
        for (int y = 0; y < kSize; ++y) {
            if (!(chain >> y & 1u)) continue;
            int yc = line.col(y), yr = line.row(y);
            int from = s == Side::Smaller ? 1 : j, to = s == Side::Smaller ? j : 5;
            for (int k = from; k <= to; ++k)
                if (b.cand[yc][yr][k] == 1) b.candColour[yc][yr][k] = colour::kCyan;
        }
    }
}

// The cells at the positions of a mask, as "a1, b1 and c1".
void sayPositions(Finding& f, const Line& line, unsigned positions) {
    const int count = bitCount(positions);
    int i = 0;
    for (unsigned w = positions; w; w &= w - 1, ++i) {
        const int p = lowestBit(w);
        f.say(i == 0 ? "" : i + 1 == count ? " and " : ", ").sayCell(line.col(p), line.row(p));
    }
}

// The count at x on one side as a finding, when it takes a candidate from x: the run of signs in the
// line's order, and the cells past it that the extension counts with the bound that puts them there.
// "chain count: a3, b3 and e3 are each smaller than c3 (along a3 < b3 < c3; e3 is at most 2 and c3
// at least 2), so c3 is at least 4"
[[gnu::noinline, gnu::cold]] void describeCount(FindingListener& listener, const LineData& data, const CandidateMasks& m, int x, Side s,
                   bool extend) {
    const Line& line = data.line;
    const int xc = line.col(x), xr = line.row(x);
    const unsigned gone = lostDigits(data, x, s, extend) & m.cell[xc][xr];
    if (!gone) return;
    const bool smaller = s == Side::Smaller;
    const unsigned counted = data.counted(x, s, extend), run = data.counted(x, s, false), implied = counted & ~run;
    Finding f;
    // A count that takes in cells past the run rests on the implied inequalities too.
    if (implied) f.technique = "cc,ii";
    f.say("chain count: ");
    sayPositions(f, line, counted);
    f.say(" are each ").say(smaller ? "smaller" : "larger").say(" than ").sayCell(xc, xr).say(implied ? " (" : " ");
    if (run) {
        const unsigned span = run | 1u << x;
        const int first = lowestBit(span), last = highestBit(span);
        f.say("along ");
        for (int p = first; p <= last; ++p) {
            f.sayCell(line.col(p), line.row(p));
            if (p < last) f.say(data.sign[p] == kSmaller ? " < " : " > ");
        }
    }
    if (implied) {
        // Each implied cell's bound reaches x's at most, and two cells of a line differ.
        int bound = smaller ? 1 : 5;
        for (unsigned w = implied; w; w &= w - 1)
            bound = smaller ? std::max(bound, data.hi[lowestBit(w)]) : std::min(bound, data.lo[lowestBit(w)]);
        f.say(run ? "; " : "");
        sayPositions(f, line, implied);
        f.say(bitCount(implied) == 1 ? " is " : " are ").say(smaller ? "at most " : "at least ").sayDigit(bound);
        f.say(" and ").sayCell(xc, xr).say(smaller ? " at least " : " at most ");
        f.sayDigit(smaller ? data.lo[x] : data.hi[x]).say(")");
    }
    const int n = bitCount(counted);
    f.say(", so ").sayCell(xc, xr).say(smaller ? " is at least " : " is at most ").sayDigit(smaller ? n + 1 : 5 - n);
    // The preview colours the counted cells' candidates up to the largest digit x loses (down to the
    // smallest, on the larger side); a counted cell without any there shows all of its own.
    const unsigned range = smaller ? (2u << highestBit(gone)) - 2 : kAllDigits & ~((1u << lowestBit(gone)) - 1);
    for (unsigned w = counted; w; w &= w - 1) {
        const int yc = line.col(lowestBit(w)), yr = line.row(lowestBit(w));
        const unsigned shown = m.cell[yc][yr] & range;
        f.addPatternCell(yc, yr, shown ? shown : m.cell[yc][yr], colour::kCyan);
    }
    f.removes[xc][xr] = gone;
    listener.found(f);
}

// The digits each open cell of a line loses, added to `lost`: lostDigits on both sides, read
// straight from the board's signs and entered digits and the candidates' masks.
void loseInLine(const Board& b, const CandidateMasks& m, Line line, bool extend, unsigned (&lost)[5][5]) {
    unsigned openCells = 0, smallerSigns = 0, largerSigns = 0;
    for (int p = 0; p < kSize; ++p) {
        openCells |= unsigned(line.cand(b, p)[0] == 0) << p;
        if (p < 4) {
            const Int sign = line.sign(b, p);
            smallerSigns |= unsigned(sign == kSmaller) << p;
            largerSigns |= unsigned(sign == kLarger) << p;
        }
    }
    // Without signs and without the extension a line has no chain.
    if (!extend && !(smallerSigns | largerSigns)) return;
    // [v]: positions whose largest candidate is at most v, and whose smallest is at least v.
    unsigned hiAtMost[6]{}, loAtLeast[6]{};
    if (extend) boundsOfLine(m, line, hiAtMost, loAtLeast);
    // [n]: the digits lost to n cells counted on the smaller side (1..n), and on the larger (5 down to 6 - n).
    static constexpr unsigned char kSmallerLost[6] = {0, 0, 0x06, 0x0E, 0x1E, 0x3E};
    static constexpr unsigned char kLargerLost[6] = {0, 0, 0x30, 0x38, 0x3C, 0x3E};
    for (unsigned w = openCells; w; w &= w - 1) {
        const int x = lowestBit(w), c = line.col(x), r = line.row(x);
        unsigned smaller = kRuns[smallerSigns][largerSigns][std::size_t(x)];
        unsigned larger = kRuns[largerSigns][smallerSigns][std::size_t(x)];
        if (extend) {
            smaller |= hiAtMost[m.lo[c][r]] & ~(1u << x);
            larger |= loAtLeast[m.hi[c][r]] & ~(1u << x);
        }
        lost[c][r] |= kSmallerLost[bitCount(smaller)] | kLargerLost[bitCount(larger)];
    }
}

}  // namespace

void countChains(Board& b, const Engine& e, const CandidateMasks& m) {
    // Without colours, only the marks of the last pass are needed: it marks all the first marks.
    const bool colours = coloursFor(e, TechniqueId::CC) || coloursFor(e, TechniqueId::II);
    auto markLastPass = [&] {
        unsigned lost[5][5]{};
        for (const bool isRow : {true, false})
            for (int i = 0; i < kSize; ++i) loseInLine(b, m, {isRow, i}, e.useII == 1, lost);
        markCells(b, lost);
    };
    if (!colours && !e.listener) return markLastPass();
    // Without the implied inequalities the second pass would find the marks of the first again and colour nothing.
    const int passes = e.useII == 1 ? 2 : 1;
    // With them the second pass counts every cell the first counts, so it marks all the first marks;
    // the first is needed only for the colours it writes.
    const bool firstColours = coloursFor(e, TechniqueId::CC) || (e.useII == 1 && coloursFor(e, TechniqueId::II));
    const int firstPass = passes == 2 && !firstColours ? 1 : 0;
    const LineData lines[2][5] = {
        {{b, m, {true, 0}}, {b, m, {true, 1}}, {b, m, {true, 2}}, {b, m, {true, 3}}, {b, m, {true, 4}}},
        {{b, m, {false, 0}}, {b, m, {false, 1}}, {b, m, {false, 2}}, {b, m, {false, 3}}, {b, m, {false, 4}}},
    };
    // The findings of the count the run marks by: with the extension, it takes in the plain one.
    if (e.listener) {
        const bool extend = e.useII == 1;
        for (const auto& kind : lines)
            for (const LineData& data : kind) {
                if (!extend && !data.anySign) continue;
                for (unsigned w = data.openCells; w; w &= w - 1)
                    for (Side s : {Side::Smaller, Side::Larger})
                        describeCount(*e.listener, data, m, lowestBit(w), s, extend);
            }
    }
    if (!colours) return markLastPass();
    for (int pass = firstPass; pass < passes; ++pass) {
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
