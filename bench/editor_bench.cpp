// What the editor does after every key: the check of the whole puzzle and the redraw of the board,
// on each sample puzzle; the slowest must stay far below one frame (16 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "check/check_puzzle.h"
#include "views/editor_view.h"
#include "engine/techniques.h"
#include "model/puzzle_file.h"
#include "screen/screen.h"

namespace {

void EditorKey(benchmark::State& state, std::string path, const char* techniques) {
    ineq::Board puzzle;
    ineq::readPuzzle(path, puzzle);
    ineq::Engine switches;
    std::string unknown;
    ineq::parseTechniqueList(techniques, switches, unknown);
    ineq::NullBackend backend;
    ineq::Screen screen(backend);
    ineq::EditorView view;
    for (auto _ : state) {
        ineq::Board b = puzzle;
        ineq::Engine e = switches;
        ineq::checkPuzzle(b, e);
        ineq::editorDrawBoard(screen, b, e, view, '1');
        benchmark::DoNotOptimize(screen.frame().pixels());
    }
}

int registerAll() {
    for (const auto& entry : std::filesystem::directory_iterator(INEQ_SOURCE_DIR "/puzzles")) {
        if (entry.path().extension() != ".txt") continue;
        const std::string name = entry.path().stem().string();
        benchmark::RegisterBenchmark(("EditorKey/" + name + "/all").c_str(), EditorKey, entry.path().string(), "all");
    }
    return 0;
}
const int registered = registerAll();

}  // namespace

BENCHMARK_MAIN();
