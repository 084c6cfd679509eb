// The whole making of one rated puzzle (construction, reduction, rating) on one core.
#include <benchmark/benchmark.h>

#include "generator/generate.h"

namespace {

void GeneratePuzzle(benchmark::State& state) {
    std::uint64_t seed = 1;
    for (auto _ : state) {
        ineq::SeededRandom random(seed++);
        ineq::Board b;
        ineq::Switches rating;
        benchmark::DoNotOptimize(ineq::generatePuzzle(random, b, rating).attempts);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(GeneratePuzzle)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
