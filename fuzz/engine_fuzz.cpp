// The engine on boards made from any bytes: a few runs (preview or apply, any switches and key),
// checkPuzzle (which must stop where a run changes nothing) and the solution counter.
// Candidates stay flags, no run adds one, and on boards built around a known solution no run loses
// a digit of it.
#include <cstdint>
#include <cstring>

#include "check/check_puzzle.h"
#include "check/verify.h"
#include "engine/techniques.h"
#include "fuzz/fuzz_check.h"
#include "tests/support/brute_force.h"

using namespace ineq;
using ineq::fuzz::require;

namespace {

// Checks what the engine tells an observer.
struct RangeObserver : EngineObserver {
    void entered(int col, int row, int digit, bool) override {
        require(col >= 0 && col < kSize && row >= 0 && row < kSize, "a single entered off the board");
        require(digit >= 1 && digit <= 5, "a single entered outside 1..5");
    }
    void excluded(const char* technique, int col, int row, int digit) override {
        require(technique != nullptr && std::strlen(technique) >= 2, "an exclusion without a technique code");
        require(col >= 0 && col < kSize && row >= 0 && row < kSize, "an exclusion off the board");
        require(digit >= 1 && digit <= 5, "an exclusion outside 1..5");
    }
};

using Square = int[5][5];  // [column][row], digits 1..5

bool fits(const Square s, int c, int r, int d) {
    for (int i = 0; i < kSize; ++i)
        if (s[c][i] == d || s[i][r] == d) return false;
    return true;
}

// Fills s row by row from cell on, each byte choosing where the digits to try start.
bool fillSquare(Square s, int cell, fuzz::Bytes& bytes) {
    if (cell == 25) return true;
    const int c = cell % 5, r = cell / 5;
    const int start = int(bytes.next() % 5);
    for (int i = 0; i < 5; ++i) {
        const int d = (start + i) % 5 + 1;
        if (!fits(s, c, r, d)) continue;
        s[c][r] = d;
        if (fillSquare(s, cell + 1, bytes)) return true;
        s[c][r] = 0;
    }
    return false;
}

bool isInner(int c, int r, int d) { return d == kAcross ? c + 1 < kSize : r + 1 < kSize; }

// True when one candidate per cell is left and those digits agree with the lines, givens and signs.
bool solvesPuzzle(const Board& b, const Board& puzzle) {
    Square s{};
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            if (cellCandidateCount(b, c, r) != 1) return false;
            for (int k = 1; k <= 5; ++k)
                if (b.cand[c][r][k] == 1) s[c][r] = k;
            if (puzzle.givens[c][r] != 0 && puzzle.givens[c][r] != s[c][r]) return false;
        }
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            for (int i = 0; i < kSize; ++i)
                if ((i != r && s[c][i] == s[c][r]) || (i != c && s[i][r] == s[c][r])) return false;
            for (int d = 0; d < 2; ++d) {
                if (!isInner(c, r, d)) continue;
                const int other = d == kAcross ? s[c + 1][r] : s[c][r + 1];
                const Int code = puzzle.relation[c][r][d];
                if ((code == kSmaller && s[c][r] > other) || (code == kLarger && s[c][r] < other)) return false;
            }
        }
    return true;
}

bool keepsSquare(const Board& b, const Square s) {
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            if (b.cand[c][r][s[c][r]] != 1) return false;
    return true;
}

bool isColour(const char* colour) {
    if (colour == nullptr || colour[0] == '\0') return true;
    if (colour[0] != 'c' || colour[1] == '\0') return false;
    for (const char* p = colour + 1; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    return true;
}

// What every run leaves: flags 0/1, none added, an entered digit 0..5, marks 0/1, colours as commands.
void checkRun(const Board& b, const Board& before, const Engine& e) {
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            require(b.cand[c][r][0] >= 0 && b.cand[c][r][0] <= 5, "an entered digit outside 0..5");
            for (int k = 1; k <= 5; ++k) {
                require(b.cand[c][r][k] == 0 || b.cand[c][r][k] == 1, "a candidate flag other than 0 or 1");
                require(b.cand[c][r][k] <= before.cand[c][r][k], "a run added a candidate");
                require(b.elimMark[c][r][k] == 0 || b.elimMark[c][r][k] == 1, "a mark other than 0 or 1");
            }
            for (int k = 0; k <= 5; ++k) require(isColour(b.candColour[c][r][k]), "a colour that is no colour command");
        }
    require(std::memcmp(b.givens, before.givens, sizeof b.givens) == 0, "a run changed the givens");
    require(std::memcmp(b.relation, before.relation, sizeof b.relation) == 0, "a run changed the signs");
    require(e.contradiction == 0 || e.contradiction == 1, "contradiction is not 0 or 1");
    require(e.isSolved == 0 || e.isSolved == 1, "isSolved is not 0 or 1");
    require(e.lastPlacedCount == e.lastHiddenCount + e.lastNakedCount && e.lastPlacedCount <= 25,
            "the singles counts do not add up");
}

