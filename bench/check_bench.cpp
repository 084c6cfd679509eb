// Speed of checkPuzzle with every technique on a fixed set of puzzles: the sample files and a
// seeded batch of random ones with true signs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <vector>

#include "check/check_puzzle.h"
#include "engine/techniques.h"
#include "model/puzzle_file.h"

namespace {

std::vector<ineq::Board> puzzles() {
    std::vector<ineq::Board> list;
    for (const auto& entry : std::filesystem::directory_iterator(INEQ_SOURCE_DIR "/puzzles")) {
        if (entry.path().extension() != ".txt") continue;
        ineq::Board b;
        ineq::readPuzzle(entry.path().string(), b);
        list.push_back(b);
    }
    // Random cyclic-shift squares with a third of the cells given and half the signs.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0, 1);
    for (int n = 0; n < 64; ++n) {
        int perm[5] = {1, 2, 3, 4, 5};
        std::shuffle(perm, perm + 5, rng);
        int digit[5][5];
        for (int c = 0; c < 5; ++c)
            for (int r = 0; r < 5; ++r) digit[c][r] = perm[(c + 2 * r) % 5];
        ineq::Board b;
        for (int c = 0; c < 5; ++c)
            for (int r = 0; r < 5; ++r) {
                if (u(rng) < 0.3) b.givens[c][r] = ineq::Int(digit[c][r]);
                if (c < 4 && u(rng) < 0.5) b.relation[c][r][0] = digit[c][r] < digit[c + 1][r] ? 1 : 2;
                if (r < 4 && u(rng) < 0.5) b.relation[c][r][1] = digit[c][r] < digit[c][r + 1] ? 1 : 2;
            }
        list.push_back(b);
    }
    return list;
}

// checkPuzzle calls per second with the techniques of a list switched on.
void CheckPuzzle(benchmark::State& state, const char* list) {
    const std::vector<ineq::Board> set = puzzles();
    ineq::Engine switches;
    std::string unknown;
    ineq::parseTechniqueList(list, switches, unknown);
    std::size_t i = 0;
    for (auto _ : state) {
        ineq::Board b = set[i++ % set.size()];
        ineq::Engine e = switches;
        benchmark::DoNotOptimize(ineq::checkPuzzle(b, e));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(CheckPuzzle, all, "all");
BENCHMARK_CAPTURE(CheckPuzzle, none, "none");
BENCHMARK_CAPTURE(CheckPuzzle, lines, "np,hp,xw");
BENCHMARK_CAPTURE(CheckPuzzle, chains, "ch");
BENCHMARK_CAPTURE(CheckPuzzle, count, "cc,ii");
BENCHMARK_CAPTURE(CheckPuzzle, neighbours, "lc");
BENCHMARK_CAPTURE(CheckPuzzle, partners, "lc,ii");

}  // namespace

BENCHMARK_MAIN();
