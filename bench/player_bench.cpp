// The player's answer to a key and to a press (the model's work and the whole screen drawn again)
// and to the hint key (the hint from the position and its pattern drawn), at the slowest positions
// found over the sample puzzles; and a new puzzle of a level made on the spot, as the start menu
// makes it, with the game started on it and drawn.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/sample_positions.h"
#include "generate/filter.h"
#include "play/position_file.h"
#include "views/player_game.h"
#include "screen/screen.h"

namespace {

using ineq::Board;
using ineq::Key;
using ineq::PlayerGame;
using ineq::Position;
using ineq::bench::Slowest;

// An empty cell of the position, with the cursor keys that reach it from a1.
struct EmptyCell {
    int c = 0, r = 0;
};
EmptyCell emptyCell(const PlayerGame& game) {
    for (int r = 0; r < ineq::kSize; ++r)
        for (int c = 0; c < ineq::kSize; ++c)
            if (game.play().digit(c, r) == 0) return {c, r};
    return {};
}

PlayerGame gameAt(const Board& puzzle, const Position& p, const EmptyCell& cell) {
    PlayerGame game(puzzle, p, "level: bench");
    for (int i = 0; i < cell.c; ++i) game.handle(Key::character('k'));
    for (int i = 0; i < cell.r; ++i) game.handle(Key::character('m'));
    return game;
}

// The events the key and press benchmarks alternate, each a move that the next one undoes: a digit
// entered and taken back by undo, a pencil mark turned on and off by a press on its place.
std::vector<Key> keyEvents(const EmptyCell& cell, bool press) {
    if (!press) return {Key::character('3'), Key::character('u')};
    const ineq::Point p = ineq::markPoint(cell.c, cell.r, 3);
    return {Key::press(p.x, p.y), Key::press(p.x, p.y)};
}

// One event handled and the screen drawn again, as the key loop does.
void answer(PlayerGame& game, ineq::Screen& screen, const Key& key) {
    game.handle(key);
    game.draw(screen);
    benchmark::DoNotOptimize(screen.frame().pixels());
}

double secondsOfKeys(const Board& puzzle, const Position& p, bool press) {
    ineq::NullBackend none;
    ineq::Screen screen(none);
    const EmptyCell cell = emptyCell(PlayerGame(puzzle, p, ""));
    PlayerGame game = gameAt(puzzle, p, cell);
    const std::vector<Key> events = keyEvents(cell, press);
    return ineq::bench::secondsOf([&] {
        for (const Key& k : events) answer(game, screen, k);
    });
}

void KeyOrPress(benchmark::State& state, Board puzzle, Position p, bool press) {
    ineq::NullBackend none;
    ineq::Screen screen(none);
    const EmptyCell cell = emptyCell(PlayerGame(puzzle, p, ""));
    PlayerGame game = gameAt(puzzle, p, cell);
    const std::vector<Key> events = keyEvents(cell, press);
    std::size_t n = 0;
    for (auto _ : state) answer(game, screen, events[n++ % events.size()]);
}

// The first press of the hint key: the hint from the position, the screen with its pattern. The
// hint is put away between the presses, untimed, so that each press shows one afresh.
void HintKey(benchmark::State& state, Board puzzle, Position p) {
    ineq::NullBackend none;
    ineq::Screen screen(none);
    PlayerGame game(puzzle, p, "level: bench");
    for (auto _ : state) {
        answer(game, screen, Key::character('h'));
        state.PauseTiming();
        game.handle(Key::escape());
        state.ResumeTiming();
    }
}

// A new puzzle of the level, one seed after another as the menu draws them, the game started on it
// (its solution counted) and drawn.
void NewPuzzle(benchmark::State& state, int level) {
    ineq::NullBackend none;
    ineq::Screen screen(none);
    std::uint64_t n = 0;
    int missed = 0;
    for (auto _ : state) {
        ineq::FilteredPuzzle made;
        ineq::makeFiltered(ineq::levelFilter(ineq::kLevels[level]), ineq::mixedSeed(2026, n++), nullptr, made);
        missed += !made.kept;
        PlayerGame game(made.board, Position{}, "level: bench");
        game.draw(screen);
        benchmark::DoNotOptimize(screen.frame().pixels());
    }
    state.counters["missed"] = missed;
}

int registerAll() {
    const std::vector<ineq::bench::Sample> all = ineq::bench::samples();
    const Slowest hint = ineq::bench::slowestHint(all);
    const auto keyTime = [](bool press) {
        return [press](const Board& puzzle, const ineq::PuzzleSolution&, const Position& p) {
            return secondsOfKeys(puzzle, p, press);
        };
    };
    const Slowest key = ineq::bench::slowestOver(all, keyTime(false));
    const Slowest press = ineq::bench::slowestOver(all, keyTime(true));
    for (const auto& [what, s] : {std::pair{"hint", &hint}, std::pair{"key", &key}, std::pair{"press", &press}})
        std::printf("slowest %s: %s, %.3f ms when found, at\n%s", what, s->name.c_str(), s->seconds * 1e3,
                    ineq::positionText(s->puzzle, s->position).c_str());
    benchmark::RegisterBenchmark("PlayerKey/slowest", KeyOrPress, key.puzzle, key.position, false)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("PlayerPress/slowest", KeyOrPress, press.puzzle, press.position, true)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("PlayerHint/slowest", HintKey, hint.puzzle, hint.position)->Unit(benchmark::kMillisecond);
    for (int level = 0; level < int(std::size(ineq::kLevels)); ++level)
        benchmark::RegisterBenchmark((std::string("PlayerNewPuzzle/") + ineq::kLevels[level].name).c_str(), NewPuzzle, level)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0);
    return 0;
}
const int registered = registerAll();

}  // namespace

BENCHMARK_MAIN();
