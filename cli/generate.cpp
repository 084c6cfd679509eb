#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/commands.h"
#include "check/check_puzzle.h"
#include "cli/input.h"
#include "cli/names.h"
#include "cli/output.h"
#include "cli/parallel.h"
#include "cli/run_lock.h"
#include "engine/techniques.h"
#include "generate/generate.h"
#include "model/game_id.h"
#include "model/puzzle_file.h"

namespace ineq::cli {

namespace {

namespace fs = std::filesystem;

// The signal that stops the run, or 0: Ctrl-C, a termination, or the reader of the listing gone.
std::atomic<int> stopSignal{0};
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGPIPE};

extern "C" void onStopSignal(int sig) { stopSignal = sig; }

// While a run goes on, the stop signals only note themselves in stopSignal, so that the run ends
// between two attempts of its constructions and cleans up after itself; restore puts the earlier
// handlers back.
class StopSignals {
public:
    StopSignals() {
        stopSignal = 0;
        for (std::size_t s = 0; s < std::size(kStopSignals); ++s) previous_[s] = std::signal(kStopSignals[s], onStopSignal);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    ~StopSignals() { restore(); }

    // After the reader of stdout has gone, what is left in its buffer fails again at exit; that
    // must not end the process by the signal, so SIGPIPE is then ignored instead.
    void restore() {
        if (restored_) return;
        for (std::size_t s = 0; s < std::size(kStopSignals); ++s)
            std::signal(kStopSignals[s], stopSignal == SIGPIPE && kStopSignals[s] == SIGPIPE ? SIG_IGN : previous_[s]);
        restored_ = true;
    }

private:
    using Handler = void (*)(int);
    Handler previous_[std::size(kStopSignals)];
    bool restored_ = false;
};

// One kept puzzle written and synced under a temporary name while it waits for its numbered name.
// Dropped without a commit (after a stop or a failure), it removes its file again.
class StagedPuzzle {
public:
    StagedPuzzle() = default;
    StagedPuzzle(const StagedPuzzle&) = delete;
    StagedPuzzle& operator=(const StagedPuzzle&) = delete;
    ~StagedPuzzle() { discard(); }

    // Writes board to a new file from the mkstemp pattern. A failure is kept, to be told with the
    // name the puzzle would have had.
    void stage(const std::string& pattern, const Board& board) {
        try {
            FileOps ops;
            path_ = stagePuzzle(pattern, board, ops, pattern);
        } catch (const SaveFailed& e) {
            failure_ = e.reason;
        }
    }
    // Gives the file its name: over whatever is there with force, else only where nothing is. Throws
    // NameTaken or SaveFailed; either way the temporary file is gone afterwards.
    void commit(const std::string& name, bool force) {
        if (!failure_.empty()) throw SaveFailed(name, failure_);
        FileOps ops;
        const std::string staged = std::exchange(path_, std::string());
        if (force)
            commitPuzzle(staged, name, ops);
        else
            claimPuzzle(staged, name, ops);
    }
    // Removes the temporary file, if any, and forgets a failure.
    void discard() {
        if (!path_.empty()) {
            FileOps ops;
            ops.remove(path_.c_str());
        }
        path_.clear();
        failure_.clear();
    }

private:
    std::string path_;     // the written temporary file, or ""
    std::string failure_;  // why it could not be written, or ""
};

// The names of a run's files inside its --out directory: numberedName of each index.
class RunNames {
public:
    explicit RunNames(const std::string& out) : out_(out) {}

