// ineq generate: the pipeline that makes the puzzles of a run's indexes on worker threads and hands
// them on in index order, as files, game IDs or JSON lines.
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "cli/output.h"
#include "cli/parallel.h"
#include "cli/progress_bar.h"
#include "cli/run_files.h"
#include "cli/run_lock.h"
#include "cli/stop_signals.h"
#include "engine/techniques.h"
#include "generate/generate.h"
#include "model/game_id.h"
#include "model/puzzle_file.h"

namespace ineq::cli {

namespace {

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
    bool operator()() const { return ended || stopSignal() != 0; }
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
        if (!c->kept && stopSignal() != 0) return 0;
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
    if (const int sig = stopSignal()) {
        const char* what = sig == SIGINT ? "interrupted" : sig == SIGTERM ? "terminated" : "output closed";
        std::fprintf(stderr, "ineq: %s after %s\n", what, counted(kept, "puzzle").c_str());
        return 128 + sig;
    }
    return status;
}

}  // namespace ineq::cli
