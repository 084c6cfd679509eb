// Every puzzle finished: with every technique on, each puzzle of one solution ends solved, by the
// whole runs and along the explained path (so that a hint is left at every board on the way). The
// puzzles: random ones around a Latin square, kept where they have one solution; minimal ones,
// from random clues (most of them signs) with every clue taken away that leaves one solution; and
// game IDs read from files. Prints for each set how many there were, how many the techniques
// before the trial leave open, and the trials their paths took; exit 0 when every puzzle of one
// solution was finished, 1 when one was not (named by its game ID), 2 on a usage error.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "check/check_puzzle.h"
#include "check/explain.h"
#include "check/verify.h"
#include "engine/techniques.h"
#include "model/game_id.h"
#include "tests/support/random_puzzle.h"

namespace {

using ineq::Board;

struct PuzzleSet {
    std::string name;
    std::vector<Board> puzzles;  // for the sets read from files; the random ones are made on the way
    std::uint64_t count = 0;
    int kind = 0;  // 0 read, 1 random, 2 minimal
};

// Puzzle i of a random set, from the seed and i alone: around a random Latin square, with a chance for
// each given and each sign drawn anew (as the soundness soak draws them), until one has one solution.
Board randomPuzzle(std::uint64_t seed, std::uint64_t i) {
    std::seed_seq seq{std::uint32_t(seed), std::uint32_t(seed >> 32), std::uint32_t(i), std::uint32_t(i >> 32), 1u};
    std::mt19937 rng(seq);
    for (;;) {
        const ineq::test::Solution s = ineq::test::randomLatinSquare(rng);
        const double give = std::uniform_real_distribution<double>(0.0, 0.45)(rng);
        const double sign = std::uniform_real_distribution<double>(0.0, 0.8)(rng);
        const Board b = ineq::test::puzzleFor(s, rng, give, sign);
        if (ineq::verifyPuzzle(b, 2) == 1) return b;
    }
}

// Puzzle i of a minimal set: every sign and a tenth of the givens of a random square, then each clue
// in a random order taken away where one solution is left (the peer's hardest puzzles are as sparse).
Board minimalPuzzle(std::uint64_t seed, std::uint64_t i) {
    std::seed_seq seq{std::uint32_t(seed), std::uint32_t(seed >> 32), std::uint32_t(i), std::uint32_t(i >> 32), 2u};
    std::mt19937 rng(seq);
    Board b;
    do b = ineq::test::puzzleFor(ineq::test::randomLatinSquare(rng), rng, 0.1, 1.0);
    while (ineq::verifyPuzzle(b, 2) != 1);
    std::vector<ineq::Int*> clues;
    for (int c = 0; c < ineq::kSize; ++c)
        for (int r = 0; r < ineq::kSize; ++r)
            for (ineq::Int* clue : {&b.givens[c][r], &b.relation[c][r][ineq::kAcross], &b.relation[c][r][ineq::kDown]})
                if (*clue != 0) clues.push_back(clue);
    std::shuffle(clues.begin(), clues.end(), rng);
    for (ineq::Int* clue : clues) {
        const ineq::Int saved = *clue;
        *clue = 0;
        if (ineq::verifyPuzzle(b, 2) != 1) *clue = saved;
    }
    return b;
}

// What a set's puzzles came to.
struct Tally {
    std::uint64_t puzzles = 0, unique = 0, byRuns = 0, byPath = 0, openWithout = 0, trialSteps = 0;
    int deepest = 0, mostInAPath = 0;
    void add(const Tally& t) {
        puzzles += t.puzzles, unique += t.unique, byRuns += t.byRuns, byPath += t.byPath;
        openWithout += t.openWithout, trialSteps += t.trialSteps;
        deepest = std::max(deepest, t.deepest);
        mostInAPath = std::max(mostInAPath, t.mostInAPath);
    }
};

// One puzzle: "" when it has not one solution or was finished both ways, else what went wrong.
std::string finish(const Board& puzzle, const ineq::Switches& switches, Tally& t) {
    ++t.puzzles;
    ineq::Int solution[5][5];
    if (ineq::verifyPuzzle(puzzle, 2, solution) != 1) return "";
    ++t.unique;
    std::string fault;
    Board b = puzzle;
    ineq::Engine runs(switches);
    ineq::checkPuzzleByRuns(b, runs);
    bool solved = ineq::checkStatus(runs) == ineq::CheckStatus::Solved;
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r) solved = solved && b.cand[c][r][0] == solution[c][r];
    if (solved) ++t.byRuns;
    else fault = "left open by the whole runs";
    Board start = puzzle;
    ineq::setUpFromGivens(start);
    const ineq::ExplainedPath path = ineq::explainPath(start, switches);
    if (path.status == ineq::CheckStatus::Solved) ++t.byPath;
    else if (fault.empty()) fault = "no step left after " + std::to_string(path.steps.size()) + " steps of the explained path";
    int trials = 0;
    for (const ineq::ExplainedStep& step : path.steps) {
        if (step.technique != "tr") continue;
        ++trials;
        const std::size_t nested = step.text.find("(trials nested ");
        t.deepest = std::max(t.deepest, nested == std::string::npos ? 1 : step.text[nested + 15] - '0');
    }
    t.trialSteps += std::uint64_t(trials);
    t.mostInAPath = std::max(t.mostInAPath, trials);
    // Those the techniques before the trial finish are no test of it.
    ineq::Switches without = switches;
    without.useTR = 0;
    Board w = puzzle;
    ineq::Engine before(without);
    ineq::checkPuzzle(w, before);
    t.openWithout += ineq::checkStatus(before) != ineq::CheckStatus::Solved;
    return fault;
}

