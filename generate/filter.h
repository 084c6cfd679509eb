// Which made puzzles a run keeps, and the tries that look for one: what ineq generate's filters and
// a new puzzle of a chosen level share.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/techniques.h"
#include "generate/generate.h"

namespace ineq {

// The named levels: the rating positions a puzzle's hardest technique may take (none for the first).
struct PuzzleLevel {
    const char* name;
    const char* lowest;   // the code of the easiest hardest technique, "" for none
    const char* highest;  // the code of the hardest, "" for none
};
// "trivial" for the puzzles that need no technique, then the table's levels in the rating order,
// each the stretch of rows that names it.
inline constexpr std::size_t kLevelCount = [] {
    std::size_t n = 1;
    std::string_view last;
    for (const Technique* t : kRatingOrder)
        if (t->level != last) ++n, last = t->level;
    return n;
}();
inline constexpr auto kLevels = [] {
    std::array<PuzzleLevel, kLevelCount> levels{};
    levels[0] = {"trivial", "", ""};
    std::size_t n = 0;
    std::string_view last;
    // The table's codes and levels are string literals, so their data end with a NUL.
    for (const Technique* t : kRatingOrder) {
        if (t->level != last) levels[++n] = {t->level.data(), t->code.data(), t->code.data()}, last = t->level;
        levels[n].highest = t->code.data();
    }
    return levels;
}();
// Each level is one stretch of the rating order: no name comes back after another.
static_assert([] {
    for (std::size_t i = 0; i < kLevels.size(); ++i)
        for (std::size_t j = i + 1; j < kLevels.size(); ++j)
            if (std::string_view(kLevels[i].name) == kLevels[j].name) return false;
    return true;
}());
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
// the later ones from mixedSeed(seed, try - 1); each is aimed at the filter's techniques, and at
// one of its level's drawn at random, each technique of the level as often. Stops short, keeping
// nothing, when the observer asks.
void makeFiltered(const PuzzleFilter& f, std::uint64_t seed, GeneratorObserver* observer, FilteredPuzzle& out);

}  // namespace ineq