    std::string numbered(std::uint64_t i) const { return inside(numberedName(i)); }
    std::string inside(const std::string& name) const { return out_ == "." ? name : (fs::path(out_) / name).string(); }
    // The mkstemp pattern of the temporary files of the run of this name (see run_lock.h).
    std::string tempPattern(const std::string& run) const { return inside(std::string(kRunPrefix) + run + "-XXXXXX"); }

private:
    std::string out_;
};

// The puzzle of one index: the first of its tries that passes the filter, its rating, and whether
// one did.
struct Candidate : FilteredPuzzle {
    std::uint64_t index = 0;
    StagedPuzzle file;  // a kept puzzle's file until it is named
};

// Set once the run ends before its last puzzle (a stop signal, or a failed name, output or index),
// so that every worker leaves what it is doing.
struct RunEnding {
    std::atomic<bool> ended{false};
    bool operator()() const { return ended || stopSignal != 0; }
};

// Ends a try between two of its attempts once the run ends, so that a run stops within an attempt's
// time (a few milliseconds) whatever it does.
struct StopWithTheRun final : GeneratorObserver {
    explicit StopWithTheRun(const RunEnding& e) : ending(e) {}
    bool stopRequested() override { return ending(); }
    const RunEnding& ending;
};

// Fills the slot with the puzzle of this index (on a worker thread) and stages its file, so that the
// writing and syncing happen in parallel too. The tries of an index draw from seeds of the run's
// seed and the index alone, so a puzzle is the same whatever -j and --first.
void makeCandidate(const GenerateOptions& o, const std::string& tempPattern, const RunEnding& ending,
                   std::uint64_t index, Candidate& c) {
    c.index = index;
    StopWithTheRun stop(ending);
    makeFiltered(o.filter, mixedSeed(o.seed, index - 1), &stop, c);
    c.file.discard();
    if (c.kept && o.format == GenerateFormat::Files) c.file.stage(tempPattern, c.board);
}

// The record of a puzzle as a JSON object: where to find it (its file or its game ID), the index and
// the run's seed (as a decimal string, which no JSON reader rounds) that make it again, its rating.
nlohmann::ordered_json puzzleRecord(const char* key, const std::string& where, const Candidate& c,
                                    const GenerateOptions& o) {
    nlohmann::ordered_json line;
    line[key] = where;
    line["index"] = c.index;
    line["seed"] = std::to_string(o.seed);
    line["techniques"] = techniqueCodes(c.rating);
    line["givens"] = clueCount(c.board, false);
    line["signs"] = clueCount(c.board, true);
    line["attempts"] = c.stats.attempts;
    return line;
}

// The listing's line for a kept puzzle, a JSON object or a line of text.
void listPuzzle(const std::string& name, const Candidate& c, const GenerateOptions& o) {
    if (o.json) {
        outJson(puzzleRecord("file", name, c, o));
    } else {
        std::string codes;
        for (const std::string& code : techniqueCodes(c.rating)) codes += (codes.empty() ? "" : " ") + code;
        outf("%s: %s (%s, %s)\n", name.c_str(), codes.empty() ? "no technique" : codes.c_str(),
             counted(clueCount(c.board, false), "given").c_str(), counted(clueCount(c.board, true), "sign").c_str());
    }
}

// The progress line on a terminal's standard error, which the listing may share: it is erased
// before any other line is printed and drawn again at most ten times a second.
class ProgressBar {
public:
    ProgressBar(bool on, int total) : on_(on), total_(total), start_(Clock::now()) {}

    void erase() {
        if (!shown_) return;
        std::fputs("\r\033[K", stderr);
        shown_ = false;
    }
    // Draws the bar for done puzzles unless it was drawn less than a tenth of a second ago.
    void update(int done) {
        if (on_ && (!drawn_ || Clock::now() - last_ >= std::chrono::milliseconds(100))) draw(done);
    }
    // The last state stays on the screen.
    void finish(int done) {
        if (!on_) return;
        draw(done);
        std::fputc('\n', stderr);
        shown_ = false;
    }

private:
    using Clock = std::chrono::steady_clock;

    void draw(int done) {
        last_ = Clock::now();
        const double seconds = std::chrono::duration<double>(last_ - start_).count();
        const double rate = seconds > 0 ? done / seconds : 0;
        const double left = rate > 0 ? (total_ - done) / rate : 0;
        const int width = 30, filled = total_ > 0 ? width * done / total_ : width;
        std::fprintf(stderr, "\r[%.*s%*s] %d/%d  %.0f/s  %.0fs left ", filled, "##############################",
                     width - filled, "", done, total_, rate, left);
        std::fflush(stderr);
        drawn_ = shown_ = true;
    }

