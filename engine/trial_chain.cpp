#include "engine/trial_chain.h"

#include <algorithm>
#include <bit>

#include "engine/masks.h"
#include "model/colour_commands.h"

namespace ineq {

namespace {

constexpr int entryAt(int cell, int digit) { return 25 * (digit - 1) + cell; }
constexpr int columnOf(int cell) { return cell / 5; }
constexpr int rowOf(int cell) { return cell % 5; }
// The cell at position p of a line: 0..4 the columns, 5..9 the rows.
constexpr int cellOfLine(int line, int p) { return line < 5 ? 5 * line + p : 5 * p + (line - 5); }

// The signs of a board as (first cell, second cell, code), the first left of or above the second,
// across then down, as the pruning takes them.
template <typename F>
void forEachSign(const Board& b, F f) {
    for (int c = 0; c < kSize - 1; ++c)
        for (int r = 0; r < kSize; ++r)
            if (const Int code = b.relation[c][r][kAcross]; code == kSmaller || code == kLarger) f(5 * c + r, 5 * c + r + 5, code);
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize - 1; ++r)
            if (const Int code = b.relation[c][r][kDown]; code == kSmaller || code == kLarger) f(5 * c + r, 5 * c + r + 1, code);
}

Finding& sayCellAt(Finding& f, int cell) { return f.sayCell(columnOf(cell), rowOf(cell)); }

Finding& sayLineAt(Finding& f, int line) { return line < 5 ? f.sayColumn(line) : f.sayRow(line - 5); }

// The sign between two neighbouring cells as the board shows it: "c3 < c4", the left or upper cell first.
Finding& saySign(Finding& f, int cell, int other, bool cellSmaller) {
    const bool cellFirst = cell < other;
    sayCellAt(f, cellFirst ? cell : other).say(cellFirst == cellSmaller ? " < " : " > ");
    return sayCellAt(f, cellFirst ? other : cell);
}

}  // namespace

Chain::Chain(const Board& b, const unsigned (&cells)[25]) : b_(&b) {
    for (int at = 0; at < 25; ++at) {
        cand_[at] = start_[at] = cells[at] & kAllDigits;
        const bool single = cand_[at] != 0 && (cand_[at] & (cand_[at] - 1)) == 0;
        entered_[at] = single ? (unsigned char)lowestBit(cand_[at]) : 0;
        enteredBy_[at] = kNoFact;
    }
    for (short& fact : removedBy_) fact = kNoFact;
}

int Chain::assume(int cell, int digit) {
    ChainFact fact{ChainFact::kAssumed, (unsigned char)cell, (unsigned char)digit};
    enter(cell, digit, fact);
    return enteredBy_[cell];
}

int Chain::removalsOf(int cell, unsigned digits, short (&out)[5]) const {
    int n = 0;
    for (unsigned w = digits & kAllDigits; w; w &= w - 1)
        if (const short fact = removedBy_[entryAt(cell, lowestBit(w))]; fact != kNoFact) out[n++] = fact;
    return n;
}

void Chain::remove(int cell, int digit, ChainFact fact) {
    fact.cell = (unsigned char)cell;
    fact.digit = (unsigned char)digit;
    cand_[cell] &= ~digitBit(digit);
    removedBy_[entryAt(cell, digit)] = short(facts_.size());
    facts_.push_back(fact);
}

void Chain::enter(int cell, int digit, ChainFact fact) {
    entered_[cell] = (unsigned char)digit;
    enteredBy_[cell] = short(facts_.size());
    spread_[cell] = false;
    facts_.push_back(fact);
}