// The same board and kept state after two runs.
bool sameRun(const Board& a, const Engine& ea, const Board& b, const Engine& eb) {
    if (std::memcmp(a.cand, b.cand, sizeof a.cand) != 0 || std::memcmp(a.elimMark, b.elimMark, sizeof a.elimMark) != 0 ||
        std::memcmp(a.placedList, b.placedList, sizeof a.placedList) != 0)
        return false;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            for (int k = 0; k <= 5; ++k) {
                const char* x = a.candColour[c][r][k];
                const char* y = b.candColour[c][r][k];
                if (std::strcmp(x ? x : "", y ? y : "") != 0) return false;
            }
    return ea.lastHiddenCount == eb.lastHiddenCount && ea.lastNakedCount == eb.lastNakedCount &&
           ea.lastPlacedCount == eb.lastPlacedCount && ea.contradiction == eb.contradiction &&
           ea.isSolved == eb.isSolved;
}

// One case read from the bytes: the switches, the key, a puzzle and a board to run on, and when
// the board was built around a known solution, that solution.
struct FuzzCase {
    Switches switches;
    char key = 0;
    bool aroundSolution = false;
    bool observed = false;
    int steps = 1;
    unsigned previews = 0;  // bit n: run n is a preview
    Board puzzle;
    Board board;
    Square truth{};
};

// A Latin square, givens and signs true to it, other codes anywhere else, and candidates narrowed
// but never below the square's digits.
void buildAroundSolution(FuzzCase& f, fuzz::Bytes& bytes) {
    fillSquare(f.truth, 0, bytes);
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            const unsigned v = bytes.next();
            f.puzzle.givens[c][r] = v & 1 ? Int(f.truth[c][r]) : 0;
            for (int d = 0; d < 2; ++d) {
                const unsigned w = bytes.next();
                Int code = Int((w >> 1) % 10);
                if (isInner(c, r, d)) {
                    const int other = d == kAcross ? f.truth[c + 1][r] : f.truth[c][r + 1];
                    if (w & 1)
                        code = f.truth[c][r] < other ? kSmaller : kLarger;
                    else if (code == kSmaller || code == kLarger)
                        code = 0;
                }
                f.puzzle.relation[c][r][d] = code;
            }
        }
    f.board = f.puzzle;
    setUpFromGivens(f.board);
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            const unsigned drop = bytes.next();
            for (int k = 1; k <= 5; ++k)
                if (k != f.truth[c][r] && (drop >> (k - 1) & 1)) f.board.cand[c][r][k] = 0;
        }
}

// Any givens 0..5, codes 0..9 and candidate flags; a cell with one candidate may count as entered.
void buildAnyBoard(FuzzCase& f, fuzz::Bytes& bytes) {
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            const unsigned g = bytes.next() % 8;
            f.puzzle.givens[c][r] = Int(g <= 5 ? g : 0);
            for (int d = 0; d < 2; ++d) f.puzzle.relation[c][r][d] = Int(bytes.next() % 10);
        }
    f.board = f.puzzle;
    Board& b = f.board;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            const unsigned mask = bytes.next();
            for (int k = 1; k <= 5; ++k) b.cand[c][r][k] = Int(mask >> (k - 1) & 1);
            if ((mask & 0x20) && cellCandidateCount(b, c, r) == 1)
                for (int k = 1; k <= 5; ++k)
                    if (b.cand[c][r][k] == 1) b.cand[c][r][0] = Int(k);
        }
}

