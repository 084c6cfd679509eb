// The player's engine work: a hint from the slowest position found over the sample puzzles (all
// eleven techniques, as the player gives hints), a hint from each sample's start, and the model's
// work for a key (a move, the rule breaks, solved, and the undo that puts the board back).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/sample_positions.h"
#include "model/puzzle_file.h"
#include "play/game.h"
#include "play/position_file.h"

namespace {

using ineq::Board;
using ineq::bench::Sample;
using ineq::bench::Slowest;
using ineq::Hint;
using ineq::HintKind;
using ineq::Position;

void HintFrom(benchmark::State& state, Board puzzle, Position p) {
    const ineq::PuzzleSolution solution = ineq::solvePuzzle(puzzle);
    for (auto _ : state) {
        const Hint hint = ineq::hintFor(puzzle, solution, p);
        benchmark::DoNotOptimize(hint.kind);
    }
}

// The whole explained path from the start, which bounds what a hint walks.
void Path(benchmark::State& state, Board puzzle) {
    const Board start = ineq::positionBoard(puzzle, Position{});
    for (auto _ : state) {
        const ineq::ExplainedPath path = ineq::explainPath(start, ineq::everyTechnique());
        benchmark::DoNotOptimize(path.status);
    }
}

// A key: a digit entered (or a mark turned) in each open cell in turn, the rules checked and solved
// asked, then the undo, so that every iteration starts from the same board.
void Key(benchmark::State& state, Board puzzle, Position p, bool mark) {
    ineq::Play play(puzzle, p);
    int cell = 0;
    for (auto _ : state) {
        int c = 0, r = 0;
        do {
            cell = (cell + 1) % 25;
            c = cell / 5;
            r = cell % 5;
        } while (play.digit(c, r) != 0);
        const int digit = 1 + (cell * 3) % 5;
        const bool made = mark ? play.toggleMark(c, r, digit) : play.enter(c, r, digit);
        const ineq::RuleBreaks breaks = play.breaks();
        benchmark::DoNotOptimize(breaks.any);
        benchmark::DoNotOptimize(play.isSolved());
        if (made) play.undo();
    }
}

int registerAll() {
    const std::vector<Sample> all = ineq::bench::samples();
    const Slowest slowest = ineq::bench::slowestHint(all);
    std::printf("slowest hint: %s, %.3f ms when found, at\n%s", slowest.name.c_str(), slowest.seconds * 1e3,
                ineq::positionText(slowest.puzzle, slowest.position).c_str());
    benchmark::RegisterBenchmark("Hint/slowest", HintFrom, slowest.puzzle, slowest.position)->Unit(benchmark::kMillisecond);
    for (const Sample& s : all)
        benchmark::RegisterBenchmark(("Hint/" + s.name + "/start").c_str(), HintFrom, s.puzzle, Position{})
            ->Unit(benchmark::kMicrosecond);
    for (const Sample& s : all)
        benchmark::RegisterBenchmark(("Path/" + s.name).c_str(), Path, s.puzzle)->Unit(benchmark::kMicrosecond);
    // The key's work at the slowest position, where the board is fullest of marks.
    benchmark::RegisterBenchmark("Key/enter", Key, slowest.puzzle, slowest.position, false);
    benchmark::RegisterBenchmark("Key/mark", Key, slowest.puzzle, slowest.position, true);
    return 0;
}
const int registered = registerAll();

}  // namespace

BENCHMARK_MAIN();