// Each entry not yet spread takes the cell's other digits and its digit from the cell's lines.
void Chain::spreadEntries() {
    for (int at = 0; at < 25; ++at) {
        if (entered_[at] == 0 || spread_[at]) continue;
        spread_[at] = true;
        const int d = entered_[at];
        ChainFact byEntry{ChainFact::kByEntry, 0, 0};
        if (enteredBy_[at] != kNoFact) {
            byEntry.premises[byEntry.premiseCount++] = enteredBy_[at];
            byEntry.generation = facts_[std::size_t(enteredBy_[at])].generation;
        }
        for (unsigned w = cand_[at] & ~digitBit(d); w; w &= w - 1) remove(at, lowestBit(w), byEntry);
        for (int i = 0; i < kSize; ++i) {
            const int inColumn = 5 * columnOf(at) + i, inRow = 5 * i + rowOf(at);
            if (inColumn != at && (cand_[inColumn] & digitBit(d))) remove(inColumn, d, byEntry);
            if (inRow != at && (cand_[inRow] & digitBit(d))) remove(inRow, d, byEntry);
        }
    }
}

// The deduction that rests on the fewest steps before it (the earliest a reader could make), the
// first in this order among equals: the only place of a digit in a column, then in a row (in a cell
// with other digits left), a cell's one digit left, a sign's bound on its larger cell, then on its
// smaller one; none when nothing is left to deduce.
std::optional<Chain::Deduction> Chain::earliestDeduction() const {
    std::optional<Deduction> best;
    auto offer = [&](const ChainFact& fact, const short* premises, int count, unsigned gone) {
        int generation = 0;
        for (int i = 0; i < count; ++i) generation = std::max(generation, facts_[std::size_t(premises[i])].generation);
        if (!best || generation + 1 < best->generation) best = Deduction{fact, gone, generation + 1};
    };
    for (int line = 0; line < 10; ++line)
        for (int k = 1; k <= 5; ++k) {
            int place = -1, places = 0;
            for (int p = 0; p < kSize; ++p)
                if (cand_[cellOfLine(line, p)] & digitBit(k)) place = cellOfLine(line, p), ++places;
            if (places != 1 || entered_[place] != 0 || bitCount(cand_[place]) < 2) continue;
            ChainFact fact{ChainFact::kHidden, (unsigned char)place, (unsigned char)k};
            fact.line = (unsigned char)line;
            for (int p = 0; p < kSize; ++p)
                if (cellOfLine(line, p) != place) {
                    short one[5];
                    if (removalsOf(cellOfLine(line, p), digitBit(k), one)) fact.premises[fact.premiseCount++] = one[0];
                }
            offer(fact, fact.premises, fact.premiseCount, 0);
        }
    for (int at = 0; at < 25; ++at) {
        if (entered_[at] != 0 || bitCount(cand_[at]) != 1) continue;
        const int k = lowestBit(cand_[at]);
        ChainFact fact{ChainFact::kNaked, (unsigned char)at, (unsigned char)k};
        fact.premiseCount = (unsigned char)removalsOf(at, kAllDigits & ~digitBit(k), fact.premises);
        offer(fact, fact.premises, fact.premiseCount, 0);
    }
    // A sign's bound rests on the removals that made the neighbour's bound: those below its smallest
    // digit for the larger cell, those above its largest for the smaller one.
    forEachSign(*b_, [&](int first, int second, Int code) {
        const int small = code == kSmaller ? first : second, large = code == kSmaller ? second : first;
        if (cand_[small] == 0 || cand_[large] == 0) return;
        short premises[5];
        const int lo = lowestBit(cand_[small]), hi = highestBit(cand_[large]);
        if (const unsigned gone = cand_[large] & ((2u << lo) - 1))
            offer({ChainFact::kBySign, (unsigned char)large, 0, 0, (unsigned char)small, false}, premises,
                  removalsOf(small, digitBit(lo) - 1, premises), gone);
        if (const unsigned gone = cand_[small] & ~((1u << hi) - 1))
            offer({ChainFact::kBySign, (unsigned char)small, 0, 0, (unsigned char)large, true}, premises,
                  removalsOf(large, kAllDigits & ~((2u << hi) - 1), premises), gone);
    });
    return best;
}