FuzzCase readCase(fuzz::Bytes& bytes) {
    FuzzCase f;
    const unsigned flags = bytes.next();
    f.aroundSolution = flags & 1;
    f.observed = flags & 2;
    f.steps = int((flags >> 2) & 7) + 1;
    // One bit a row of the table, eight rows a byte.
    unsigned switches = 0;
    for (std::size_t i = 0; i < kTechniques.size(); ++i) {
        if (i % 8 == 0) switches = bytes.next();
        f.switches.*kTechniques[i].flag = Int(switches >> (i % 8) & 1);
    }
    const unsigned keyByte = bytes.next();
    f.previews = bytes.next();
    // Mostly the keys that colour a pattern, sometimes any byte.
    f.key = char(keyByte);
    if (keyByte < 0xC0) {
        const std::size_t pick = keyByte % (kTechniques.size() + 1);  // one more for no key
        f.key = pick == kTechniques.size() ? 0 : kTechniques[pick].key;
    }
    if (f.aroundSolution)
        buildAroundSolution(f, bytes);
    else
        buildAnyBoard(f, bytes);
    return f;
}

// The runs the case asks for, each checked; the engine as the last run left it.
Engine checkRuns(FuzzCase& f, RangeObserver& observer) {
    Board& b = f.board;
    Engine e(f.switches);
    if (f.observed) e.observer = &observer;
    for (int step = 0; step < f.steps; ++step) {
        const bool preview = f.previews >> step & 1;
        e.previewMode = preview ? 1 : 0;
        e.lastKey = f.key;
        const Board before = b;
        solveStep(b, e);
        checkRun(b, before, e);
        if (f.aroundSolution) {
            require(keepsSquare(b, f.truth), "a run lost a digit of a solution");
            if (preview)
                for (int c = 0; c < kSize; ++c)
                    for (int r = 0; r < kSize; ++r)
                        require(b.elimMark[c][r][f.truth[c][r]] == 0, "a preview marks a digit of a solution");
        }
    }
    return e;
}

// A run depends on the board, the switches and the state kept from run to run, and an observer
// only watches.
void checkRunIsAFunctionOfItsInputs(const FuzzCase& f, const Engine& e, RangeObserver& observer) {
    Engine fresh(f.switches);
    fresh.previewMode = e.previewMode;
    fresh.lastKey = e.lastKey;
    static_cast<RunReport&>(fresh) = e;
    Engine reused = e;
    reused.observer = &observer;
    Board once = f.board, again = f.board;
    solveStep(once, fresh);
    solveStep(again, reused);
    require(sameRun(once, fresh, again, reused), "a run depends on more than its inputs, or on the observer");
}

// checkPuzzle against whole runs and the solution counter, and the counter against the brute-force search.
void checkTheCheck(const FuzzCase& f) {
    Board checked = f.puzzle;
    Engine ce(f.switches);
    const int left = checkPuzzle(checked, ce);
    require(left == candidateCount(checked), "checkPuzzle returns another count than the board's");
    {
        // It stops only where a whole apply run changes nothing.
        Board next = checked;
        Engine run(f.switches);
        run.previewMode = 0;
        solveStep(next, run);
        require(std::memcmp(next.cand, checked.cand, sizeof next.cand) == 0, "a run changes the board checkPuzzle left");
    }
    const CheckStatus status = checkStatus(ce);
    const int solutions = verifyPuzzle(f.puzzle, 2);
    require(solutions >= 0 && solutions <= 2, "the counter went past its limit");
    require(verifyPuzzle(f.puzzle, 0) == 0, "a limit of 0 counted something");
    require(solutions == test::countSolutions(f.puzzle, 2), "the counter and the brute-force search disagree");
    if (solutions >= 1) require(status != CheckStatus::Contradiction, "checkPuzzle found a contradiction in a solvable puzzle");
    if (status == CheckStatus::Solved) {
        require(solvesPuzzle(checked, f.puzzle), "checkPuzzle solved to a board that breaks the puzzle");
        require(solutions == 1, "checkPuzzle solved a puzzle with several solutions");
    }
    if (f.aroundSolution) {
        require(solutions >= 1, "the counter found no solution where one is known");
        require(keepsSquare(checked, f.truth), "checkPuzzle lost a digit of a solution");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Bytes bytes(data, size);
    FuzzCase f = readCase(bytes);
    RangeObserver observer;
    const Engine e = checkRuns(f, observer);
    checkRunIsAFunctionOfItsInputs(f, e, observer);
    checkTheCheck(f);
    return 0;
}
