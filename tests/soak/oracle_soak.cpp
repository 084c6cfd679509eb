// The soundness oracle over many random puzzles on all cores. Puzzle i is made from the seed and i
// alone, so any violation found can be re-run by itself. Exit 0 when every puzzle ran clean,
// 1 when some run lost a true candidate or misjudged a puzzle, 2 on a usage error.
#include <CLI/CLI.hpp>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "model/puzzle_file.h"
#include "tests/support/soundness.h"

namespace {

using ineq::test::Stage;
using Clock = std::chrono::steady_clock;

struct Options {
    std::uint64_t puzzles = 1000000;
    // hardware_concurrency() may return 0 when the count is unknown, which becomes one thread; the
    // cap of 256 is also the upper bound of --jobs.
    int jobs = int(std::clamp(std::thread::hardware_concurrency(), 1u, 256u));
    std::uint64_t seed = 1;
    std::uint64_t first = 0;
    int maxViolations = 10;
    std::string tamper;  // for the soak's own test: "preview", "apply" or "check"
};

// Drops the first true candidate still on the board, as an unsound step would.
void dropTrueCandidate(ineq::Board& b, const ineq::test::Truth& truth) {
    // Clears at most one candidate per call; with no match the board stays as it is.
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r)
            for (int k = 1; k <= 5; ++k)
                if (truth.digits[c][r][k] == 1 && b.cand[c][r][k] == 1) {
                    b.cand[c][r][k] = 0;
                    return;
                }
}

// Shares the puzzles out among worker threads while the calling thread shows progress. Workers
// claim index ranges through next_ and add to atomic counters; reports, found_ and finished_ go
// through mutex_. The counters are never reset, so one object serves one run().
class Soak {
public:
    Soak(const Options& o, std::string program) : o_(o), program_(std::move(program)) {
        if (o.tamper.empty()) return;
        const Stage stage = o.tamper == "preview" ? Stage::Preview : o.tamper == "apply" ? Stage::Apply : Stage::Check;
        // The stage is captured by value because the function outlives this constructor. All
        // workers share the function, so it must keep no changing state of its own.
        tamper_ = [stage](ineq::Board& b, Stage at, const ineq::test::Truth& truth) {
            if (at == stage) dropTrueCandidate(b, truth);
        };
    }

    int run() {
        const Clock::time_point start = Clock::now();
        std::vector<std::thread> workers;
        for (int j = 0; j < o_.jobs; ++j) workers.emplace_back([this] { work(); });
        // Blocks until each worker has counted itself in finished_, so the joins below are short.
        showProgress(start);
        for (std::thread& t : workers) t.join();

        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const std::uint64_t done = done_.load();
        printLine(start, true);
        std::printf("%llu of %llu puzzles (seed %llu, from %llu) in %.1f s on %d threads, %llu with one solution: ",
                    ull(done), ull(o_.puzzles), ull(o_.seed), ull(o_.first), seconds, o_.jobs, ull(unique_.load()));
        // Read without the lock, which is fine once all workers are joined.
        if (found_ == 0) {
            std::printf("no violation\n");
            return 0;
        }
        // The limit is mentioned only if puzzles were left undone; reaching it on the very last
        // puzzle does not count as stopping early.
        std::printf("%d violation%s%s\n", found_, found_ == 1 ? "" : "s",
                    done < o_.puzzles ? ", stopped at the limit of --max-violations" : "");
        return 1;
    }

private:
    // std::uint64_t may be unsigned long on some platforms, while %llu needs unsigned long long.
    static unsigned long long ull(std::uint64_t n) { return static_cast<unsigned long long>(n); }

    // Takes puzzles a few at a time until all are done or enough violations are found.
    void work() {
        constexpr std::uint64_t kChunk = 8;
        while (!stop_.load()) {
            // The atomic add gives each worker a range of its own. With 20 puzzles the ranges
            // begin at 0, 8 and 16, the last is cut to end at 20, and a worker that draws 24
            // leaves.
            const std::uint64_t begin = next_.fetch_add(kChunk);
            if (begin >= o_.puzzles) break;
            const std::uint64_t end = std::min(begin + kChunk, o_.puzzles);
            // stop_ is tested before each puzzle, so a worker gives up the rest of its range but
            // finishes and counts the puzzle in hand.
            for (std::uint64_t i = begin; i < end && !stop_.load(); ++i) {
                const std::uint64_t index = o_.first + i;
                const ineq::test::SoundnessCase c = ineq::test::soundnessCase(o_.seed, index);
                const ineq::test::SoundnessResult r = ineq::test::checkSoundness(c, tamper_);
                if (r.solutions == 1) unique_.fetch_add(1);
                if (r.violation) report(index, c, r);
                done_.fetch_add(1);
            }
        }
        // finished_ changes under the lock so that showProgress cannot miss the wake-up between
        // testing its condition and going to sleep.
        std::lock_guard lock(mutex_);
        if (++finished_ == o_.jobs) wake_.notify_all();
    }

