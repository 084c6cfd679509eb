/*
 * Judges the engine's runs on random puzzles against their exact solutions. A table keeps one bit
 * per Latin square for each digit in a cell and each "smaller" between neighbours, so ANDing the
 * rows for a puzzle's clues leaves the squares that solve it. checkSoundness takes the truth from
 * that table, confirms it with the brute-force search, then steps and checks the puzzle under one
 * technique set after another until a violation turns up. The table is built on first use and only
 * read afterwards.
 */
#include "tests/support/soundness.h"

#include <algorithm>
#include <bit>
#include <random>

#include "check/check_puzzle.h"
#include "engine/techniques.h"
#include "model/puzzle_file.h"
#include "tests/support/random_puzzle.h"
#include "tests/support/technique_case.h"

namespace ineq::test {

namespace {

// For each fact about a filling (a digit in a cell, the smaller digit on one side of a neighbour
// pair) one bit per Latin square, so a puzzle's solutions are an AND of a few rows.
class SquareTable {
public:
    // Must equal the size of allLatinSquares(): bit i of a row stands for square i, and a row has
    // no room for more.
    static constexpr std::size_t kSquares = 161280;
    // The division leaves no remainder, so a row has no spare bits. That is why a row can be
    // inverted, or a set started as all ones, without masking the last word.
    static constexpr std::size_t kWords = kSquares / 64;  // exactly 2520
    using Row = const std::uint64_t*;

    static const SquareTable& get() {
        static const SquareTable table;
        return table;
    }

    // Rows lie one after another by column, row, digit: c = 1, r = 2, k = 3 is row (1 * 5 + 2) * 5
    // + 2 = 37 and starts at word 37 * 2520 = 93240.
    Row digitRow(int c, int r, int k) const { return &digit_[((c * 5 + r) * 5 + (k - 1)) * kWords]; }
    // Squares in which (c, r) holds a smaller digit than its neighbour across (c + 1, r) or down (c, r + 1).
    Row smallerRow(int c, int r, int dir) const { return &smaller_[((c * 5 + r) * 2 + dir) * kWords]; }

private:
    // 125 rows are 25 cells by 5 digits, 50 rows are 25 cells by 2 directions. The "smaller" rows
    // that would reach past the last column or row are never filled and stay zero.
    SquareTable() : digit_(125 * kWords), smaller_(50 * kWords) {
        const auto& all = allLatinSquares();
        for (std::size_t i = 0; i < all.size(); ++i) {
            const std::uint64_t bit = std::uint64_t(1) << (i % 64);
            const std::size_t w = i / 64;
            const auto& d = all[i].digit;
            for (int c = 0; c < 5; ++c)
                for (int r = 0; r < 5; ++r) {
                    digit_[((c * 5 + r) * 5 + (d[c][r] - 1)) * kWords + w] |= bit;
                    if (c < 4 && d[c][r] < d[c + 1][r]) smaller_[((c * 5 + r) * 2 + kAcross) * kWords + w] |= bit;
                    if (r < 4 && d[c][r] < d[c][r + 1]) smaller_[((c * 5 + r) * 2 + kDown) * kWords + w] |= bit;
                }
        }
    }

    std::vector<std::uint64_t> digit_;
    std::vector<std::uint64_t> smaller_;
};

// Whether some square is in both sets; stops at the first word that shares a bit.
bool meets(const std::uint64_t* a, const std::uint64_t* b) {
    for (std::size_t w = 0; w < SquareTable::kWords; ++w)
        if (a[w] & b[w]) return true;
    return false;
}

// The first candidate that a solution needs and the board has lost, or "".
std::string lostTrueCandidate(const Board& b, const Truth& truth) {
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r)
            for (int k = 1; k <= 5; ++k)
                if (truth.digits[c][r][k] == 1 && b.cand[c][r][k] != 1)
                    return "lost " + std::to_string(k) + " from " + cellName(c, r) + ", which a solution puts there";
    return "";
}

TechniqueSet techniqueSet(const std::string& list) {
    TechniqueSet s{list, {}};
    std::string unknown;
    parseTechniqueList(list, s.switches, unknown);
    return s;
}

// Lists the codes in table order, whatever order they were switched on in, and gives "none" rather
// than an empty text, so a reported name can be read back as a technique list.
std::string codesOf(const Switches& e) {
    std::string list;
    for (const Technique& t : kTechniques)
        if (e.*t.flag == 1) {
            if (!list.empty()) list += ',';
            list += t.code;
        }
    return list.empty() ? "none" : list;
}

}  // namespace

