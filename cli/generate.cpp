#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "cli/commands.h"
#include "check/check_puzzle.h"
#include "cli/input.h"
#include "cli/output.h"
#include "engine/techniques.h"
#include "generator/generate.h"
#include "model/puzzle_file.h"

namespace ineq::cli {

namespace {

std::atomic<bool> interrupted{false};

extern "C" void onInterrupt(int) { interrupted = true; }

// A well-mixed 64-bit value from the run's seed and the candidate's index.
std::uint64_t candidateSeed(std::uint64_t seed, std::uint64_t index) {
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * (index + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

struct Candidate {
    Board board;
    Engine rating;
    GeneratorStats stats;
    std::uint64_t seed = 0;
    bool kept = false;      // passes the filter
    std::string staged;     // its written temporary file while it waits for its name, or ""
    std::string failure;    // why it could not be written, or ""
};

std::vector<std::string> techniqueCodes(const Engine& e) {
    std::vector<std::string> codes(kTechniques.size());
    for (const Technique& t : kTechniques)
        if (e.*t.flag == 1) codes[std::size_t(t.ratingOrder - 1)] = std::string(t.code);
    codes.erase(std::remove(codes.begin(), codes.end(), ""), codes.end());
    return codes;
}

bool hasAll(const Engine& rating, const Engine& needs) {
    for (const Technique& t : kTechniques)
        if (needs.*t.flag == 1 && rating.*t.flag != 1) return false;
    return true;
}

int clues(const Board& b, bool signs) {
    int n = 0;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            if (!signs) n += b.givens[c][r] != 0;
            if (signs) n += (b.relation[c][r][kAcross] != 0) + (b.relation[c][r][kDown] != 0);
        }
    return n;
}

void progress(int done, int total, std::chrono::steady_clock::time_point start) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double rate = seconds > 0 ? done / seconds : 0;
    const double left = rate > 0 ? (total - done) / rate : 0;
    const int width = 30, filled = total > 0 ? width * done / total : width;
    std::fprintf(stderr, "\r[%.*s%*s] %d/%d  %.0f/s  %.0fs left ", filled, "##############################",
                 width - filled, "", done, total, rate, left);
    std::fflush(stderr);
}

}  // namespace

int generate(const GenerateOptions& o) {
    namespace fs = std::filesystem;
    const int width = std::max<int>(4, int(std::to_string(o.count).size()));
    auto nameOf = [&](int i) {
        std::string digits = std::to_string(i);
        return std::string(std::size_t(width) - digits.size(), '0') + digits + ".txt";
    };
    auto pathOf = [&](const std::string& name) { return o.out == "." ? name : (fs::path(o.out) / name).string(); };
    std::error_code ec;
    if (!fs::is_directory(o.out, ec)) {
        std::fprintf(stderr, "ineq: %s: not a directory\n", o.out.c_str());
        return 1;
    }
    if (!o.force)
        for (int i = 1; i <= o.count; ++i)
            if (fs::exists(pathOf(nameOf(i)), ec)) {
                std::fprintf(stderr, "ineq: %s exists (use --force to replace it)\n", pathOf(nameOf(i)).c_str());
                return 1;
            }
    interrupted = false;
    auto previous = std::signal(SIGINT, onInterrupt);
    const bool showProgress = isatty(STDERR_FILENO) == 1;
    const auto start = std::chrono::steady_clock::now();
    // Without a filter every candidate is kept, so exactly count are made.
    const std::uint64_t maxTries = o.filter ? std::uint64_t(o.count) * 1000 : std::uint64_t(o.count);
    const int jobs = std::max(1, o.jobs);
    // Workers make candidates in index order into a ring of slots and write and sync each kept one
    // to a temporary file, while this thread names the finished ones in the same order; a worker
    // waits when it runs a whole ring ahead.
    const std::uint64_t window = std::uint64_t(8 * jobs);
    std::vector<Candidate> slots(window);
    std::vector<char> ready(window, 0);
    std::mutex mutex;
    std::condition_variable changed;
    std::uint64_t claimed = 0, consumed = 0;
    bool stop = false;
    auto work = [&] {
        for (;;) {
            std::uint64_t i;
            {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [&] { return stop || interrupted || claimed < consumed + window; });
                if (stop || interrupted || claimed >= maxTries) return;
                i = claimed++;
            }
            Candidate& c = slots[i % window];
            c.seed = candidateSeed(o.seed, i);
            SeededRandom random(c.seed);
            c.stats = generatePuzzle(random, c.board, c.rating);
            c.kept = !o.filter || hasAll(c.rating, o.needs);
            c.staged.clear();
            c.failure.clear();
            if (c.kept) {
                // Named by its index until its place in the kept ones is known.
                try {
                    FileOps ops;
                    c.staged = stagePuzzle(pathOf(nameOf(int(i + 1))), c.board, ops);
                } catch (const SaveFailed& e) {
                    c.failure = e.reason;
                }
            }
            {
                std::lock_guard<std::mutex> lock(mutex);
                ready[i % window] = 1;
            }
            changed.notify_all();
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < jobs; ++t) threads.emplace_back(work);
    auto finish = [&] {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        changed.notify_all();
        for (std::thread& t : threads) t.join();
    };
    int kept = 0, status = 0;
    while (kept < o.count) {
        if (consumed >= maxTries) {
            std::fprintf(stderr, "%sineq: only %d of %s after %llu tries\n", showProgress ? "\n" : "", kept,
                         counted(o.count, "puzzle").c_str(), static_cast<unsigned long long>(consumed));
            status = 1;
            break;
        }
        {
            std::unique_lock<std::mutex> lock(mutex);
            // Wakes now and then to notice an interruption.
            while (!ready[consumed % window] && !interrupted) changed.wait_for(lock, std::chrono::milliseconds(50));
            if (interrupted) break;
        }
        Candidate& c = slots[consumed % window];
        if (c.kept) {
            const std::string name = pathOf(nameOf(kept + 1));
            try {
                if (!c.failure.empty()) throw SaveFailed(name, c.failure);
                FileOps ops;
                const std::string staged = std::exchange(c.staged, std::string());
                commitPuzzle(staged, name, ops);
            } catch (const SaveFailed& e) {
                std::fprintf(stderr, "%sineq: %s\n", showProgress ? "\n" : "", e.what());
                status = 1;
                break;
            }
            ++kept;
            if (o.json) {
                nlohmann::ordered_json line;
                line["file"] = name;
                line["seed"] = c.seed;
                line["techniques"] = techniqueCodes(c.rating);
                line["givens"] = clues(c.board, false);
                line["signs"] = clues(c.board, true);
                line["attempts"] = c.stats.attempts;
                outJson(line);
            } else {
                std::string codes;
                for (const std::string& code : techniqueCodes(c.rating)) codes += (codes.empty() ? "" : " ") + code;
                outf("%s: %s (%s, %s)\n", name.c_str(), codes.empty() ? "no technique" : codes.c_str(),
                     counted(clues(c.board, false), "given").c_str(), counted(clues(c.board, true), "sign").c_str());
            }
            if (showProgress) progress(kept, o.count, start);
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            ready[consumed % window] = 0;
            ++consumed;
        }
        changed.notify_all();
    }
    finish();
    // Written puzzles that were never named, after an interruption or a failure, go again.
    for (Candidate& c : slots)
        if (!c.staged.empty()) {
            FileOps ops;
            ops.remove(c.staged.c_str());
        }
    flushOutput();
    if (showProgress) std::fprintf(stderr, "\n");
    std::signal(SIGINT, previous);
    if (interrupted) {
        std::fprintf(stderr, "ineq: interrupted after %s\n", counted(kept, "puzzle").c_str());
        return 130;
    }
    return status;
}

namespace {

// The verdict of the check with all eleven techniques.
CheckStatus checkedAll(Board board) {
    Engine all;
    std::string unknown;
    parseTechniqueList("all", all, unknown);
    checkPuzzle(board, all);
    return checkStatus(all);
}

}  // namespace

int rate(const std::vector<std::string>& files, bool json) {
    int status = 0;
    for (const std::string& file : files) {
        Board board;
        if (std::string error = readInput(file, board); !error.empty()) {
            status = 1;
            reportUnreadable(file, error, json);
            continue;
        }
        Engine rating;
        const bool solved = ratePuzzle(board, rating);
        const auto codes = techniqueCodes(rating);
        // Unsolved: a contradiction (no solution) or open, as the check with all eleven tells.
        const bool contradiction = !solved && checkedAll(board) == CheckStatus::Contradiction;
        if (json) {
            nlohmann::ordered_json line;
            line["file"] = file;
            line["solved"] = solved;
            line["status"] = solved ? "solved" : contradiction ? "contradiction" : "open";
            line["techniques"] = solved ? codes : std::vector<std::string>{};
            outJson(line);
        } else if (contradiction) {
            outf("%s: contradiction: the logic finds no solution\n", file.c_str());
        } else if (!solved) {
            outf("%s: not solved by all eleven techniques\n", file.c_str());
        } else {
            std::string list;
            for (const std::string& code : codes) list += (list.empty() ? "" : " ") + code;
            outf("%s: %s\n", file.c_str(), list.empty() ? "no technique" : list.c_str());
        }
    }
    return status;
}

}  // namespace ineq::cli
