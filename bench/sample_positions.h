// The positions the player's benchmarks time from, over the sample puzzles, and the search for the
// one at which a piece of work is slowest.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "model/puzzle_file.h"
#include "play/game.h"

namespace ineq::bench {

struct Sample {
    std::string name;
    Board puzzle;
};

inline std::vector<Sample> samples() {
    std::vector<Sample> out;
    for (const auto& entry : std::filesystem::directory_iterator(INEQ_SOURCE_DIR "/puzzles")) {
        if (entry.path().extension() != ".txt") continue;
        Sample s{entry.path().stem().string(), {}};
        readPuzzle(entry.path().string(), s.puzzle);
        out.push_back(s);
    }
    return out;
}

// The positions a hint is timed from on one puzzle: every position of the walk that takes hint
// after hint from the start (with no marks, and with the rules' marks filled in); the positions
// of a player who knows the path so far (its singles entered, its candidates as marks), where the
// hint has the most steps to walk past; and random ones, some of the solution's digits entered and
// the rules' marks with some of the wrong digits taken off.
inline std::vector<Position> positionsOf(const Board& puzzle) {
    std::vector<Position> out;
    const PuzzleSolution solution = solvePuzzle(puzzle);
    std::mt19937 rng(1);
    for (int n = 0; n < 300 && solution.count == SolutionCount::One; ++n) {
        Position p;
        const unsigned entered = rng() % 60;
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r)
                if (puzzle.givens[c][r] == 0 && rng() % 100 < entered) p.entered[c][r] = solution.solution[c][r];
        marksFromRules(puzzle, p, p.marks);
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r)
                if (p.marks[c][r] != 0) p.marks[c][r] &= ~(unsigned(rng()) & ~(1u << solution.solution[c][r]) & kAllDigits);
        out.push_back(p);
    }
    for (const bool filled : {false, true}) {
        Play play(puzzle);
        if (filled) play.fillMarks();
        for (int n = 0; n < 200; ++n) {
            out.push_back(play.position());
            const Hint hint = play.hint();
            if (hint.kind == HintKind::None || !play.applyHint(hint)) break;
        }
    }
    Board at = positionBoard(puzzle, Position{});
    const ExplainedPath path = explainPath(at, everyTechnique());
    Position p;
    for (const ExplainedStep& step : path.steps) {
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r)
                p.marks[c][r] = at.cand[c][r][0] != 0 ? 0 : cellMask(at.cand[c][r]);
        out.push_back(p);
        if (step.enterDigit != 0) p.entered[step.enterCol][step.enterRow] = Int(step.enterDigit);
        applyExplainedStep(at, step);
    }
    return out;
}

// The best of three timings of work, in seconds.
template <typename Work>
double secondsOf(Work work) {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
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

// The position at which time(puzzle, solution, position) is longest, over every sample and every
// position above.
template <typename Time>
Slowest slowestOver(const std::vector<Sample>& all, Time time) {
    Slowest slowest;
    for (const Sample& s : all) {
        const PuzzleSolution solution = solvePuzzle(s.puzzle);
        for (const Position& p : positionsOf(s.puzzle))
            if (const double t = time(s.puzzle, solution, p); t > slowest.seconds) slowest = {s.name, s.puzzle, p, t};
    }
    return slowest;
}

// The position whose hint takes longest.
inline Slowest slowestHint(const std::vector<Sample>& all) {
    return slowestOver(all, [](const Board& puzzle, const PuzzleSolution& solution, const Position& p) {
        return secondsOf([&] { benchmark::DoNotOptimize(hintFor(puzzle, solution, p).kind); });
    });
}

}  // namespace bench
