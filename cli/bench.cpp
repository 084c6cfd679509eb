// ineq bench: the fixed bench puzzles made again (ineq generate -n 200 --seed 2026, the set of
// bench/puzzles) and solved by whole apply runs with every technique; per technique, how many
// candidates it removed, and a hash of all of it. A change meant for speed alone leaves every
// figure and the hash as they were, which one command shows.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "cli/command.h"
#include "cli/output.h"
#include "engine/techniques.h"
#include "generate/filter.h"
#include "model/game_id.h"

namespace ineq::cli {

namespace {

constexpr std::uint64_t kBenchSeed = 2026;
constexpr int kBenchPuzzles = 200;

// FNV-1a over bytes: any change of any byte shows.
struct Hash {
    std::uint64_t value = 14695981039346656037ull;
    void add(const std::string& bytes) {
        for (unsigned char c : bytes) {
            value ^= c;
            value *= 1099511628211ull;
        }
    }
};

// Counts what each step of the runs does: the digits entered, the candidates each technique removes.
struct Tally final : EngineObserver {
    std::map<std::string, long long> removed;  // by the code the run reports under
    int entered_ = 0;
    void entered(int, int, int, bool) override { ++entered_; }
    void excluded(const char* technique, int, int, int) override { ++removed[technique]; }
};

// The puzzle of an index as ineq generate makes it with the bench seed.
Board benchPuzzle(int index, Switches& rating) {
    FilteredPuzzle made;
    makeFiltered(PuzzleFilter{}, mixedSeed(kBenchSeed, std::uint64_t(index - 1)), nullptr, made);
    rating = made.rating;
    return made.board;
}

// Apply runs with every technique until one changes nothing; the hash takes the end state.
void solveByRuns(Board b, Tally& tally, Hash& hash) {
    setUpFromGivens(b);
    Engine e(everyTechnique());
    e.observer = &tally;
    for (int run = 0; run < 1000; ++run) {
        Int before[5][5][6];
        std::memcpy(before, b.cand, sizeof before);
        solveStep(b, e);
        if (std::memcmp(before, b.cand, sizeof before) == 0 || hasContradiction(b)) break;
    }
    std::string end;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            for (int k = 0; k <= 5; ++k) end += char('0' + b.cand[c][r][k]);
    hash.add(end);
}

int bench(bool json) {
    Tally tally;
    Hash hash;
    for (int i = 1; i <= kBenchPuzzles; ++i) {
        Switches rating;
        const Board puzzle = benchPuzzle(i, rating);
        hash.add(gameIdOf(puzzle));
        for (const std::string& code : techniqueCodes(rating)) hash.add(code + ",");
        solveByRuns(puzzle, tally, hash);
    }
    long long total = 0;
    for (const auto& [code, n] : tally.removed) {
        hash.add(code + "=" + std::to_string(n) + ";");
        total += n;
    }
    hash.add("entered=" + std::to_string(tally.entered_));
    char signature[17];
    std::snprintf(signature, sizeof signature, "%016llx", static_cast<unsigned long long>(hash.value));
    if (json) {
        nlohmann::ordered_json line;
        line["puzzles"] = kBenchPuzzles;
        line["seed"] = std::to_string(kBenchSeed);
        line["removed"] = tally.removed;
        line["total"] = total;
        line["entered"] = tally.entered_;
        line["signature"] = signature;
        outJson(line);
        return 0;
    }
    outf("ineq bench: the %d puzzles of generate --seed %llu (bench/puzzles), apply runs with %s techniques\n",
         kBenchPuzzles, static_cast<unsigned long long>(kBenchSeed), allTechniques().c_str());
    for (const auto& [code, n] : tally.removed) outf("  %-12s %10lld removed\n", code.c_str(), n);
    outf("  %-12s %10lld removed, %d digits entered\n", "total", total, tally.entered_);
    outf("signature %s\n", signature);
    return 0;
}

struct BenchCommand final : Command {
    bool json = false;

    void add(CLI::App& app) override {
        sub = app.add_subcommand("bench", "Solve the fixed bench puzzles and print what each technique removed, "
                                          "with a hash that a change of behaviour moves");
        sub->footer("The puzzles are those of ineq generate -n 200 --seed 2026 (bench/puzzles); a change meant\n"
                    "for speed alone leaves every figure and the signature as they were.\nExample: ineq bench");
        sub->add_flag("--json", json, "One JSON object: the removals by technique, the total and the signature");
    }
    int run() override { return bench(json); }
};

}  // namespace

std::unique_ptr<Command> benchCommand() { return std::make_unique<BenchCommand>(); }

}  // namespace ineq::cli
