// Contradiction by trial: its words replayed on the board by a reader who knows only the rules, the
// fast form held to the slow twin that words it and to every solution the board allows, and the
// step as a run has it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/plain_settle.h"
#include "engine/techniques.h"
#include "engine/trial_chain.h"
#include "model/game_id.h"
#include "model/puzzle_file.h"
#include "tests/support/finding_cases.h"
#include "tests/support/random_puzzle.h"
#include "tests/support/soundness.h"
#include "tests/support/technique_case.h"

namespace ineq {
namespace {

// Cells as 5c + r, candidates as bits 1..5.
int peerOf(int cell, int i, bool inRow) { return inRow ? 5 * i + cell % 5 : 5 * (cell / 5) + i; }
int cellOfLine(int line, int p) { return line < 5 ? 5 * line + p : 5 * p + (line - 5); }

// The sign code between two neighbouring cells as seen from `from`: kSmaller when from must hold the
// smaller digit, 0 when there is none.
Int signBetween(const Board& b, int from, int to) {
    for (int d = 0; d < 4; ++d) {
        const int nc = from / 5 + kDirections[d].dc, nr = from % 5 + kDirections[d].dr;
        if (nc >= 0 && nc < 5 && nr >= 0 && nr < 5 && 5 * nc + nr == to) return signTowards(b, from / 5, from % 5, d);
    }
    return 0;
}

// Reads a trial's words and checks every step against the candidates it has been told of, as a
// person at the board would: an entry takes its digit from its cell's lines, a cell's only digit
// or a digit's only place in a line is entered, a sign bounds a cell by its neighbour's candidates,
// and the stated contradiction must hold where it is stated. Knows nothing of how the words were made.
class WordsReplay {
public:
    WordsReplay(const Board& b, std::string_view words) : b_(b), s_(words) {
        for (int at = 0; at < 25; ++at) start_[at] = cellMask(b.cand[at / 5][at % 5]);
        for (int at = 0; at < 25; ++at)
            if (bitCount(start_[at]) == 1) spread(start_, at);
    }

    // "" when the words prove that their first assumption cannot hold, else what is wrong; the
    // assumption's cell and digit, and the steps said (entries, bounds, splits).
    std::string check(int& cell, int& digit, int& steps) {
        unsigned state[25];
        std::copy(std::begin(start_), std::end(start_), state);
        steps_ = 0;
        if (!node(state, true, cell, digit)) return fault();
        int notCell = 0, notDigit = 0;
        if (!eat(": so ") || !readCell(notCell) || !eat(" is not ") || !readDigit(notDigit)) return fault("the ending");
        if (notCell != cell || notDigit != digit) return "the ending names another candidate";
        if (eat(" (trials nested ")) {
            int depth = 0;
            if (!readDigit(depth) || !eat(" deep: no shallower trial removes anything here)")) return fault("the depth");
        }
        if (at_ != s_.size()) return fault("the end of the words");
        steps = steps_;
        return "";
    }

private:
    // Enters the cell's one digit: gone from its lines.
    static void spread(unsigned (&state)[25], int cell) {
        for (int i = 0; i < 5; ++i)
            for (bool inRow : {false, true})
                if (const int peer = peerOf(cell, i, inRow); peer != cell) state[peer] &= ~state[cell];
    }
    void enter(unsigned (&state)[25], int cell, int digit) {
        state[cell] = digitBit(digit);
        spread(state, cell);
    }