void Chain::make(Deduction d) {
    ChainFact& fact = d.fact;
    fact.generation = d.generation;
    if (fact.kind != ChainFact::kBySign) {
        enter(fact.cell, fact.digit, fact);
        return;
    }
    // Each digit the bound takes, with the neighbour's removals it rests on.
    fact.group = ++groups_;
    const int cell = fact.cell;
    for (unsigned gone = d.gone; gone; gone &= gone - 1) {
        const int k = lowestBit(gone);
        const unsigned under = fact.smaller ? kAllDigits & ~((2u << k) - 1) : digitBit(k) - 1;
        fact.premiseCount = (unsigned char)removalsOf(fact.other, under, fact.premises);
        remove(cell, k, fact);
    }
}

int Chain::saidFor(const short* premises, int count) const {
    std::vector<char> seen(facts_.size(), 0);
    std::vector<short> todo(premises, premises + count);
    int said = 0, lastGroup = 0;
    while (!todo.empty()) {
        const short at = todo.back();
        todo.pop_back();
        if (seen[std::size_t(at)]) continue;
        seen[std::size_t(at)] = 1;
        const ChainFact& f = facts_[std::size_t(at)];
        said += f.kind == ChainFact::kNaked || f.kind == ChainFact::kHidden ||
                (f.kind == ChainFact::kBySign && f.group != lastGroup);
        if (f.kind == ChainFact::kBySign) lastGroup = f.group;
        todo.insert(todo.end(), f.premises, f.premises + f.premiseCount);
    }
    return said;
}

// Of the contradictions the candidates show, the one whose proof says the fewest steps: a cell
// without a digit, a digit without a place in a line, a sign between two entries that breaks.
bool Chain::findEnd() {
    ChainEnd best;
    int bestSaid = 0;
    auto consider = [&](ChainEnd e) {
        const int said = saidFor(e.premises, e.premiseCount);
        if (best.kind == ChainEnd::kNone || said < bestSaid) best = e, bestSaid = said;
    };
    for (int at = 0; at < 25; ++at)
        if (cand_[at] == 0) {
            ChainEnd e{ChainEnd::kEmptyCell, (unsigned char)at};
            e.premiseCount = (unsigned char)removalsOf(at, kAllDigits, e.premises);
            consider(e);
        }
    for (int line = 0; line < 10; ++line)
        for (int k = 1; k <= 5; ++k) {
            bool placed = false;
            for (int p = 0; p < kSize; ++p) placed = placed || (cand_[cellOfLine(line, p)] & digitBit(k));
            if (placed) continue;
            ChainEnd e{ChainEnd::kNoPlace, 0, 0, (unsigned char)k, (unsigned char)line};
            for (int p = 0; p < kSize; ++p) {
                short one[5];
                if (removalsOf(cellOfLine(line, p), digitBit(k), one)) e.premises[e.premiseCount++] = one[0];
            }
            consider(e);
        }
    forEachSign(*b_, [&](int first, int second, Int code) {
        const int a = entered_[first], z = entered_[second];
        if (a == 0 || z == 0 || (code == kSmaller ? a < z : a > z)) return;
        ChainEnd e{ChainEnd::kSignBroken, (unsigned char)first, (unsigned char)second};
        e.firstSmaller = code == kSmaller;
        for (const int at : {first, second})
            if (enteredBy_[at] != kNoFact) e.premises[e.premiseCount++] = enteredBy_[at];
        consider(e);
    });
    end_ = best;
    return best.kind != ChainEnd::kNone;
}

bool Chain::follow() {
    for (;;) {
        spreadEntries();
        if (findEnd()) return true;
        const std::optional<Deduction> next = earliestDeduction();
        if (!next) return false;
        make(*next);
    }
}

bool TrialProof::prove(const Board& b, const unsigned (&cells)[25], int col, int row, int digit, int depth) {
    root_.emplace(Chain(b, cells));
    root_->assumption = root_->chain.assume(5 * col + row, digit);
    depth_ = depth;
    if (!proveNode(*root_, depth)) return false;
    collectNeeds(*root_);
    steps_ = countSteps(*root_);
    return true;
}

