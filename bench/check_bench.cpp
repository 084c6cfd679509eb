// Speed of checkPuzzle, and of one engine run, on a fixed set of generated puzzles.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "check/check_puzzle.h"
#include "engine/techniques.h"
#include "model/game_id.h"
#include "model/puzzle_file.h"

namespace {

// The fixed set: 200 puzzles made by `ineq generate -n 200 --seed 2026`, kept in bench/puzzles.
std::vector<ineq::Board> puzzles() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(INEQ_SOURCE_DIR "/bench/puzzles"))
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<ineq::Board> list;
    for (const auto& path : files) {
        ineq::Board b;
        ineq::readPuzzle(path.string(), b);
        list.push_back(b);
    }
    return list;
}

// The same puzzles without their givens: mostly left open, as most boards the generator checks
// while it adds clues.
std::vector<ineq::Board> openBoards() {
    std::vector<ineq::Board> set = puzzles();
    for (ineq::Board& b : set)
        for (auto& column : b.givens)
            for (auto& given : column) given = 0;
    return set;
}

// The puzzles of the set that singles and the sign pruning alone leave open: those that need a technique.
std::vector<ineq::Board> hardPuzzles() {
    std::vector<ineq::Board> hard;
    for (const ineq::Board& p : puzzles()) {
        ineq::Board b = p;
        ineq::Engine none;
        ineq::checkPuzzle(b, none);
        if (ineq::checkStatus(none) != ineq::CheckStatus::Solved) hard.push_back(p);
    }
    return hard;
}

// The eleven before the trial: what "all" was before it came.
constexpr const char* kEleven = "cc,np,hp,xw,ch,ii,lc,mc,nl,ac,fc";

// Puzzles of one solution that every technique but the contradiction by trial leaves open: the
// fixture of the peer's and the generator's hardest.
std::vector<ineq::Board> beyondEleven() {
    std::vector<ineq::Board> list;
    std::ifstream in(INEQ_SOURCE_DIR "/tests/fixtures/beyond_eleven_ids.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        ineq::Board b;
        ineq::parseGameId(line, b);
        list.push_back(b);
    }
    return list;
}

// Check calls per second with the techniques of a list switched on: checkPuzzle, or the plain
// whole runs of checkPuzzleByRuns whose end it must reach.
template <int (*Check)(ineq::Board&, ineq::Engine&)>
void Checks(benchmark::State& state, const char* list, const std::vector<ineq::Board>& set) {
    ineq::Engine switches;
    std::string unknown;
    ineq::parseTechniqueList(list, switches, unknown);
    std::size_t i = 0;
    for (auto _ : state) {
        ineq::Board b = set[i++ % set.size()];
        ineq::Engine e = switches;
        benchmark::DoNotOptimize(Check(b, e));
    }
    state.SetItemsProcessed(state.iterations());
}
void CheckPuzzle(benchmark::State& state, const char* list) { Checks<ineq::checkPuzzle>(state, list, puzzles()); }
void CheckPuzzleByRuns(benchmark::State& state, const char* list) {
    Checks<ineq::checkPuzzleByRuns>(state, list, puzzles());
}
void CheckHardPuzzle(benchmark::State& state) { Checks<ineq::checkPuzzle>(state, "all", hardPuzzles()); }
void CheckHardPuzzleEleven(benchmark::State& state) { Checks<ineq::checkPuzzle>(state, kEleven, hardPuzzles()); }
// Puzzles that need the trial: by the check (which takes the counter's word for them), by the whole
// runs, with every technique and with the trial alone.
void CheckNeedingTrial(benchmark::State& state, const char* list) { Checks<ineq::checkPuzzle>(state, list, beyondEleven()); }
void CheckNeedingTrialByRuns(benchmark::State& state, const char* list) {
    Checks<ineq::checkPuzzleByRuns>(state, list, beyondEleven());
}
void CheckHardPuzzleByRuns(benchmark::State& state) { Checks<ineq::checkPuzzleByRuns>(state, "all", hardPuzzles()); }
void CheckOpenBoard(benchmark::State& state, const char* list) { Checks<ineq::checkPuzzle>(state, list, openBoards()); }
void CheckOpenBoardByRuns(benchmark::State& state, const char* list) {
    Checks<ineq::checkPuzzleByRuns>(state, list, openBoards());
}
// One apply run of solveStep on each puzzle as set up from its givens.
void SolveStep(benchmark::State& state, const char* list) {
    const std::vector<ineq::Board> set = puzzles();
    ineq::Engine switches;
    std::string unknown;
    ineq::parseTechniqueList(list, switches, unknown);
    std::vector<ineq::Board> started = set;
    for (ineq::Board& b : started) ineq::setUpFromGivens(b);
    std::size_t i = 0;
    for (auto _ : state) {
        ineq::Board b = started[i++ % started.size()];
        ineq::Engine e = switches;
        ineq::solveStep(b, e);
        benchmark::DoNotOptimize(b.cand);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(SolveStep, all, "all");
BENCHMARK_CAPTURE(SolveStep, eleven, kEleven);

BENCHMARK_CAPTURE(CheckPuzzle, all, "all");
BENCHMARK_CAPTURE(CheckPuzzleByRuns, all, "all");
BENCHMARK_CAPTURE(CheckPuzzle, eleven, kEleven);
BENCHMARK_CAPTURE(CheckPuzzleByRuns, eleven, kEleven);
BENCHMARK(CheckHardPuzzle);
BENCHMARK(CheckHardPuzzleEleven);
BENCHMARK_CAPTURE(CheckNeedingTrial, all, "all");
BENCHMARK_CAPTURE(CheckNeedingTrialByRuns, all, "all");
BENCHMARK_CAPTURE(CheckNeedingTrialByRuns, trial, "tr");
BENCHMARK(CheckHardPuzzleByRuns);
BENCHMARK_CAPTURE(CheckOpenBoard, all, "all");
BENCHMARK_CAPTURE(CheckOpenBoardByRuns, all, "all");
BENCHMARK_CAPTURE(CheckOpenBoard, eleven, kEleven);
BENCHMARK_CAPTURE(CheckOpenBoardByRuns, eleven, kEleven);
BENCHMARK_CAPTURE(CheckPuzzle, none, "none");
BENCHMARK_CAPTURE(CheckPuzzle, lines, "np,hp,xw");
BENCHMARK_CAPTURE(CheckPuzzle, chains, "ch");
BENCHMARK_CAPTURE(CheckPuzzle, count, "cc,ii");
BENCHMARK_CAPTURE(CheckPuzzle, neighbours, "lc");
BENCHMARK_CAPTURE(CheckPuzzle, partners, "lc,ii");

}  // namespace

BENCHMARK_MAIN();
