// The soundness oracle shared by the test run and the soak: random puzzles whose every solution is
// known, run through many technique sets; no run may remove a digit that some solution puts in a cell.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "model/board.h"
#include "tests/support/brute_force.h"

namespace ineq::test {

struct TechniqueSet {
    std::string name;  // a technique list as the batch tool reads it, e.g. "mc,ac"
    Switches switches;
};

// No technique, all, the solver's ten, each technique alone, the colour test with each of its
// extensions, and a few pairs that feed each other.
const std::vector<TechniqueSet>& fixedTechniqueSets();

// One puzzle of a soak: made from its seed and index alone, so it can be re-made by itself.
struct SoundnessCase {
    Board puzzle;           // givens and true signs of a random Latin square, nothing else set
    TechniqueSet randomSet;  // each switch on with even chance, run besides the fixed sets
    Board freeBoard;         // givens and signs at random, mostly without a solution
    TechniqueSet freeSet;    // the switches for the free board, drawn as randomSet
};
SoundnessCase soundnessCase(std::uint64_t seed, std::uint64_t index);

// Every solution of a puzzle, from the table of all Latin squares of order 5.
struct Truth {
    int solutions = 0;
    Int digits[5][5][6]{};  // [c][r][k] = 1 when some solution puts k at (c, r)
    Solution first;         // the first solution in the table's order, when there is one
};
Truth exactTruth(const Board& puzzle);
// Every solution the candidates of a board allow (each cell one of its candidates, every line holding
// each digit once, every sign kept), the givens not read.
Truth truthWithin(const Board& b);

// Where in a run a board is looked at.
enum class Stage { Preview, Apply, Check };

struct Violation {
    std::string set;    // the technique set
    std::string where;  // e.g. "apply run of step 3", "checkPuzzle"
    std::string what;   // what went wrong, e.g. "lost 4 from b2"
    std::optional<Board> board{};  // the board it went wrong on, when not the case's puzzle
};

struct SoundnessResult {
    int solutions = 0;  // how many solutions the puzzle has
    std::optional<Violation> violation;  // the first one found, if any
};

// Lets a caller change the board after each run, before it is compared with the truth; the soak's
// own test uses it to show that a lost candidate is reported. Empty for real runs.
using Tamper = std::function<void(Board&, Stage, const Truth&)>;

// Steps the puzzle as the solver does (a preview run coloured for some key, then an apply run) and
// runs checkPuzzle, with each fixed set and the case's random set; checkPuzzle must also end as the
// whole runs do, there and on the free board, and with the trial on a puzzle of one solution must
// end solved. Stops at the first violation.
SoundnessResult checkSoundness(const SoundnessCase& c, const Tamper& tamper = {});

// How checkPuzzle's end differs from that of the plain whole runs (checkPuzzleByRuns) on a board, in
// words; "" when the candidates, the entered digits, the count and the verdict are all the same.
std::string runsDisagree(const Board& puzzle, const Switches& switches);

// A violation in words, with the puzzle file text (as puzzleText writes it).
std::string describe(const Board& puzzle, const Violation& v);

// A cell as the batch tool names it: column letter a..e, row number 1..5.
std::string cellName(int col, int row);

}  // namespace ineq::test