    bool on_;
    int total_;
    Clock::time_point start_, last_;
    bool drawn_ = false, shown_ = false;
};

// Makes dir and its parents where missing; false, with the reason told, when it is no directory.
bool makeDirectory(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::error_code unused;
    if (fs::is_directory(dir, unused)) return true;
    std::fprintf(stderr, "ineq: %s: %s\n", dir.c_str(), ec ? ec.message().c_str() : "not a directory");
    return false;
}

// True when the out directory is ready for the run: made, locked for the run, swept of killed runs'
// files, and, without force, none of the names the run may write taken (else the first taken one
// is told).
bool prepareDirectory(const GenerateOptions& o, const RunNames& names, RunLock& lock) {
    if (!makeDirectory(o.out)) return false;
    if (!lock.acquire(o.out)) {
        std::fprintf(stderr, "ineq: %s: %s\n", o.out.c_str(), std::strerror(errno));
        return false;
    }
    removeStaleRunFiles(o.out, lock.name());
    if (!o.force)
        for (std::uint64_t i = o.first; i < o.first + std::uint64_t(o.count); ++i)
            if (std::string kind = entryKind(names.numbered(i)); !kind.empty()) {
                reportTaken(NameTaken(names.numbered(i), kind));
                return false;
            }
    return true;
}

// Names the candidate's staged file; false after telling why it could not be.
bool namePuzzle(Candidate& c, const std::string& name, bool force) {
    try {
        c.file.commit(name, force);
        return true;
    } catch (const NameTaken& e) {
        // Another run, or someone else, took the name during this run: the rest would not
        // follow on from the files written, so the run ends here.
        reportTaken(e);
    } catch (const SaveFailed& e) {
        std::fprintf(stderr, "ineq: %s\n", e.what());
    }
    return false;
}

// Hands a made puzzle on as the format asks: names its file and lists it, or prints its game ID or
// its JSON line. False when its name could not be given.
bool deliver(Candidate& c, const GenerateOptions& o, const RunNames& names) {
    switch (o.format) {
        case GenerateFormat::Files: {
            const std::string name = names.numbered(c.index);
            if (!namePuzzle(c, name, o.force)) return false;
            listPuzzle(name, c, o);
            return true;
        }
        case GenerateFormat::Ids:
            outf("%s\n", gameIdOf(c.board).c_str());
            return true;
        case GenerateFormat::Jsonl:
            outJson(puzzleRecord("id", gameIdOf(c.board), c, o));
            return true;
    }
    return false;
}

// Makes the puzzles of the run's indexes on the worker threads and hands them on in index order,
// until all are made, an index runs out of tries, a name or a write to standard output fails, or a
// stop signal comes. Returns 1 when the run fell short for want of tries, a name or its output,
// else 0; made counts the puzzles handed on.
// The pipeline's slots remove the files staged but never named on the way out.
int makePuzzles(const GenerateOptions& o, const RunNames& names, const std::string& run, ProgressBar& bar, int& made) {
    const int jobs = std::max(1, o.jobs);
    const std::string tempPattern = names.tempPattern(run);
    RunEnding ending;
    OrderedPipeline<Candidate> pipeline(
        jobs, std::uint64_t(8 * jobs), std::uint64_t(o.count),
        [&](std::uint64_t i, Candidate& c) { makeCandidate(o, tempPattern, ending, o.first + i, c); },
        [&] { return ending(); });
    // Gone before the pipeline, whose workers it sends home on every way out.
    struct EndOnReturn {
        RunEnding& ending;
        ~EndOnReturn() { ending.ended = true; }
    } endOnReturn{ending};
    while (made < o.count) {
        Candidate* c = pipeline.next([&] { bar.update(made); });
        if (c == nullptr) return 0;
        bar.erase();
        if (!c->kept && stopSignal != 0) return 0;
        if (!c->kept) {
            std::fprintf(stderr, "ineq: no puzzle for index %llu passes the filter after %d tries; %s made\n",
                         static_cast<unsigned long long>(c->index), kTriesPerPuzzle, counted(made, "puzzle").c_str());
            return 1;
        }
        if (!deliver(*c, o, names)) return 1;
        ++made;
        // What follows would be lost as well; the failure is told once, as the command ends.
        if (outputFailed()) return 1;
        bar.update(made);
        pipeline.release();
    }
    return 0;
}

}  // namespace

int generate(const GenerateOptions& o) {
    const RunNames names(o.out);
    // Held until every temporary file of the run is gone.
    RunLock lock;
    // Game IDs and JSON lines go to standard output alone: no file, no directory.
    if (o.format == GenerateFormat::Files && !prepareDirectory(o, names, lock)) return 1;
    StopSignals signals;
    ProgressBar bar(isatty(STDERR_FILENO) == 1, o.count);
    bar.update(0);
    int kept = 0;
    const int status = makePuzzles(o, names, lock.name(), bar, kept);
    // The listing is flushed while a closed output still counts as a stop.
    flushOutput();
    bar.finish(kept);
    signals.restore();
    if (const int sig = stopSignal) {
        const char* what = sig == SIGINT ? "interrupted" : sig == SIGTERM ? "terminated" : "output closed";
        std::fprintf(stderr, "ineq: %s after %s\n", what, counted(kept, "puzzle").c_str());
        return 128 + sig;
    }
    return status;
}

namespace {

// The verdict of the check with every technique.
CheckStatus checkedAll(Board board) {
    Engine all(everyTechnique());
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
        Switches rating;
        const bool solved = ratePuzzle(board, rating);
        const auto codes = techniqueCodes(rating);
        // Unsolved: a contradiction (no solution) or open, as the check with every technique tells.
        const CheckStatus verdict = solved ? CheckStatus::Solved : checkedAll(board);
        const bool contradiction = verdict == CheckStatus::Contradiction;
        if (json) {
            nlohmann::ordered_json line;
            line["file"] = file;
            line["solved"] = solved;
            line["status"] = statusName(verdict);
            line["techniques"] = solved ? codes : std::vector<std::string>{};
            outJson(line);
        } else if (contradiction) {
            outf("%s: contradiction: the logic finds no solution\n", file.c_str());
        } else if (!solved) {
            outf("%s: not solved by %s techniques\n", file.c_str(), allTechniques().c_str());
        } else {
            std::string list;
            for (const std::string& code : codes) list += (list.empty() ? "" : " ") + code;
            outf("%s: %s\n", file.c_str(), list.empty() ? "no technique" : list.c_str());
        }
    }
    return status;
}

}  // namespace ineq::cli