bool TrialProof::proveNode(Node& n, int depth) {
    if (n.chain.follow()) return true;
    if (depth <= 1) return false;
    unsigned cells[25];
    DigitPlanes p;
    for (int at = 0; at < 25; ++at) {
        cells[at] = n.chain.cell(at);
        for (int k = 1; k <= 5; ++k) p.has[k] |= std::uint32_t(cells[at] >> k & 1u) << at;
    }
    const std::uint32_t open = p.open();
    if (open == 0) return false;
    n.split = std::countr_zero(trialSplitCell(p));
    for (unsigned w = cells[n.split]; w; w &= w - 1) {
        Node branch(n.chain);
        branch.assumption = branch.chain.assume(n.split, lowestBit(w));
        n.branches.push_back(std::move(branch));
        if (!proveNode(n.branches.back(), depth - 1)) return false;
    }
    return true;
}

// Marks in n.need every fact the proof of n says or rests on: what its contradiction follows from,
// or what its branches rest on from before their assumption, with the facts that left the split
// cell only the digits it tries.
void TrialProof::collectNeeds(Node& n) {
    const std::vector<ChainFact>& facts = n.chain.facts();
    n.need.assign(facts.size(), 0);
    std::vector<short> todo;
    if (n.chain.end().kind != ChainEnd::kNone) {
        todo.assign(n.chain.end().premises, n.chain.end().premises + n.chain.end().premiseCount);
    } else {
        short gone[5];
        const int count = n.chain.removalsOf(n.split, kAllDigits & ~n.chain.cell(n.split), gone);
        todo.assign(gone, gone + count);
        for (Node& branch : n.branches) {
            collectNeeds(branch);
            for (int at = 0; at < branch.assumption; ++at)
                if (branch.need[std::size_t(at)]) todo.push_back(short(at));
        }
    }
    while (!todo.empty()) {
        const short at = todo.back();
        todo.pop_back();
        if (n.need[std::size_t(at)]) continue;
        n.need[std::size_t(at)] = 1;
        const ChainFact& f = facts[std::size_t(at)];
        todo.insert(todo.end(), f.premises, f.premises + f.premiseCount);
    }
}

namespace {

// True when the fact is said: an entry, or the first removal of a sign's application.
bool isSaid(const std::vector<ChainFact>& facts, const std::vector<char>& need, std::size_t at) {
    const ChainFact& f = facts[at];
    if (!need[at]) return false;
    if (f.kind == ChainFact::kNaked || f.kind == ChainFact::kHidden) return true;
    if (f.kind != ChainFact::kBySign) return false;
    for (std::size_t before = at; before-- > 0 && facts[before].kind == ChainFact::kBySign && facts[before].group == f.group;)
        if (need[before]) return false;
    return true;
}

}  // namespace

int TrialProof::countSteps(const Node& n) {
    int steps = 0;
    const std::vector<ChainFact>& facts = n.chain.facts();
    for (std::size_t at = std::size_t(n.assumption) + 1; at < facts.size(); ++at) steps += isSaid(facts, n.need, at);
    if (n.split >= 0) ++steps;
    for (const Node& branch : n.branches) steps += countSteps(branch);
    return steps;
}

