// Which made puzzles a run keeps, and the tries that look for one: what ineq generate's filters and
// a new puzzle of a chosen level share.
#pragma once

#include <cstdint>

#include "generate/generate.h"

namespace ineq {

// The named levels: the rating positions a puzzle's hardest technique may take (none for the first).
struct PuzzleLevel {
    const char* name;
    const char* lowest;   // the code of the easiest hardest technique, "" for none
    const char* highest;  // the code of the hardest, "" for none
};
inline constexpr PuzzleLevel kLevels[] = {
    {"trivial", "", ""}, {"easy", "cc", "hp"}, {"tricky", "xw", "ch"}, {"hard", "ii", "lc"}, {"extreme", "mc", "fc"},
    {"fiendish", "tr", "tr"},
};
// The top of a range of rating positions that takes every puzzle, above every position.
constexpr int kEveryLevel = 99;

// The rating position of a technique's code, 0 for none ("").
int ratingPosition(const char* code);
// The rating position of the hardest technique a rating has, 0 for none.
int hardest(const Switches& rating);
// The name of the level a rating's hardest technique is in ("trivial" for none).
const char* levelName(const Switches& rating);

// Only puzzles that pass all of these are kept; the defaults pass every puzzle.
struct PuzzleFilter {
    Switches needs;  // every technique of these in the rating
    int levelFirst = 0, levelLast = kEveryLevel;  // the hardest technique's rating position in this range, 0 for none
    int givensMin = 0, givensMax = 25, signsMin = 0, signsMax = 40;
};
// The filter of level l's range alone.
PuzzleFilter levelFilter(const PuzzleLevel& l);

// The givens, or the signs, of a board.
int clueCount(const Board& b, bool signs);
bool passes(const PuzzleFilter& f, const Board& b, const Switches& rating);

// How many tries a filtered run makes for one puzzle before it gives up.
constexpr int kTriesPerPuzzle = 1000;
// A well-mixed 64-bit value from a seed and an index: the seed of a run's puzzle of an index, and
// of a puzzle's tries after its first.
std::uint64_t mixedSeed(std::uint64_t seed, std::uint64_t index);

struct FilteredPuzzle {
    Board board;
    Switches rating;
    GeneratorStats stats;
    int tries = 0;
    bool kept = false;  // passes the filter
};
// The first of up to kTriesPerPuzzle tries that passes the filter, the first drawn from seed and
// the later ones from mixedSeed(seed, try - 1); each is aimed at the filter's techniques. Stops
// short, keeping nothing, when the observer asks.
void makeFiltered(const PuzzleFilter& f, std::uint64_t seed, GeneratorObserver* observer, FilteredPuzzle& out);

}  // namespace ineq
