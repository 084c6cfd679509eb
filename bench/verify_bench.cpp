// Speed of the solution counter: a fixed set of unique puzzles (the sample files that are unique and
// seeded random ones, some reduced to minimal clue sets), and the full count of the empty board.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <vector>

#include "check/verify.h"
#include "model/puzzle_file.h"

namespace {

using ineq::Board;
using ineq::Int;

// A random Latin square by a shuffled backtracking fill, row by row.
bool fill(int grid[5][5], int cell, std::mt19937& rng) {
    if (cell == 25) return true;
    const int c = cell % 5, r = cell / 5;
    int order[5] = {1, 2, 3, 4, 5};
    std::shuffle(order, order + 5, rng);
    for (int d : order) {
        bool free = true;
        for (int i = 0; i < 5 && free; ++i) free = !(i < r && grid[c][i] == d) && !(i < c && grid[i][r] == d);
        if (!free) continue;
        grid[c][r] = d;
        if (fill(grid, cell + 1, rng)) return true;
    }
    grid[c][r] = 0;
    return false;
}

// Every given and every true sign of a random square; with keep < 1, each clue survives with that chance.
Board clues(std::mt19937& rng, double keepGiven, double keepSign) {
    int grid[5][5]{};
    fill(grid, 0, rng);
    std::uniform_real_distribution<double> u(0, 1);
    Board b;
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r) {
            if (u(rng) < keepGiven) b.givens[c][r] = Int(grid[c][r]);
            if (c < 4 && u(rng) < keepSign) b.relation[c][r][0] = grid[c][r] < grid[c + 1][r] ? 1 : 2;
            if (r < 4 && u(rng) < keepSign) b.relation[c][r][1] = grid[c][r] < grid[c][r + 1] ? 1 : 2;
        }
    return b;
}

// Drops clues in random order as long as the puzzle stays unique, leaving a minimal puzzle.
void minimise(Board& b, std::mt19937& rng) {
    std::vector<Int*> slots;
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r) {
            if (b.givens[c][r]) slots.push_back(&b.givens[c][r]);
            for (int d = 0; d < 2; ++d)
                if (b.relation[c][r][d]) slots.push_back(&b.relation[c][r][d]);
        }
    std::shuffle(slots.begin(), slots.end(), rng);
    for (Int* slot : slots) {
        const Int kept = *slot;
        *slot = 0;
        if (ineq::verifyPuzzle(b, 2) != 1) *slot = kept;
    }
}

struct PuzzleSet {
    std::vector<Board> random, minimal;
};

const PuzzleSet& puzzles() {
    static const PuzzleSet set = [] {
        PuzzleSet s;
        for (const auto& entry : std::filesystem::directory_iterator(INEQ_SOURCE_DIR "/puzzles")) {
            if (entry.path().extension() != ".txt") continue;
            Board b;
            ineq::readPuzzle(entry.path().string(), b);
            if (ineq::verifyPuzzle(b, 2) == 1) {
                s.random.push_back(b);
                s.minimal.push_back(b);
            }
        }
        std::mt19937 rng(11);
        while (s.random.size() < 256) {
            Board b = clues(rng, 0.3, 0.5);
            if (ineq::verifyPuzzle(b, 2) == 1) s.random.push_back(b);
        }
        while (s.minimal.size() < 256) {
            Board b = clues(rng, 0.5, 1.0);
            if (ineq::verifyPuzzle(b, 2) != 1) continue;
            minimise(b, rng);
            s.minimal.push_back(b);
        }
        return s;
    }();
    return set;
}

// Unique puzzles verified per second, each proven to have exactly one solution.
void VerifyUnique(benchmark::State& state, bool minimal) {
    const std::vector<Board>& set = minimal ? puzzles().minimal : puzzles().random;
    std::size_t i = 0;
    for (auto _ : state) {
        const int n = ineq::verifyPuzzle(set[i++ % set.size()], 2);
        if (n != 1) state.SkipWithError("a puzzle of the set is not unique");
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(VerifyUnique, random, false);
BENCHMARK_CAPTURE(VerifyUnique, minimal, true);

// All 161,280 Latin squares of the empty board, counted.
void CountEmptyBoard(benchmark::State& state) {
    const Board empty;
    for (auto _ : state) {
        const int n = ineq::verifyPuzzle(empty, 200000);
        if (n != 161280) state.SkipWithError("wrong count of the empty board");
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * 161280);
}
BENCHMARK(CountEmptyBoard)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
