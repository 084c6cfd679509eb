// The whole making of one rated puzzle (construction, reduction, rating) on one core, and the making
// of one kept puzzle for each technique asked for: directed, and by filtering generatePuzzle's.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/techniques.h"
#include "generate/generate.h"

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

int clueCount(const ineq::Board& b, bool signs) {
    int n = 0;
    for (int c = 0; c < ineq::kSize; ++c)
        for (int r = 0; r < ineq::kSize; ++r)
            n += signs ? (b.relation[c][r][ineq::kAcross] != 0) + (b.relation[c][r][ineq::kDown] != 0)
                       : b.givens[c][r] != 0;
    return n;
}

// One iteration makes puzzles from successive seeds until one has the technique of the argument
// (its row in the table); the counters give the share of reduced constructions kept and the kept
// puzzles' clues.
template <bool Directed>
void KeptPuzzle(benchmark::State& state) {
    const ineq::Technique& t = ineq::kTechniques[std::size_t(state.range(0))];
    state.SetLabel(std::string(t.code));
    ineq::Switches needs;
    needs.*t.flag = 1;
    std::uint64_t seed = 1;
    double made = 0, givens = 0, signs = 0;
    for (auto _ : state) {
        for (;;) {
            ineq::SeededRandom random(seed++);
            ineq::Board b;
            ineq::Switches rating;
            // A directed call may reduce several constructions before the one it returns.
            made += Directed ? ineq::generateDirected(random, b, rating, needs).reductions
                             : ineq::generatePuzzle(random, b, rating).reductions;
            if (ineq::hasEvery(rating, needs)) {
                givens += clueCount(b, false);
                signs += clueCount(b, true);
                break;
            }
        }
    }
    const double kept = double(state.iterations());
    state.counters["keep"] = kept / made;
    state.counters["givens"] = givens / kept;
    state.counters["signs"] = signs / kept;
}
// The generator's own puzzles can have only the techniques it reduces them with (the solver's and the
// forcing extension): the others are left out of the filtered runs, which would never end.
void InGeneratorsReduction(benchmark::internal::Benchmark* b) {
    ineq::Switches reducing;
    std::string unknown;
    ineq::parseTechniqueList("solver,fc", reducing, unknown);
    for (std::size_t i = 0; i < ineq::kTechniques.size(); ++i)
        if (reducing.*ineq::kTechniques[i].flag == 1) b->Arg(int(i));
}
BENCHMARK_TEMPLATE(KeptPuzzle, true)->DenseRange(0, int(ineq::kTechniques.size()) - 1)->MinTime(1.0)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(KeptPuzzle, false)->Apply(InGeneratorsReduction)->MinTime(1.0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