    std::string fault(const char* what = nullptr) const {
        if (!problem_.empty()) return problem_;
        return std::string("cannot read ") + (what ? what : "a step") + " at \"" + std::string(s_.substr(at_, 60)) + "\"";
    }
    bool wrong(const std::string& why) {
        if (problem_.empty()) problem_ = why + " at \"" + std::string(s_.substr(at_, 60)) + "\"";
        return false;
    }
    bool eat(std::string_view lit) {
        if (s_.substr(at_, lit.size()) != lit) return false;
        at_ += lit.size();
        return true;
    }
    bool readCell(int& cell) {
        if (at_ + 2 > s_.size() || s_[at_] < 'a' || s_[at_] > 'e' || s_[at_ + 1] < '1' || s_[at_ + 1] > '5') return false;
        cell = 5 * (s_[at_] - 'a') + (s_[at_ + 1] - '1');
        at_ += 2;
        return true;
    }
    bool readDigit(int& d) {
        if (at_ >= s_.size() || s_[at_] < '1' || s_[at_] > '9') return false;
        d = s_[at_++] - '0';
        return true;
    }
    bool readLine(int& line) {
        if (eat("column ")) {
            if (at_ >= s_.size() || s_[at_] < 'a' || s_[at_] > 'e') return false;
            line = s_[at_++] - 'a';
            return true;
        }
        int row = 0;
        if (!eat("row ") || !readDigit(row) || row > 5) return false;
        line = 5 + row - 1;
        return true;
    }
    // "c3 < c4" as it stands on the board: the two cells and which one is the smaller.
    bool readSign(int& first, int& second, bool& firstSmaller) {
        if (!readCell(first)) return false;
        if (eat(" < ")) firstSmaller = true;
        else if (eat(" > ")) firstSmaller = false;
        else return false;
        if (!readCell(second)) return false;
        if (signBetween(b_, first, second) != (firstSmaller ? kSmaller : kLarger)) return wrong("no such sign on the board");
        return true;
    }

    // "if X = d then" and what follows from it, up to its contradiction or its split.
    bool node(unsigned (&state)[25], bool top, int& cell, int& digit) {
        if (!eat("if ") || !readCell(cell) || !eat(" = ") || !readDigit(digit) || !eat(" then ")) return false;
        if (!(state[cell] & digitBit(digit))) return wrong("the assumption is not a candidate");
        enter(state, cell, digit);
        for (;;) {
            const std::size_t before = at_;
            if (ending(state)) return true;
            if (!problem_.empty()) return false;
            at_ = before;
            if (split(state, top)) return true;
            if (!problem_.empty()) return false;
            at_ = before;
            if (!step(state)) return false;
            ++steps_;
            if (eat(", then ")) continue;
            if (eat(", and ")) return ending(state) || wrong("no contradiction after \", and\"");
            if (eat("; then ")) return split(state, top) || wrong("no split after \"; then\"");
            return wrong("a step without what follows it");
        }
    }

    // An entry or a sign's bound, checked on the state and then made.
    bool step(unsigned (&state)[25]) {
        int cell = 0, digit = 0;
        if (!readCell(cell)) return false;
        if (eat(" = ")) {
            if (!readDigit(digit)) return false;
            if (eat(" (only digit left)")) {
                if (state[cell] != digitBit(digit)) return wrong("not the cell's only digit");
            } else if (eat(" (only place for ")) {
                int again = 0, line = 0;
                if (!readDigit(again) || again != digit || !eat(" in ") || !readLine(line) || !eat(")")) return false;
                for (int p = 0; p < 5; ++p) {
                    const int at = cellOfLine(line, p);
                    if ((at == cell) != bool(state[at] & digitBit(digit))) return wrong("not the digit's only place");
                }
            } else {
                return false;
            }
            enter(state, cell, digit);
            return true;
        }
        const bool most = eat(" is at most ");
        if (!most && !eat(" is at least ")) return false;
        int bound = 0, first = 0, second = 0;
        bool firstSmaller = false;
        if (!readDigit(bound) || !eat(" (") || !readSign(first, second, firstSmaller) || !eat(")")) return false;
        if (first != cell && second != cell) return wrong("the sign is not the cell's");
        const int other = first == cell ? second : first;
        const bool cellSmaller = (first == cell) == firstSmaller;
        if (cellSmaller != most) return wrong("the bound goes the wrong way for the sign");
        if (state[other] == 0) return wrong("the neighbour has no digit");
        if (most ? bound + 1 < highestBit(state[other]) : bound - 1 > lowestBit(state[other]))
            return wrong("the neighbour does not bound the cell so far");
        state[cell] &= most ? (2u << bound) - 1 : ~((1u << bound) - 1);
        return true;
    }

    // The contradiction, which must hold on the state.
    bool ending(unsigned (&state)[25]) {
        const std::size_t before = at_;
        int cell = 0, digit = 0, line = 0, second = 0;
        bool firstSmaller = false;
        if (readCell(cell) && eat(" has no digit left")) return state[cell] == 0 || wrong("the cell has a digit");
        at_ = before;
        if (readDigit(digit) && eat(" has no place left in ") && readLine(line)) {
            for (int p = 0; p < 5; ++p)
                if (state[cellOfLine(line, p)] & digitBit(digit)) return wrong("the digit has a place");
            return true;
        }
        at_ = before;
        if (readSign(cell, second, firstSmaller) && eat(" is broken")) {
            const unsigned a = state[cell], z = state[second];
            if (bitCount(a) != 1 || bitCount(z) != 1) return wrong("the sign's cells are not both known");
            return (firstSmaller ? a > z : a < z) || wrong("the sign holds");
        }
        at_ = before;
        return false;
    }

