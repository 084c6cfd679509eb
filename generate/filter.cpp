#include "generate/filter.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "engine/techniques.h"

namespace ineq {

int ratingPosition(const char* code) {
    for (const Technique& t : kTechniques)
        if (t.code == std::string_view(code)) return t.ratingOrder;
    return 0;
}

int hardest(const Switches& rating) {
    int last = 0;
    for (const Technique& t : kTechniques)
        if (rating.*t.flag == 1) last = std::max(last, t.ratingOrder);
    return last;
}

const char* levelName(const Switches& rating) {
    // The levels take the rating order in stretches, each from its lowest technique on.
    std::size_t stretch = 0, level = 0;
    for (const Technique* t : kRatingOrder) {
        if (stretch + 1 < std::size(kLevels) && t->code == std::string_view(kLevels[stretch + 1].lowest)) ++stretch;
        if (rating.*t->flag == 1) level = stretch;
    }
    return kLevels[level].name;
}

PuzzleFilter levelFilter(const PuzzleLevel& l) {
    PuzzleFilter f;
    f.levelFirst = ratingPosition(l.lowest);
    f.levelLast = ratingPosition(l.highest);
    return f;
}

int clueCount(const Board& b, bool signs) {
    int n = 0;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            if (!signs) n += b.givens[c][r] != 0;
            if (signs) n += (b.relation[c][r][kAcross] != 0) + (b.relation[c][r][kDown] != 0);
        }
    return n;
}

bool passes(const PuzzleFilter& f, const Board& b, const Switches& rating) {
    if (!hasEvery(rating, f.needs)) return false;
    const int h = hardest(rating);
    if (h < f.levelFirst || h > f.levelLast) return false;
    const int givens = clueCount(b, false), signs = clueCount(b, true);
    return givens >= f.givensMin && givens <= f.givensMax && signs >= f.signsMin && signs <= f.signsMax;
}

std::uint64_t mixedSeed(std::uint64_t seed, std::uint64_t index) {
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * (index + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

namespace {

// What a try's construction aims at: the techniques asked for, and where the level lies wholly
// above them, one of the level's techniques too, each as often, drawn from the try's random source
// (the construction's rating always has the last technique it aims at, so that one is the puzzle's
// hardest, and without it none would be of the level).
Switches aimOf(const PuzzleFilter& f, Random& random) {
    Switches aim = f.needs;
    if (anyOn(f.needs) && f.levelFirst <= hardest(f.needs)) return aim;
    // The level's techniques are the rating positions from levelFirst (at least 1) to levelLast.
    const int first = std::max(1, f.levelFirst);
    if (f.levelLast == kEveryLevel || f.levelLast < first) return aim;
    aim.*kRatingOrder[std::size_t(first - 1 + random.below(f.levelLast - first + 1))]->flag = 1;
    return aim;
}

}  // namespace

void makeFiltered(const PuzzleFilter& f, std::uint64_t seed, GeneratorObserver* observer, FilteredPuzzle& out) {
    out.kept = false;
    const bool stopping = observer != nullptr;
    for (out.tries = 1; out.tries <= kTriesPerPuzzle && !out.kept && !(stopping && observer->stopRequested());
         ++out.tries) {
        SeededRandom random(out.tries == 1 ? seed : mixedSeed(seed, std::uint64_t(out.tries - 1)));
        // Asked for techniques, the construction aims at them; otherwise it is the generator's own.
        const Switches aim = aimOf(f, random);
        // The construction draws its digits as the generator does, so that the givens come out as
        // many as in the generator's puzzles of the same techniques, but no more than the filter's
        // bound on them (--givens 0: signs alone). The trial's puzzles start from signs alone
        // (measured: 2.2 ms a puzzle, against 2.4 with a digit half the time).
        const DigitSteps digits = technique(TechniqueId::TR).brings(aim)
                                      ? DigitSteps{0, 1, 0}
                                      : DigitSteps{kGeneratorDigitSteps.fewest, kGeneratorDigitSteps.choices, f.givensMax};
        if (!anyOn(aim))
            out.stats = generatePuzzle(random, out.board, out.rating, observer);
        else
            out.stats = generateDirected(random, out.board, out.rating, aim, observer, digits);
        out.kept = out.stats.finished && passes(f, out.board, out.rating);
    }
}

}  // namespace ineq
