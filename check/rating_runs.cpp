#include "check/rating_runs.h"

#include <bit>
#include <cstring>

#include "engine/plain_settle.h"

namespace ineq {

namespace {

// The switches a step reads beside those that bring it in, in apply runs without colours: the
// chain count counts along the implied inequalities, the colour test follows its extensions.
bool readsSwitch(const Technique& step, Int Switches::*flag) {
    if (step.flag == &Switches::useCC) return flag == &Switches::useII;
    if (step.flag == &Switches::useMC) return flag == &Switches::useNL || flag == &Switches::useAC || flag == &Switches::useFC;
    return false;
}

// Calls step(i, alongRows) for the steps of kRunOrder in the order of solveStep: those along the
// lines along the columns, then along the rows, then the others but those after the pruning,
// prune(), and those after it.
template <typename Step, typename Prune>
void inRunOrder(Step step, Prune prune) {
    constexpr std::size_t steps = kRunOrder.size();
    for (const bool alongRows : {false, true})
        for (std::size_t i = 0; i < steps; ++i)
            if (kRunOrder[i]->alongLines) step(i, alongRows);
    for (std::size_t i = 0; i < steps; ++i)
        if (!kRunOrder[i]->alongLines && !kRunOrder[i]->afterPruning) step(i, false);
    prune();
    for (std::size_t i = 0; i < steps; ++i)
        if (kRunOrder[i]->afterPruning) step(i, false);
}

// True when the step takes candidates off the board itself, beside its marks: the forcing
// extension does, inside the colour test. Its removals are not in the trace, nor is what the
// steps after it would see without them.
bool clearsDirectly(const Technique& step, const Switches& s) { return step.flag == &Switches::useMC && s.useFC == 1; }

// True when singles and the sign pruning alone bring candidates that hold a board's to a
// solution: the whole runs from that board end there too. That is the argument of
// settlesToSolution in check/check_puzzle.cpp: the runs' end keeps the solution, so it is a calm
// state, and it lies within the candidates, from which singles and the pruning remove only what
// every calm state within them lacks.
bool settlesToSolution(const std::uint32_t (&has)[6], const SignPlanes& signs) {
    DigitPlanes p;
    std::memcpy(p.has, has, sizeof p.has);
    return p.settle(signs) && p.open() == 0;
}

// ORs the board's marks into planes ([k]: bit 5c + r where (c, r) has digit k marked); true when
// there are any. The mark table, cell after cell and six flags of 0 or 1 a cell, is read four
// flags a word: one product brings a word's four flags (bits 0, 16, 32, 48) to bits 48..51, the
// other partial products landing apart below them. Then a column's 30 flags are one digit's
// bits six apart, five cells a column.
bool marksAsPlanes(const Board& b, std::uint32_t (&planes)[6]) {
    constexpr int kFlags = sizeof b.elimMark / sizeof(Int);
    static_assert(sizeof(Int) == 2 && kFlags == 150 && std::endian::native == std::endian::little);
    const char* flat = reinterpret_cast<const char*>(b.elimMark);
    constexpr int kWhole = kFlags / 4;  // words of four flags; two flags are left over
    auto word = [&](int w) {
        std::uint64_t x;
        std::memcpy(&x, flat + 8 * w, 8);
        return x;
    };
    std::uint32_t rest;
    std::memcpy(&rest, flat + 8 * kWhole, 4);
    std::uint64_t any = rest;
    for (int w = 0; w < kWhole; ++w) any |= word(w);
    if (any == 0) return false;  // as most steps leave it
    std::uint64_t bits[3] = {};
    auto gather = [&](int w, std::uint64_t x) {
        x &= 0x0001000100010001u;
        const std::uint64_t four = (x * (1ull << 3 | 1ull << 18 | 1ull << 33 | 1ull << 48)) >> 48 & 0xFu;
        bits[4 * w / 64] |= four << (4 * w % 64);
    };
    for (int w = 0; w < kWhole; ++w)
        if (const std::uint64_t x = word(w)) gather(w, x);  // a step marks a few cells at most
    gather(kWhole, rest);
    for (int c = 0; c < kSize; ++c) {
        const int at = 30 * c, first = at / 64, shift = at % 64;
        std::uint64_t column = bits[first] >> shift;
        if (shift > 34) column |= bits[first + 1] << (64 - shift);
        if ((column & 0x3FFFFFFFu) == 0) continue;
        for (int k = 1; k <= 5; ++k) planes[k] |= gatherFive<6>(std::uint32_t(column >> k)) << (5 * c);
    }
    return true;
}

}  // namespace

// The run of solveStep in an apply run, without observer or listener, step by step: the marks
// are read after each step and cleared, and committed together at the end. That is the
// same run: no step reads the marks, each only sets them (or, for one, takes candidates off the
// board itself, which the masks do not follow: see clearsDirectly), and the commit takes every
// marked candidate off the board (tests/check/rating_runs_test.cpp holds the two equal).
void TracedRuns::tracedRun(Board& b, Engine& e, Run& run, std::uint32_t (&after)[6]) const {
    std::memset(b.elimMark, 0, sizeof b.elimMark);  // the colours stay clear: apply runs paint none
    CandidateMasks m(b);
    placeSingles(b, e, m);
    evaluateBoard(m, e);
    std::memset(run.marks, 0, sizeof run.marks);
    auto step = [&](std::size_t i, bool alongRows) {
        const Technique& t = *kRunOrder[i];
        if (!t.brings(e) || (t.notOnContradiction && e.contradiction != 0)) return;
        t.step(b, e, m, alongRows);
        if (marksAsPlanes(b, run.marks[i])) std::memset(b.elimMark, 0, sizeof b.elimMark);
    };
    inRunOrder(step, [&] { pruneByRelations(b, e, m); });
    for (int k = 1; k <= 5; ++k) {
        run.left[k] = 0;
        for (int c = 0; c < kSize; ++c) run.left[k] |= std::uint32_t(m.inColumn[c][k]) << (5 * c);
    }
    leftUnmarked(run, after);
    for (int k = 1; k <= 5; ++k)
        for (std::uint32_t gone = run.left[k] & ~after[k]; gone != 0; gone &= gone - 1) {
            const int n = lowestBit(gone);
            b.cand[n / 5][n % 5][k] = 0;
        }
}

bool TracedRuns::apartTakeMore(const Run& run, const bool (&apart)[kSteps]) {
    for (int k = 1; k <= 5; ++k) {
        std::uint32_t theirs = 0, others = 0;
        for (std::size_t i = 0; i < kSteps; ++i) (apart[i] ? theirs : others) |= run.marks[i][k];
        if ((theirs & run.left[k] & ~others) != 0) return true;
    }
    return false;
}

void TracedRuns::leftUnmarked(const Run& run, std::uint32_t (&after)[6]) {
    after[0] = 0;
    for (int k = 1; k <= 5; ++k) {
        std::uint32_t marked = 0;
        for (std::size_t i = 0; i < kSteps; ++i) marked |= run.marks[i][k];
        after[k] = run.left[k] & ~marked;
    }
}

TracedRuns::Next TracedRuns::afterRun(Board& b, int before, const std::uint32_t (&after)[6], const SignPlanes& signs,
                                      const TracedRuns* from, std::size_t* at) {
    const int total = candidateCount(b);
    if (total == before) {
        if (at) *at = std::size_t(-1);
        std::memcpy(end_, b.cand, sizeof end_);
        RunReport verdict;
        evaluateBoard(b, verdict);
        status_ = checkStatus(verdict);
        return Next::Ended;
    }
    // Above 70 candidates left the settling seldom finishes (measured on the peer's puzzles).
    if (total <= 70 && settlesToSolution(after, signs)) {
        if (at) *at = std::size_t(-1);
        status_ = CheckStatus::Solved;
        return Next::Ended;
    }
    // The counts fall from run to run, so only one later run of from's can start with as many.
    for (std::size_t q = from ? *at + 1 : 0; from && q < from->runs_.size(); ++q)
        if (from->runs_[q].previous == total && std::memcmp(from->runs_[q].cand, b.cand, sizeof b.cand) == 0) {
            *at = q;
            return Next::Rejoined;
        }
    return Next::Run;
}

CheckStatus TracedRuns::runFrom(Board& b, int previous, const TracedRuns* from, std::size_t* at) {
    Engine e(switches_);
    e.previewMode = 0;
    const SignPlanes signs(b);
    for (int before = previous;; before = candidateCount(b)) {
        Run& run = runs_.emplace_back();
        std::memcpy(run.cand, b.cand, sizeof run.cand);
        run.previous = before;
        std::uint32_t after[6];
        tracedRun(b, e, run, after);
        ++made_;
        if (afterRun(b, before, after, signs, from, at) != Next::Run) return status_;
    }
}

CheckStatus TracedRuns::check(Board& b, const Switches& e) {
    switches_ = e;
    runs_.clear();
    made_ = 0;
    clearMarksAndColours(b);
    setUpFromGivens(b);
    return runFrom(b, 125);
}

namespace {

// True when the steps of the switches more are those of less and some that only mark, where
// they differ in flag alone: each step of both reads the same switches, and none is of less alone.
bool moreStepsThatOnlyMark(const Switches& more, const Switches& less, Int Switches::*flag) {
    for (const Technique* u : kRunOrder) {
        const bool inMore = u->brings(more), inLess = u->brings(less);
        if ((inLess && !inMore) || (inMore && !inLess && clearsDirectly(*u, more))) return false;
        if (inMore && inLess && more.*flag != less.*flag && readsSwitch(*u, flag)) return false;
    }
    return true;
}

}  // namespace

bool TracedRuns::canDrop(const Technique& t) const {
    Switches less = switches_;
    less.*t.flag = 0;
    return moreStepsThatOnlyMark(switches_, less, t.flag);
}

bool TracedRuns::canAdd(const Technique& t) const {
    Switches more = switches_;
    more.*t.flag = 1;
    return moreStepsThatOnlyMark(more, switches_, t.flag);
}

// Why this is the check's verdict: as for withoutOne below, with the steps that t brings in made
// on each of from's runs where they would stand in it (after the singles, or after the pruning),
// from the run's start. Where no mark of theirs is on a candidate left after the pruning that
// from's steps leave unmarked, the run with more ends where from's run ends.
CheckStatus TracedRuns::withOne(Board& b, const TracedRuns& from, const Technique& t) {
    switches_ = from.switches_;
    switches_.*t.flag = 1;
    Engine e(switches_);
    e.previewMode = 0;
    bool added[kSteps];
    for (std::size_t i = 0; i < kSteps; ++i) added[i] = !kRunOrder[i]->brings(from.switches_);
    made_ = 0;
    runs_.clear();
    for (std::size_t at = 0; at < from.runs_.size();) {
        const Run& run = from.runs_[at];
        std::memcpy(b.cand, run.cand, sizeof b.cand);
        std::memset(b.elimMark, 0, sizeof b.elimMark);
        CandidateMasks m(b);
        placeSingles(b, e, m);
        evaluateBoard(m, e);
        Run& same = runs_.emplace_back(run);
        bool pruned = false;
        auto step = [&](std::size_t i, bool alongRows) {
            const Technique& u = *kRunOrder[i];
            if (u.brings(from.switches_) || !u.brings(e) || (u.notOnContradiction && e.contradiction != 0)) return;
            if (u.afterPruning && !pruned) {
                pruneByRelations(b, e, m);
                pruned = true;
            }
            u.step(b, e, m, alongRows);
            if (marksAsPlanes(b, same.marks[i])) std::memset(b.elimMark, 0, sizeof b.elimMark);
        };
        inRunOrder(step, [] {});
        if (!apartTakeMore(same, added)) {
            ++at;
            continue;
        }
        if (madeFrom(b, from, at)) return status_;
    }
    return endsAsFrom(b, from);
}

// Why this is the check's verdict. A run is a function of the candidates and entered digits at
// its start and of the switches: the steps keep no state from run to run. With t's switch off, the
// steps left are the same steps reading the same switches (canDrop), so in a run from the same
// start they set the same marks, and the singles and the pruning do the same. The run's end is
// the board after the pruning without every marked candidate; where the marks of t's steps on it
// were all also made by another step, the end is the same. By induction the runs with less go
// through the same boards as from's up to the first run where that fails, and from that run's
// start on they are made here, until one ends where a later run of from's starts: from there on
// the same holds again. Where it never fails, they end where from's end, with its verdict.
CheckStatus TracedRuns::withoutOne(Board& b, const TracedRuns& from, const Technique& t) {
    switches_ = from.switches_;
    switches_.*t.flag = 0;
    bool gone[kSteps];
    for (std::size_t i = 0; i < kSteps; ++i) gone[i] = kRunOrder[i]->brings(from.switches_) && !kRunOrder[i]->brings(switches_);
    made_ = 0;
    runs_.clear();
    for (std::size_t at = 0; at < from.runs_.size();) {
        const Run& run = from.runs_[at];
        const bool changes = apartTakeMore(run, gone);
        Run& same = runs_.emplace_back(run);
        for (std::size_t i = 0; i < kSteps; ++i)
            if (gone[i]) std::memset(same.marks[i], 0, sizeof same.marks[i]);
        if (!changes) {
            ++at;
            continue;
        }
        if (madeFrom(b, from, at)) return status_;
    }
    return endsAsFrom(b, from);
}

// The first run made again is known without making it: it starts where from's run at starts, so
// its steps but those left out or added set the same marks as there, on the same board after the
// same singles and pruning; its end is that board without its marks, with the digits entered as
// from's next run starts with them (only the singles enter digits). That holds where no step takes
// candidates off the board itself, and where from's runs go on after that run.
bool TracedRuns::madeFrom(Board& b, const TracedRuns& from, std::size_t& at) {
    const Run& ours = runs_.back();  // from's run at with the marks of these switches
    bool direct = false;
    for (const Technique* u : kRunOrder) direct = direct || (u->brings(switches_) && clearsDirectly(*u, switches_));
    if (direct || at + 1 >= from.runs_.size()) {
        runs_.pop_back();
        std::memcpy(b.cand, from.runs_[at].cand, sizeof b.cand);
        runFrom(b, from.runs_[at].previous, &from, &at);
        return at == std::size_t(-1);
    }
    std::uint32_t after[6];
    leftUnmarked(ours, after);
    std::memcpy(b.cand, from.runs_[at + 1].cand, sizeof b.cand);
    for (int n = 0; n < 25; ++n)
        for (int k = 1; k <= 5; ++k) b.cand[n / 5][n % 5][k] = Int(after[k] >> n & 1u);
    const SignPlanes signs(b);
    switch (afterRun(b, ours.previous, after, signs, &from, &at)) {
        case Next::Ended: return true;
        case Next::Rejoined: return false;
        case Next::Run: break;
    }
    runFrom(b, candidateCount(b), &from, &at);
    return at == std::size_t(-1);
}

CheckStatus TracedRuns::endsAsFrom(Board& b, const TracedRuns& from) {
    std::memcpy(end_, from.end_, sizeof end_);
    std::memcpy(b.cand, end_, sizeof end_);
    return status_ = from.status_;
}

}  // namespace ineq
