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

#include "model/puzzle_file.h"
#include "play/game.h"
#include "play/position_file.h"

namespace {

using ineq::Board;
using ineq::Hint;
using ineq::HintKind;
using ineq::Position;

struct Sample {
    std::string name;
    Board puzzle;
};

std::vector<Sample> samples() {
    std::vector<Sample> out;
    for (const auto& entry : std::filesystem::directory_iterator(INEQ_SOURCE_DIR "/puzzles")) {
        if (entry.path().extension() != ".txt") continue;
        Sample s{entry.path().stem().string(), {}};
        ineq::readPuzzle(entry.path().string(), s.puzzle);
        out.push_back(s);
    }
    return out;
}

// The positions a hint is timed from on one puzzle: every position of the walk that takes hint
// after hint from the start (with no marks, and with the rules' marks filled in); the positions
// of a player who knows the path so far (its singles entered, its candidates as marks), where the
// hint has the most steps to walk past; and random ones, some of the solution's digits entered and
// the rules' marks with some of the wrong digits taken off.
std::vector<Position> positionsOf(const Board& puzzle) {
    std::vector<Position> out;
    const ineq::PuzzleSolution solution = ineq::solvePuzzle(puzzle);
    std::mt19937 rng(1);
    for (int n = 0; n < 300 && solution.count == ineq::SolutionCount::One; ++n) {
        Position p;
        const unsigned entered = rng() % 60;
        for (int c = 0; c < ineq::kSize; ++c)
            for (int r = 0; r < ineq::kSize; ++r)
                if (puzzle.givens[c][r] == 0 && rng() % 100 < entered) p.entered[c][r] = solution.solution[c][r];
        ineq::marksFromRules(puzzle, p, p.marks);
        for (int c = 0; c < ineq::kSize; ++c)
            for (int r = 0; r < ineq::kSize; ++r)
                if (p.marks[c][r] != 0) p.marks[c][r] &= ~(unsigned(rng()) & ~(1u << solution.solution[c][r]) & ineq::kAllDigits);
        out.push_back(p);
    }
    for (const bool filled : {false, true}) {
        ineq::Play play(puzzle);
        if (filled) play.fillMarks();
        for (int n = 0; n < 200; ++n) {
            out.push_back(play.position());
            const Hint hint = play.hint();
            if (hint.kind == HintKind::None || !play.applyHint(hint)) break;
        }
    }
    Board at = ineq::positionBoard(puzzle, Position{});
    const ineq::ExplainedPath path = ineq::explainPath(at, ineq::everyTechnique());
    Position p;
    for (const ineq::ExplainedStep& step : path.steps) {
        for (int c = 0; c < ineq::kSize; ++c)
            for (int r = 0; r < ineq::kSize; ++r)
                p.marks[c][r] = at.cand[c][r][0] != 0 ? 0 : ineq::cellMask(at.cand[c][r]);
        out.push_back(p);
        if (step.enterDigit != 0) p.entered[step.enterCol][step.enterRow] = ineq::Int(step.enterDigit);
        ineq::applyExplainedStep(at, step);
    }
    return out;
}

double secondsOfHint(const Board& puzzle, const ineq::PuzzleSolution& solution, const Position& p) {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const Hint hint = ineq::hintFor(puzzle, solution, p);
        benchmark::DoNotOptimize(hint.kind);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

struct Slowest {
    std::string name;
    Board puzzle;
    Position position;
    double seconds = 0;
};

// The position whose hint took longest, over every sample and every position above.
Slowest slowestHint(const std::vector<Sample>& all) {
    Slowest slowest;
    for (const Sample& s : all) {
        const ineq::PuzzleSolution solution = ineq::solvePuzzle(s.puzzle);
        for (const Position& p : positionsOf(s.puzzle))
            if (const double t = secondsOfHint(s.puzzle, solution, p); t > slowest.seconds) slowest = {s.name, s.puzzle, p, t};
    }
    return slowest;
}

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
    const std::vector<Sample> all = samples();
    const Slowest slowest = slowestHint(all);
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