    void report(std::uint64_t index, const ineq::test::SoundnessCase& c, const ineq::test::SoundnessResult& r) {
        std::lock_guard lock(mutex_);
        // Other workers may still finish a bad puzzle after the limit is reached; dropping those
        // keeps found_ from passing maxViolations.
        if (found_ >= o_.maxViolations) return;
        ++found_;
        clearProgress();
        // With --puzzles 1 the only index is first + 0, so --first names this very puzzle. The
        // tamper option is repeated because without it the fault would not come back.
        std::string rerun = program_ + " --seed " + std::to_string(o_.seed) + " --first " + std::to_string(index) +
                            " --puzzles 1" + (o_.tamper.empty() ? "" : " --tamper " + o_.tamper);
        const ineq::test::Violation& v = *r.violation;
        // Prints the violation's own board when it carries one, otherwise the puzzle of the case.
        std::printf("VIOLATION in puzzle %llu of seed %llu (%d solution%s): %s %s\ntechniques: %s\nre-run alone: %s\n"
                    "puzzle file:\n%s\n",
                    ull(index), ull(o_.seed), r.solutions, r.solutions == 1 ? "" : "s", v.where.c_str(), v.what.c_str(),
                    v.set.c_str(), rerun.c_str(), ineq::puzzleText(v.board ? *v.board : c.puzzle).c_str());
        // Output to a file or pipe is buffered, so without this a report could stay unseen for
        // much of a long run.
        std::fflush(stdout);
        if (found_ >= o_.maxViolations) stop_.store(true);
        wake_.notify_all();
    }

    // On a terminal a line rewritten a few times a second; otherwise a plain line every ten seconds.
    void showProgress(Clock::time_point start) {
        const auto every = tty_ ? std::chrono::milliseconds(250) : std::chrono::milliseconds(10000);
        std::unique_lock lock(mutex_);
        while (finished_ < o_.jobs) {
            // Waiting releases the mutex, which lets workers report meanwhile. It returns at the
            // time limit or when all are finished; in the latter case run() prints the last line.
            wake_.wait_for(lock, every, [&] { return finished_ == o_.jobs; });
            if (finished_ < o_.jobs) printLineLocked(start, false);
        }
    }

    // For callers that do not hold mutex_. It is not recursive, so code already holding it must
    // call printLineLocked.
    void printLine(Clock::time_point start, bool last) {
        std::lock_guard lock(mutex_);
        printLineLocked(start, last);
    }

    void printLineLocked(Clock::time_point start, bool last) {
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const std::uint64_t done = done_.load();
        const double rate = seconds > 0 ? double(done) / seconds : 0.0;
        // For example, 200 of 1000 puzzles in 4 s give 50/s and 16 s left. The subtraction cannot
        // wrap, because work() never runs more than o_.puzzles.
        const double left = rate > 0 ? double(o_.puzzles - done) / rate : 0.0;
        // On a terminal "\r" returns to the line start and "\033[K" erases what a longer earlier
        // line left behind.
        std::fprintf(stderr, "%s%llu/%llu puzzles, %d violation%s, %.0f/s, %.0f s left%s", tty_ ? "\r" : "", ull(done),
                     ull(o_.puzzles), found_, found_ == 1 ? "" : "s", rate, left, tty_ ? "\033[K" : "");
        if (!tty_ || last) std::fputc('\n', stderr);
        std::fflush(stderr);
    }

    // Call with mutex_ held, as report() does, so that no progress line slips in before the
    // report.
    void clearProgress() {
        if (tty_) std::fprintf(stderr, "\r\033[K");
    }

    const Options o_;
    const std::string program_;
    ineq::test::Tamper tamper_;
    // Descriptor 2 is stderr, where the progress goes; stdout may be redirected separately.
    const bool tty_ = isatty(2) == 1;
    std::atomic<std::uint64_t> next_{0}, done_{0}, unique_{0};
    std::atomic<bool> stop_{false};
    std::mutex mutex_;  // guards found_, finished_ and the output
    std::condition_variable wake_;
    int found_ = 0;
    int finished_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    // The member defaults stay in force for options not given on the command line.
    Options o;
    CLI::App app{"Runs the soundness oracle over many random puzzles: no engine run may remove a digit that a "
                 "solution puts in a cell, and checkPuzzle must agree with the exhaustive truth."};
    app.add_option("--puzzles", o.puzzles, "How many puzzles (default 1,000,000)")->check(CLI::Range(1, 1000000000));
    app.add_option("--jobs", o.jobs, "Worker threads (default: all cores)")->check(CLI::Range(1, 256));
    app.add_option("--seed", o.seed, "Seed; puzzle i depends only on the seed and i")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--first", o.first, "Index of the first puzzle, to re-run one alone")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--max-violations", o.maxViolations, "Stop after reporting this many (default 10)")
        ->check(CLI::Range(1, 100000));
    app.failure_message(CLI::FailureMessage::help);
    // Hidden: drops a true candidate after each run of a stage, so a test can see violations reported.
    app.add_option("--tamper", o.tamper)->check(CLI::IsMember({"preview", "apply", "check"}))->group("");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // exit() prints the help or error text and returns 0 for --help. Other codes become 2,
        // which keeps 1 for violations.
        return app.exit(e) == 0 ? 0 : 2;
    }
    return Soak(o, argv[0]).run();
}
