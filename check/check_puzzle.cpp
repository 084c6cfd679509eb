#include "check/check_puzzle.h"

#include <cstring>
#include <iterator>
#include <utility>

namespace ineq {

namespace {

// Singles and the sign pruning, repeated until a round of both changes nothing; on the masks and
// the entered digits, which the board takes at the end.
void settle(Board& b, CandidateMasks& m) {
    Int entered[5][5];
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) entered[c][r] = b.cand[c][r][0];
    Int placed[26][3];
    for (;;) {
        int hidden = 0;
        // Entering a digit changes the board even where no candidate goes.
        const bool any = enterSingles(m, entered, placed, hidden) != 0;
        if (!pruneMasks(b, m) && !any) break;
    }
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            Int* cell = b.cand[c][r];
            cell[0] = entered[c][r];
            for (int k = 1; k <= 5; ++k) cell[k] = Int(m.cell[c][r] >> k & 1u);
        }
}

// True when the board is its own solution: every cell entered with one candidate, each digit once in
// every line, every sign kept. No sound technique removes anything from it.
bool solvedBoard(const Board& b, const CandidateMasks& m) {
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            const unsigned cell = m.cell[c][r];
            if (cell == 0 || (cell & (cell - 1)) != 0 || b.cand[c][r][0] != __builtin_ctz(cell)) return false;
        }
    for (int i = 0; i < kSize; ++i)
        for (int k = 1; k <= 5; ++k)
            if (m.inColumn[i][k] == 0 || m.inRow[i][k] == 0) return false;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            const Int across = c < kSize - 1 ? b.relation[c][r][kAcross] : 0;
            const Int down = r < kSize - 1 ? b.relation[c][r][kDown] : 0;
            if ((across == kSmaller && m.lo[c][r] > m.lo[c + 1][r]) || (across == kLarger && m.lo[c][r] < m.lo[c + 1][r]))
                return false;
            if ((down == kSmaller && m.lo[c][r] > m.lo[c][r + 1]) || (down == kLarger && m.lo[c][r] < m.lo[c][r + 1]))
                return false;
        }
    return true;
}

// Takes the marked candidates off the board and the masks, and clears the marks; true when any of
// them was still a candidate.
bool commitMarked(Board& b, CandidateMasks& m) {
    // Most steps mark nothing: one pass over the flat table tells.
    const Int* flat = &b.elimMark[0][0][0];
    Int any = 0;
    for (std::size_t i = 0; i < sizeof b.elimMark / sizeof(Int); ++i) any |= flat[i];
    if (any == 0) return false;
    bool changed = false;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            const Int* mark = b.elimMark[c][r];
            const unsigned marked = unsigned(mark[1] == 1) << 1 | unsigned(mark[2] == 1) << 2 |
                                    unsigned(mark[3] == 1) << 3 | unsigned(mark[4] == 1) << 4 |
                                    unsigned(mark[5] == 1) << 5;
            const unsigned gone = marked & m.cell[c][r];
            std::memset(b.elimMark[c][r], 0, sizeof b.elimMark[c][r]);
            if (gone == 0) continue;
            m.cell[c][r] &= ~gone;
            for (unsigned w = gone; w; w &= w - 1) b.cand[c][r][__builtin_ctz(w)] = 0;
            changed = true;
        }
    if (changed) m.derive();
    return changed;
}

// One technique on the settled board: its marks committed at once. True when it removed a candidate.
using Step = bool (*)(Board&, Engine&, CandidateMasks&);

template <void (*Find)(Board&, Engine&, const CandidateMasks&, bool)>
bool alongBoth(Board& b, Engine& e, CandidateMasks& m) {
    Find(b, e, m, false);
    Find(b, e, m, true);
    return commitMarked(b, m);
}

template <void (*Find)(Board&, Engine&, const CandidateMasks&)>
bool marking(Board& b, Engine& e, CandidateMasks& m) {
    Find(b, e, m);
    return commitMarked(b, m);
}

// The chain count and forced partners leave a board with a contradiction alone, as in a run.
template <void (*Find)(Board&, Engine&, const CandidateMasks&)>
bool markingUnlessContradiction(Board& b, Engine& e, CandidateMasks& m) {
    evaluateBoard(m, e);
    if (e.contradiction != 0) return false;
    Find(b, e, m);
    return commitMarked(b, m);
}

// The colour test marks by the trap, and the forcing extension may clear candidates at once.
bool colourTest(Board& b, Engine& e, CandidateMasks& m) {
    findClusters(b, e, m);
    const CandidateMasks now(b);
    const bool cleared = std::memcmp(now.cell, m.cell, sizeof m.cell) != 0;
    if (cleared) m = now;
    return commitMarked(b, m) || cleared;
}

// The techniques from the cheapest to the costliest.
struct Rung {
    Int Engine::*flag;
    Int Engine::*also;  // a second switch that also brings the rung in, or nullptr
    Step step;
};
constexpr Rung kLadder[] = {
    {&Engine::useNP, nullptr, alongBoth<findNakedPairs>},
    {&Engine::useHP, nullptr, alongBoth<findHiddenPairs>},
    {&Engine::useXW, nullptr, alongBoth<findXWings>},
    {&Engine::useLC, nullptr, marking<findForcedNeighbours>},
    {&Engine::useCC, nullptr, markingUnlessContradiction<countChains>},
    {&Engine::useCH, nullptr, marking<findBivalueChains>},
    {&Engine::useII, nullptr, markingUnlessContradiction<findForcedPartners>},
    {&Engine::useMC, &Engine::useNL, colourTest},
};

}  // namespace

int checkPuzzle(Board& b, Engine& e) {
    setUpFromGivens(b);
    e.previewMode = 0;
    // The steps are not runs, so nobody is told of them.
    EngineObserver* const observer = std::exchange(e.observer, nullptr);
    clearMarksAndColours(b);
    // Only the end state counts, so each technique runs alone, and a costly one only where every
    // cheaper one has stalled. The climb ends where every rung in turn has found nothing on one and
    // the same board: there a whole engine run changes nothing either.
    CandidateMasks m(b);
    settle(b, m);
    bool solved = solvedBoard(b, m);
    for (std::size_t i = 0; i < std::size(kLadder) && !solved; ++i) {
        const Rung& rung = kLadder[i];
        if (e.*rung.flag != 1 && !(rung.also && e.*rung.also == 1)) continue;
        if (!rung.step(b, e, m)) continue;
        settle(b, m);
        solved = solvedBoard(b, m);
        i = std::size_t(-1);  // from the bottom again
    }
    e.observer = observer;
    evaluateBoard(b, e);
    return candidateCount(b);
}

int checkPuzzleByRuns(Board& b, Engine& e) {
    setUpFromGivens(b);
    e.previewMode = 0;
    int total = 125;
    int previous;
    do {
        previous = total;
        solveStep(b, e);
        total = candidateCount(b);
    } while (total != previous);
    evaluateBoard(b, e);
    return total;
}

CheckStatus checkStatus(const Engine& e) {
    if (e.contradiction == 1) return CheckStatus::Contradiction;
    return e.isSolved == 1 ? CheckStatus::Solved : CheckStatus::Open;
}

}  // namespace ineq