    // "X is 2 or 3: if X = 2 then ...; if X = 3 then ..." (within brackets below the first level):
    // X has exactly those digits left and every one of them leads to a contradiction.
    bool split(unsigned (&state)[25], bool top) {
        int cell = 0;
        if (!readCell(cell) || !eat(" is ")) return false;
        unsigned listed = 0;
        for (;;) {
            int d = 0;
            if (!readDigit(d)) return false;
            listed |= digitBit(d);
            if (!eat(", ") && !eat(" or ")) break;
        }
        if (!eat(top ? ": " : " (")) return false;
        if (listed != state[cell]) return wrong("the split does not list the cell's digits");
        ++steps_;
        unsigned tried = 0;
        for (bool first = true; tried != listed; first = false) {
            if (!first && !eat("; ")) return wrong("a digit of the split is not tried");
            unsigned branch[25];
            std::copy(state, state + 25, branch);
            int at = 0, digit = 0;
            if (!node(branch, false, at, digit)) return false;
            if (at != cell || (tried & digitBit(digit))) return wrong("a branch tries another cell");
            tried |= digitBit(digit);
        }
        return top || eat(")");
    }

    const Board& b_;
    std::string_view s_;
    std::size_t at_ = 0;
    unsigned start_[25];
    int steps_ = 0;
    std::string problem_;
};

// The board of a game ID set up from its givens and settled by the singles and the bounds.
Board settled(const char* id) {
    Board b;
    parseGameId(id, b);
    setUpFromGivens(b);
    CandidateMasks m(b);
    settlePlain(b, m, SignPlanes(b));
    return b;
}

// The findings of the trial step alone on the board, as a preview run tells them.
std::vector<Finding> trialFindings(const Board& board) {
    Board b = board;
    test::FindingCollector collect;
    Engine e;
    e.useTR = 1;
    e.previewMode = 1;
    e.listener = &collect;
    clearMarksAndColours(b);
    findTrialContradictions(b, e, CandidateMasks(b));
    return collect.findings;
}

// The first trial's words on boards met on the way: each way a trial ends, and nested trials.
TEST(ContradictionTrial, SaysTheShortestChainFirst) {
    const struct {
        const char* id;
        const char* words;
    } cases[] = {
        {"5:2,0L,0RDL,0D,0,0D,5URDL,0R,0,0L,0,0,4UL,0U,0,0UD,0,0,0L,0,0,0R,0,0L,0U,",
         "if c5 = 3 then b5 is at least 4 (b5 > c5), then d5 is at least 4 (c5 < d5), and 2 has no place left in "
         "row 5: so c5 is not 3"},
        {"5:4R,2,0L,1,0,0,0,0R,0,0,0,4UL,0,0UD,0,0,0L,1,0,4L,5R,0,4,0,0,",
         "if e2 = 3 then b5 = 3 (only place for 3 in column b), then e5 = 2 (only place for 2 in column e), and "
         "d5 has no digit left: so e2 is not 3"},
        {"5:0D,0,0L,0D,0,0,0,0,2,0,0U,0,4D,0RL,0,3,0L,0,0,0,0R,0,0U,0,0,",
         "if b1 = 4 then c1 = 2 (only place for 2 in row 1), and b1 < c1 is broken: so b1 is not 4"},
        {"5:0D,4,0DL,0R,0,0,0,0D,0UD,0,0UR,0,0L,0L,0DL,0U,0,0,0,0,0,0R,0,0,0L,",
         "if a4 = 3 then a1 = 2 (only digit left), then a3 is at most 2 (a3 < a4), and a3 has no digit left: so "
         "a4 is not 3"},
        {"5:0,0,0,0L,0,0,0,0UL,0L,0,0D,0D,0R,0D,0,0,0DL,0UL,0,0,0UR,0,0L,0L,0,",
         "if e1 = 3 then a4 is 2 or 3: if a4 = 2 then e2 = 2 (only place for 2 in column e), then b4 = 3 (only "
         "place for 3 in row 4), and b2 has no digit left; if a4 = 3 then a1 = 2 (only place for 2 in column a), "
         "then b2 = 3 (only place for 3 in column b), and 2 has no place left in column b: so e1 is not 3 (trials "
         "nested 2 deep: no shallower trial removes anything here)"},
        {"5:0,0,0,0,0,0,0,0,0,0U,0D,1,0,4U,0,0R,0,0,0,0,0,0L,0,0L,3,",
         "if b1 = 2 then b4 = 3 (only digit left), then a4 = 4 (only digit left); then a1 is 1 or 3: if a1 = 1 then "
         "c5 = 1 (only place for 1 in row 5), then e1 = 4 (only digit left), then e2 = 5 (only digit left), then "
         "b5 = 5 (only place for 5 in column b), and 4 has no place left in row 5; if a1 = 3 then d2 = 3 (only "
         "place for 3 in column d); then a2 is 1 or 2 (if a2 = 1 then c5 = 1 (only place for 1 in row 5), then c2 "
         "= 2 (only place for 2 in row 2), then b5 = 4 (only place for 4 in row 5), then e2 = 4 (only place for 4 "
         "in row 2), then c4 = 5 (only digit left), and 5 has no place left in column e; if a2 = 2 then c2 = 1 "
         "(only place for 1 in row 2), then d5 is at least 3 (c5 < d5), then c5 = 2 (only place for 2 in row 5), "
         "then d5 = 5 (only digit left), then c1 = 4 (only place for 4 in column c), and 5 has no place left in "
         "row 1): so b1 is not 2 (trials nested 3 deep: no shallower trial removes anything here)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const Board b = settled(c.id);
        const std::vector<Finding> found = trialFindings(b);
        ASSERT_FALSE(found.empty());
        EXPECT_STREQ(found[0].words, c.words);
        int cell = 0, digit = 0, steps = 0;
        EXPECT_EQ(WordsReplay(b, found[0].words).check(cell, digit, steps), "");
    }
}

// Every candidate the fast form tries (those of the open cells of the board as the singles and the
// bounds leave it, base) with its verdict at the depth it found and one level shallower, by the slow
// twin that words the trials, which follows from the board as it stands.
std::string twinsDisagree(const Board& b, const CandidateMasks& m, const DigitPlanes& base, int depth,
                          const unsigned (&refuted)[25]) {
    unsigned cells[25];
    for (int at = 0; at < 25; ++at) cells[at] = m.cell[at / 5][at % 5];
    for (int at = 0; at < 25; ++at)
        for (int k = 1; k <= 5; ++k) {
            if (!(base.open() >> at & 1u) || !(base.has[k] >> at & 1u)) continue;
            TrialProof proof;
            const bool atDepth = proof.prove(b, cells, at / 5, at % 5, k, depth);
            const bool fast = refuted[at] & digitBit(k);
            const std::string what = test::cellName(at / 5, at % 5) + "=" + std::to_string(k);
            if (atDepth != fast) return what + (fast ? " refuted only by the fast form" : " refuted only by the twin");
            if (depth > 1 && TrialProof().prove(b, cells, at / 5, at % 5, k, depth - 1))
                return what + " refuted by the twin one level shallower";
        }
    return "";
}

// Boards of every kind: free clues (mostly no solution), sparse puzzles (many), and puzzles with
// candidates struck as other techniques would, each as set up (or also settled) and then at the
// start of every run of the trial alone, where deeper trials are met. The trial removes only what
// no solution the candidates allow can have, and where it removes nothing every candidate left is
// in one; the slow twin agrees with it; each of its findings is one refuted candidate whose words
// a reader can replay, told shortest first.
TEST(ContradictionTrial, RefutesExactlyWhatNoSolutionHoldsAndSaysItCheckably) {
    std::mt19937 rng(2707);
    int byDepth[4] = {}, boards = 0;
    for (int n = 0; n < 4000; ++n) {
        const test::Solution s = test::randomLatinSquare(rng);
        const double give = std::uniform_real_distribution<double>(0.0, 0.3)(rng);
        const double sign = std::uniform_real_distribution<double>(0.0, 0.8)(rng);
        Board b = n % 3 == 0 ? test::freeBoard(rng) : test::puzzleFor(s, rng, give, sign);
        setUpFromGivens(b);
        if (n % 2 == 0) {
            CandidateMasks settling(b);
            settlePlain(b, settling, SignPlanes(b));
        }
        if (n % 3 == 2)
            for (int strike = 0; strike < 6; ++strike) {
                const int c = int(rng() % 5), r = int(rng() % 5), k = 1 + int(rng() % 5);
                if (b.cand[c][r][0] == 0 && k != s.digit[c][r] && cellCandidateCount(b, c, r) > 2) b.cand[c][r][k] = 0;
            }
        for (int run = 0; run < 12; ++run) {
            const Board before = b;
            SCOPED_TRACE("board " + std::to_string(n) + " run " + std::to_string(run) + ":\n" + puzzleText(b) + gameIdOf(b));
            const CandidateMasks m(b);
            DigitPlanes base = DigitPlanes::of(m);
            if (!base.settle(SignPlanes(b))) break;
            ++boards;
            unsigned refuted[25];
            const int depth = refutedByTrial(b, m, refuted);
            ++byDepth[std::min(depth, 3)];
            const test::Truth truth = test::truthWithin(b);
            for (int at = 0; at < 25; ++at)
                for (int k = 1; k <= 5; ++k) {
                    const bool inSolution = truth.digits[at / 5][at % 5][k] == 1;
                    if (refuted[at] & digitBit(k)) {
                        ASSERT_FALSE(inSolution) << "refuted " << test::cellName(at / 5, at % 5) << "=" << k;
                    }
                    if (depth == 0 && (base.has[k] >> at & 1u) && base.open() >> at & 1u) {
                        ASSERT_TRUE(inSolution) << "no trial refutes " << test::cellName(at / 5, at % 5) << "=" << k;
                    }
                }
            if (depth == 0) break;
            if (depth > 1 || n % 4 == 0) {
                ASSERT_EQ(twinsDisagree(b, m, base, depth, refuted), "");
            }
            const std::vector<Finding> found = trialFindings(b);
            unsigned told[25] = {};
            int lastSteps = 0;
            for (const Finding& f : found) {
                int cell = 0, digit = 0, steps = 0;
                ASSERT_EQ(WordsReplay(b, f.words).check(cell, digit, steps), "") << f.words;
                ASSERT_GE(steps, lastSteps) << f.words;
                lastSteps = steps;
                for (int at = 0; at < 25; ++at)
                    ASSERT_EQ(f.removes[at / 5][at % 5], at == cell ? digitBit(digit) : 0u) << f.words;
                told[cell] |= digitBit(digit);
            }
            for (int at = 0; at < 25; ++at)
                ASSERT_EQ(told[at], refuted[at]) << "told and refuted differ at " << test::cellName(at / 5, at % 5);
            Engine e;
            e.useTR = 1;
            solveStep(b, e);
            if (std::memcmp(before.cand, b.cand, sizeof b.cand) == 0) break;
        }
    }
    // The kinds of board meant are met: nothing to refute, and trials one, two and more deep.
    EXPECT_GT(boards, 1000);
    EXPECT_GT(byDepth[0], 100);
    EXPECT_GT(byDepth[1], 100);
    EXPECT_GT(byDepth[2], 10);
    EXPECT_GT(byDepth[3], 4);
}

// As a run has it: marks (a preview run leaves the candidates, an apply run takes them), nothing on
// a board that contradicts itself, and pattern colours for its own preview alone.
TEST(ContradictionTrial, MarksInARunAndColoursForItsKey) {
    const char* id = "5:2,0L,0RDL,0D,0,0D,5URDL,0R,0,0L,0,0,4UL,0U,0,0UD,0,0,0L,0,0,0R,0,0L,0U,";
    const Board start = settled(id);
    unsigned refuted[25];
    ASSERT_EQ(refutedByTrial(start, CandidateMasks(start), refuted), 1);
    const std::string gone = test::cellsWhere([&](int c, int r, int k) { return (refuted[5 * c + r] & digitBit(k)) != 0; });
    ASSERT_NE(gone, "");
    Switches on;
    on.useTR = 1;
    test::expectEveryRun("the trial", start, on, test::wholeRun, gone.c_str(), {{TechniqueId::TR, gone.c_str()}}, "",
                         nullptr);
    // A cell without a digit: the run reports it, the trial leaves the board alone.
    Board broken = start;
    for (int k = 1; k <= 5; ++k) broken.cand[4][4][k] = 0;
    EXPECT_EQ(refutedByTrial(broken, CandidateMasks(broken), refuted), 0);
}

}  // namespace
}  // namespace ineq