std::string runsDisagree(const Board& puzzle, const Switches& switches) {
    // Both ways change their board and engine, so each gets its own copy and starts from the same
    // state.
    Board checked = puzzle, ran = puzzle;
    Engine a(switches), b(switches);
    const int total = checkPuzzle(checked, a), byRuns = checkPuzzleByRuns(ran, b);
    if (total != byRuns) return "left " + std::to_string(total) + " candidates, the whole runs " + std::to_string(byRuns);
    if (a.contradiction != b.contradiction || a.isSolved != b.isSolved) return "ended with another verdict than the whole runs";
    // The loop over k starts at 0 because entry 0 of a cell holds its entered digit, and 1 to 5
    // its candidates.
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r)
            for (int k = 0; k <= 5; ++k)
                if (checked.cand[c][r][k] != ran.cand[c][r][k])
                    return "ended otherwise than the whole runs at " + cellName(c, r) +
                           (k == 0 ? " (entered digit)" : " (candidate " + std::to_string(k) + ")");
    return "";
}

namespace {

// The first violation of one technique set on the puzzle, if any.
std::optional<Violation> checkSet(const Board& puzzle, const TechniqueSet& set, const Truth& truth, const Tamper& tamper) {
    // The tamper acts before the comparison, so a candidate it takes is reported just like one
    // lost by a run.
    auto looked = [&](Board& b, Stage stage, const std::string& where) -> std::optional<Violation> {
        if (tamper) tamper(b, stage, truth);
        std::string lost = lostTrueCandidate(b, truth);
        if (lost.empty()) return std::nullopt;
        return Violation{set.name, where, lost};
    };

    Board b = puzzle;
    setUpFromGivens(b);
    Engine e(set.switches);
    // One board is carried through all steps, so a loss in an early step stays visible. The loop
    // ends at the first step whose preview and apply run leave the candidate count unchanged, and
    // after 40 steps at the latest.
    for (int step = 1; step <= 40; ++step) {
        const int before = candidateCount(b);
        // The coloured technique moves on with each step and wraps round at the end of the table:
        // step 1 colours for the first technique, step 2 for the second.
        const Technique& coloured = kTechniques[std::size_t(step - 1) % kTechniques.size()];
        e.previewMode = 1;
        colourFor(e, &coloured);
        solveStep(b, e);
        const std::string n = std::to_string(step);
        if (auto v = looked(b, Stage::Preview, "preview run of step " + n + " (colours for " + std::string(coloured.code) + ")"))
            return v;
        e.previewMode = 0;
        solveStep(b, e);
        if (auto v = looked(b, Stage::Apply, "apply run of step " + n)) return v;
        if (candidateCount(b) == before) break;
    }

    Board checked = puzzle;
    Engine ce(set.switches);
    checkPuzzle(checked, ce);
    if (auto v = looked(checked, Stage::Check, "checkPuzzle")) return v;
    // Starts afresh from the puzzle, so the tamper has no part in this comparison.
    if (std::string d = runsDisagree(puzzle, set.switches); !d.empty()) return Violation{set.name, "checkPuzzle", d};
    const CheckStatus status = checkStatus(ce);
    // checkSoundness turns away puzzles without a solution before calling this, so a contradiction
    // is a wrong verdict here.
    if (status == CheckStatus::Contradiction) return Violation{set.name, "checkPuzzle", "reported a contradiction on a puzzle with a solution"};
    // The trial finishes every puzzle of one solution (the runs agree with the check, as above).
    if (set.switches.useTR == 1 && truth.solutions == 1 && status != CheckStatus::Solved)
        return Violation{set.name, "checkPuzzle", "left a puzzle of one solution open"};
    if (status == CheckStatus::Solved) {
        // A solved verdict while two solutions remain is wrong even if no candidate was lost, so
        // the comparison above would not notice it.
        if (truth.solutions != 1)
            return Violation{set.name, "checkPuzzle",
                             "solved a puzzle with " + std::to_string(truth.solutions) + " solutions"};
        for (int c = 0; c < 5; ++c)
            for (int r = 0; r < 5; ++r)
                if (checked.cand[c][r][truth.first.digit[c][r]] != 1)
                    return Violation{set.name, "checkPuzzle", "solved to a wrong board at " + cellName(c, r)};
    }
    return std::nullopt;
}

}  // namespace