class Run {
public:
    Run(std::vector<PuzzleSet> sets, const ineq::Switches& switches, std::uint64_t seed, int jobs)
        : sets_(std::move(sets)), switches_(switches), seed_(seed), jobs_(jobs), tallies_(sets_.size()) {}

    int run() {
        std::vector<std::thread> workers;
        for (int j = 0; j < jobs_; ++j) workers.emplace_back([this] { work(); });
        for (std::thread& w : workers) w.join();
        for (std::size_t i = 0; i < sets_.size(); ++i) {
            const Tally& t = tallies_[i];
            std::printf("%s: %llu puzzles, %llu of one solution; finished %llu by the whole runs, %llu along the "
                        "explained path; %llu left open without the trial; %llu trials on the paths, at most %d on one, "
                        "nested at most %d deep\n",
                        sets_[i].name.c_str(), ull(t.puzzles), ull(t.unique), ull(t.byRuns), ull(t.byPath),
                        ull(t.openWithout), ull(t.trialSteps), t.mostInAPath, t.deepest);
        }
        std::printf("%s\n", failures_ == 0 ? "every puzzle of one solution finished" : "NOT every puzzle finished");
        return failures_ == 0 ? 0 : 1;
    }

private:
    static unsigned long long ull(std::uint64_t n) { return static_cast<unsigned long long>(n); }

    void work() {
        std::vector<Tally> mine(sets_.size());
        for (;;) {
            // The work items are the sets' puzzles one after the other.
            std::uint64_t item = next_.fetch_add(1), set = 0;
            while (set < sets_.size() && item >= sets_[set].count) item -= sets_[set++].count;
            if (set == sets_.size()) break;
            const PuzzleSet& s = sets_[set];
            const Board puzzle = s.kind == 0 ? s.puzzles[item] : s.kind == 1 ? randomPuzzle(seed_, item) : minimalPuzzle(seed_, item);
            const std::string fault = finish(puzzle, switches_, mine[set]);
            if (!fault.empty()) report(s.name, item, puzzle, fault);
        }
        std::lock_guard lock(mutex_);
        for (std::size_t i = 0; i < sets_.size(); ++i) tallies_[i].add(mine[i]);
    }

    void report(const std::string& set, std::uint64_t item, const Board& puzzle, const std::string& fault) {
        std::lock_guard lock(mutex_);
        if (++failures_ <= 20)
            std::printf("NOT FINISHED: %s puzzle %llu, %s: %s\n", set.c_str(), ull(item + 1), fault.c_str(),
                        ineq::gameIdOf(puzzle).c_str());
    }

    std::vector<PuzzleSet> sets_;
    const ineq::Switches switches_;
    const std::uint64_t seed_;
    const int jobs_;
    std::atomic<std::uint64_t> next_{0};
    std::mutex mutex_;  // guards tallies_, failures_ and the output
    std::vector<Tally> tallies_;
    int failures_ = 0;
};

// The game IDs of a file, one a line ("-" for standard input); blank lines and '#' lines left out.
bool readIds(const std::string& file, PuzzleSet& set) {
    std::ifstream in;
    if (file != "-") {
        in.open(file);
        if (!in) {
            std::fprintf(stderr, "every_puzzle_finished: cannot read %s\n", file.c_str());
            return false;
        }
    }
    std::istream& from = file == "-" ? std::cin : in;
    int line = 0;
    for (std::string id; std::getline(from, id);) {
        ++line;
        if (id.empty() || id[0] == '#') continue;
        Board b;
        try {
            ineq::parseGameId(id, b);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "every_puzzle_finished: %s line %d: %s\n", file.c_str(), line, e.what());
            return false;
        }
        set.puzzles.push_back(b);
    }
    set.count = set.puzzles.size();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t random = 0, minimal = 0, seed = 1;
    int jobs = int(std::clamp(std::thread::hardware_concurrency(), 1u, 256u));
    std::vector<std::string> idFiles;
    std::string techniques = "all";
    CLI::App app{"Every puzzle finished: with every technique, each puzzle of one solution ends solved, by the "
                 "whole runs and along the explained path."};
    app.add_option("--random", random, "Random puzzles of one solution")->check(CLI::Range(0, 100000000));
    app.add_option("--minimal", minimal, "Minimal puzzles of one solution, mostly signs")->check(CLI::Range(0, 100000000));
    app.add_option("--ids", idFiles, "Files of game IDs, one a line (- for standard input), each a set of its own");
    app.add_option("--seed", seed, "Seed of the random and minimal puzzles")->check(CLI::NonNegativeNumber);
    app.add_option("--jobs", jobs, "Worker threads (default: all cores)")->check(CLI::Range(1, 256));
    app.add_option("--techniques", techniques, "The techniques, as ineq check takes them (default all)");
    app.failure_message(CLI::FailureMessage::help);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }
    ineq::Switches switches;
    std::string unknown;
    if (!ineq::parseTechniqueList(techniques, switches, unknown)) {
        std::fprintf(stderr, "every_puzzle_finished: --techniques: unknown technique %s\n", unknown.c_str());
        return 2;
    }
    std::vector<PuzzleSet> sets;
    for (const std::string& file : idFiles) {
        sets.push_back({file, {}, 0, 0});
        if (!readIds(file, sets.back())) return 2;
    }
    if (random != 0) sets.push_back({"random", {}, random, 1});
    if (minimal != 0) sets.push_back({"minimal", {}, minimal, 2});
    if (sets.empty()) {
        std::fprintf(stderr, "every_puzzle_finished: no puzzles: give --random, --minimal or --ids\n");
        return 2;
    }
    return Run(std::move(sets), switches, seed, jobs).run();
}