namespace {

// The bound a sign's neighbour gives at the fact at, as the reader knows it there: the neighbour's
// digits less those that the facts said so far, and the entries they make, have taken.
int boundKnownAt(const Chain& chain, const std::vector<char>& need, std::size_t at) {
    const std::vector<ChainFact>& facts = chain.facts();
    const ChainFact& x = facts[at];
    auto known = [&](short p) {
        if (p == Chain::kNoFact || std::size_t(p) > at) return false;
        const ChainFact& y = facts[std::size_t(p)];
        return need[std::size_t(p)] || (y.kind == ChainFact::kByEntry && (y.premiseCount == 0 || need[std::size_t(y.premises[0])]));
    };
    unsigned left = 0;
    for (unsigned w = chain.startingCell(x.other); w; w &= w - 1)
        if (!known(chain.removalOf(x.other, lowestBit(w)))) left |= w & (~w + 1);
    if (left == 0) return 0;
    return x.smaller ? highestBit(left) - 1 : lowestBit(left) + 1;
}

// One said step: "b3 = 2 (only place for 2 in row 3)", "a3 = 1 (only digit left)" or "d2 is at
// most 3 (d2 < d3)".
void sayStep(const Chain& chain, const std::vector<char>& need, std::size_t at, Finding& f) {
    const ChainFact& x = chain.facts()[at];
    if (x.kind == ChainFact::kBySign) {
        sayCellAt(f, x.cell).say(x.smaller ? " is at most " : " is at least ").sayDigit(boundKnownAt(chain, need, at));
        saySign(f.say(" ("), x.cell, x.other, x.smaller).say(")");
        return;
    }
    sayCellAt(f, x.cell).say(" = ").sayDigit(x.digit);
    f.addPattern(columnOf(x.cell), rowOf(x.cell), x.digit, colour::kCyan);
    if (x.kind == ChainFact::kNaked) {
        f.say(" (only digit left)");
    } else {
        f.say(" (only place for ").sayDigit(x.digit).say(" in ");
        sayLineAt(f, x.line).say(")");
    }
}

// The contradiction: "e3 has no digit left", "2 has no place left in row 3", "c3 < c4 is broken".
void sayEnd(const ChainEnd& end, Finding& f) {
    if (end.kind == ChainEnd::kEmptyCell) {
        sayCellAt(f, end.cell).say(" has no digit left");
    } else if (end.kind == ChainEnd::kNoPlace) {
        f.sayDigit(end.digit).say(" has no place left in ");
        sayLineAt(f, end.line);
    } else {
        saySign(f, end.cell, end.other, end.firstSmaller).say(" is broken");
    }
}

}  // namespace

// "if c3 = 4 then b3 = 2 (only place for 2 in row 3), then ..., and e3 has no digit left", or the
// split's cell and digits and a branch for each after the steps; a split below the first level in
// brackets.
void TrialProof::sayNode(const Node& n, Finding& f, bool top) {
    const std::vector<ChainFact>& facts = n.chain.facts();
    const ChainFact& assumed = facts[std::size_t(n.assumption)];
    f.say("if ");
    sayCellAt(f, assumed.cell).say(" = ").sayDigit(assumed.digit).say(" then ");
    f.addPattern(columnOf(assumed.cell), rowOf(assumed.cell), assumed.digit, top ? colour::kGreen : colour::kCyan);
    int said = 0;
    for (std::size_t at = std::size_t(n.assumption) + 1; at < facts.size(); ++at)
        if (isSaid(facts, n.need, at)) sayStep(n.chain, n.need, at, said++ != 0 ? f.say(", then ") : f);
    if (n.chain.end().kind != ChainEnd::kNone) {
        sayEnd(n.chain.end(), said != 0 ? f.say(", and ") : f);
        return;
    }
    if (said != 0) f.say("; then ");
    sayCellAt(f, n.split).say(" is ");
    for (unsigned w = n.chain.cell(n.split); w; w &= w - 1) {
        f.sayDigit(lowestBit(w));
        const unsigned rest = w & (w - 1);
        if (rest) f.say((rest & (rest - 1)) ? ", " : " or ");
    }
    f.say(top ? ": " : " (");
    for (std::size_t i = 0; i < n.branches.size(); ++i) sayNode(n.branches[i], i != 0 ? f.say("; ") : f, false);
    if (!top) f.say(")");
}

void TrialProof::tell(Finding& f) const {
    const ChainFact& assumed = root_->chain.facts()[std::size_t(root_->assumption)];
    sayNode(*root_, f, true);
    f.say(": so ");
    sayCellAt(f, assumed.cell).say(" is not ").sayDigit(assumed.digit);
    if (depth_ > 1) {
        f.say(" (trials nested ").sayNumber(depth_).say(" deep: no shallower trial removes anything here)");
    }
    f.remove(columnOf(assumed.cell), rowOf(assumed.cell), assumed.digit);
}

}  // namespace ineq