// Both numbers count from 0: column 1, row 3 is "b4".
std::string cellName(int col, int row) { return std::string(1, char('a' + col)) + char('1' + row); }

const std::vector<TechniqueSet>& fixedTechniqueSets() {
    static const std::vector<TechniqueSet> sets = [] {
        std::vector<TechniqueSet> v;
        for (const char* list : {"none", "all", "solver", "mc,ac", "nl,ac", "mc,fc", "nl,fc", "mc,nl,ac,fc", "lc,ii", "cc,ii"})
            v.push_back(techniqueSet(list));
        // Follows the technique table, so a technique added there gets a set of its own here.
        for (const Technique& t : kTechniques) v.push_back(techniqueSet(std::string(t.code)));
        return v;
    }();
    return sets;
}

// All parts are drawn from one generator in a fixed order. Adding, removing or moving a draw
// changes the cases that known seeds and indexes stand for.
SoundnessCase soundnessCase(std::uint64_t seed, std::uint64_t index) {
    // Both halves of each number go in, so that indexes 1 and 2^32 + 1, equal in their low halves,
    // still seed differently.
    std::seed_seq seq{std::uint32_t(seed), std::uint32_t(seed >> 32), std::uint32_t(index), std::uint32_t(index >> 32)};
    std::mt19937 rng(seq);
    SoundnessCase c;
    const Solution s = randomLatinSquare(rng);
    // From nearly empty boards with many solutions to well-clued ones.
    const double give = std::uniform_real_distribution<double>(0.0, 0.45)(rng);
    const double sign = std::uniform_real_distribution<double>(0.0, 0.8)(rng);
    c.puzzle = puzzleFor(s, rng, give, sign);
    for (const Technique& t : kTechniques) c.randomSet.switches.*t.flag = Int(rng() & 1);
    c.randomSet.name = codesOf(c.randomSet.switches);
    // Mostly without a solution, so that contradictions are met too.
    c.freeBoard = freeBoard(rng);
    for (const Technique& t : kTechniques) c.freeSet.switches.*t.flag = Int(rng() & 1);
    c.freeSet.name = codesOf(c.freeSet.switches);
    return c;
}

namespace {

// Keeps, of the squares in fits, those that keep the board's signs.
void keepSigns(const Board& b, std::vector<std::uint64_t>& fits) {
    const SquareTable& table = SquareTable::get();
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r)
            for (int dir : {kAcross, kDown}) {
                // There is no neighbour past the edge. The table rows there are all zero, so
                // reading them would let "smaller" reject every square.
                if ((dir == kAcross && c == 4) || (dir == kDown && r == 4)) continue;
                const Int code = b.relation[c][r][dir];
                // Any other code sets no condition on the pair.
                if (code != kSmaller && code != kLarger) continue;
                // Neighbours share a line, so their digits differ: "larger" is "not smaller".
                const SquareTable::Row row = table.smallerRow(c, r, dir);
                for (std::size_t w = 0; w < SquareTable::kWords; ++w) fits[w] &= code == kLarger ? ~row[w] : row[w];
            }
}

// The solutions among the squares of fits, as a Truth.
Truth truthOf(const std::vector<std::uint64_t>& fits) {
    using Table = SquareTable;
    const Table& table = Table::get();
    Truth t;
    for (std::uint64_t w : fits) t.solutions += std::popcount(w);
    const auto& all = allLatinSquares();
    // Both branches give the same result and differ only in work. Reading 4096 squares of 25 cells
    // takes at most 102,400 writes, while testing the 125 digit rows may read up to 315,000 words.
    if (t.solutions <= 4096) {
        // Few solutions: read each of them.
        bool haveFirst = false;
        // bits &= bits - 1 clears the lowest set bit, so squares come in ascending order and the
        // first one met is the first in the table's order.
        for (std::size_t w = 0; w < Table::kWords; ++w)
            for (std::uint64_t bits = fits[w]; bits != 0; bits &= bits - 1) {
                // Word 2, bit 5 is square 2 * 64 + 5 = 133.
                const Solution& s = all[w * 64 + std::size_t(std::countr_zero(bits))];
                if (!haveFirst) t.first = s;
                haveFirst = true;
                for (int c = 0; c < 5; ++c)
                    for (int r = 0; r < 5; ++r) t.digits[c][r][s.digit[c][r]] = 1;
            }
    } else {
        for (int c = 0; c < 5; ++c)
            for (int r = 0; r < 5; ++r)
                for (int k = 1; k <= 5; ++k) t.digits[c][r][k] = meets(fits.data(), table.digitRow(c, r, k)) ? 1 : 0;
        // The lowest bit of the first word that is not zero is the same first solution the other
        // branch would find.
        for (std::size_t w = 0; w < Table::kWords; ++w)
            if (fits[w] != 0) {
                t.first = all[w * 64 + std::size_t(std::countr_zero(fits[w]))];
                break;
            }
    }
    return t;
}

}  // namespace

Truth exactTruth(const Board& puzzle) {
    using Table = SquareTable;
    const Table& table = Table::get();
    // Every square fits until a clue rules it out.
    std::vector<std::uint64_t> fits(Table::kWords, ~std::uint64_t(0));
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r) {
            const Int g = puzzle.givens[c][r];
            if (g < 0 || g > 5) {
                fits.assign(Table::kWords, 0);  // no digit fits such a given
            } else if (g != 0) {
                const Table::Row row = table.digitRow(c, r, g);
                for (std::size_t w = 0; w < Table::kWords; ++w) fits[w] &= row[w];
            }
        }
    keepSigns(puzzle, fits);
    return truthOf(fits);
}

Truth truthWithin(const Board& b) {
    using Table = SquareTable;
    const Table& table = Table::get();
    std::vector<std::uint64_t> fits(Table::kWords, ~std::uint64_t(0)), any(Table::kWords);
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r) {
            // Collects the squares that put one of this cell's candidates here, so it must start
            // empty for each cell. Candidates 2 and 4 keep the squares with a 2 or a 4; a cell
            // without candidates leaves none, and the truth then has no solution.
            std::fill(any.begin(), any.end(), 0);
            for (int k = 1; k <= 5; ++k)
                if (b.cand[c][r][k] == 1) {
                    const Table::Row row = table.digitRow(c, r, k);
                    for (std::size_t w = 0; w < Table::kWords; ++w) any[w] |= row[w];
                }
            for (std::size_t w = 0; w < Table::kWords; ++w) fits[w] &= any[w];
        }
    keepSigns(b, fits);
    return truthOf(fits);
}

SoundnessResult checkSoundness(const SoundnessCase& c, const Tamper& tamper) {
    SoundnessResult result;
    const Truth truth = exactTruth(c.puzzle);
    result.solutions = truth.solutions;
    // The brute-force search is a second, independent count: the two must agree before any run is judged.
    Solution first;
    // Stopping at two solutions is enough to tell none, one and several apart; with 700 in the
    // table, both sides of the comparison below are 2.
    const int counted = countSolutions(c.puzzle, 2, &first);
    bool sameFirst = true;
    // The digits are compared only when the search found something. They agree only if the search
    // meets solutions in the same order as allLatinSquares() lists them, so a change to either
    // order shows up here.
    for (int col = 0; col < 5 && counted > 0; ++col)
        for (int row = 0; row < 5; ++row) sameFirst = sameFirst && first.digit[col][row] == truth.first.digit[col][row];
    if (counted != std::min(truth.solutions, 2) || !sameFirst) {
        result.violation = Violation{"(none yet)", "the truth", "the brute-force search and the table of Latin squares disagree"};
        return result;
    }
    // Without a solution no digit counts as needed, so lostTrueCandidate could not report
    // anything.
    if (truth.solutions == 0) {
        result.violation = Violation{"(none yet)", "the truth", "the puzzle has no solution, so it tells nothing"};
        return result;
    }
    for (const TechniqueSet& set : fixedTechniqueSets())
        if ((result.violation = checkSet(c.puzzle, set, truth, tamper))) return result;
    if ((result.violation = checkSet(c.puzzle, c.randomSet, truth, tamper))) return result;
    // The free board has no truth to compare with, so only the two ways of checking are held
    // against each other. The board goes into the violation because describe would otherwise print
    // the case's puzzle.
    if (std::string d = runsDisagree(c.freeBoard, c.freeSet.switches); !d.empty())
        result.violation = Violation{c.freeSet.name, "checkPuzzle on the free board", d, c.freeBoard};
    return result;
}

std::string describe(const Board& puzzle, const Violation& v) {
    return v.where + " " + v.what + "\ntechniques: " + v.set + "\npuzzle file:\n" + puzzleText(v.board ? *v.board : puzzle);
}

}  // namespace ineq::test
