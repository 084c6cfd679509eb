// ineq generate: the pipeline that makes the puzzles of a run's indexes on worker threads and hands
// them on in index order, as files, game IDs or JSON lines.
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <string>

#include "cli/command.h"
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

namespace {

// A bound "MIN-MAX" of whole numbers within 0..most, or a single number N for N-N; false when it is
// neither.
bool readRange(const std::string& text, int most, int& min, int& max) {
    auto number = [](std::string_view digits, int& value) {
        auto [at, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        return !digits.empty() && error == std::errc() && at == digits.data() + digits.size();
    };
    const std::string_view all = text;
    const std::size_t dash = all.find('-');
    if (dash == std::string_view::npos) {
        if (!number(all, min)) return false;
        max = min;
    } else if (!number(all.substr(0, dash), min) || !number(all.substr(dash + 1), max)) {
        return false;
    }
    return min >= 0 && min <= max && max <= most;
}

struct GenerateCommand final : Command {
    GenerateOptions options;
    std::string needs, seedText, format = "files", level, givens, signs;

    void add(CLI::App& app) override {
        sub = app.add_subcommand("generate", "Make rated puzzles at random, DIR/0001.txt and on");
        sub->footer(techniqueTable() +
                    "\n-j defaults to the number of cores (" + std::to_string(defaultJobs()) +
                    " here).\nExisting names are never replaced without --force: the run tells what is there and stops\n"
                    "(status 1), keeping the files written before. Ctrl-C, SIGTERM or a closed output stop it\n"
                    "with 128 + the signal, leaving whole numbered files and no temporary file.\n"
                    "Example: ineq generate -n 100 --seed 7 -j 4 --out batch --needs mc");
        sub->add_option("-n,--count", options.count, "How many puzzles")->required()->check(CLI::Range(1, int(kMaxInputs)));
        sub->add_option("--seed", seedText, "Seed, a whole number from 0 to 2^64-1; the same seed gives the same puzzles")
            ->type_name("UINT64");
        sub->add_option("-j,--jobs", options.jobs, "Puzzles made at once")->check(CLI::Range(1, 256));
        sub->add_option("--out", options.out, "Directory for the files, made where missing (default: here)");
        sub->add_option("--format", format,
                        "files: puzzle files, listed; ids: one game ID a line on standard output; jsonl: one JSON "
                        "object a line with the ID, the rating, the clue counts, the run's seed and the index "
                        "(ids and jsonl write no file)")
            ->check(CLI::IsMember({"files", "ids", "jsonl"}))
            ->capture_default_str();
        sub->add_option("--first", options.first,
                        "Index of the first puzzle (files are named by index): puzzle I is the same in every run "
                        "with the seed, so runs of -n N from --first 1, N + 1, ... make one longer run in shards")
            ->check(CLI::Range(std::uint64_t{1}, kLastIndex))
            ->capture_default_str();
        sub->add_option("--needs", needs, "Keep only puzzles whose rating has every technique of this list");
        std::string levels;
        std::vector<std::string> names;
        for (const auto& l : kLevels) {
            levels += std::string(levels.empty() ? "" : ", ") + l.name +
                      (!*l.lowest                                    ? std::string(" (none)")
                       : std::string_view(l.lowest) == l.highest ? std::string(" (") + l.lowest + ")"
                                                                     : std::string(" (") + l.lowest + ".." + l.highest + ")");
            names.emplace_back(l.name);
        }
        sub->add_option("--level", level, "Keep only puzzles whose hardest technique is of this level, each of its "
                        "techniques as often: " + levels)
            ->check(CLI::IsMember(names));
        sub->add_option("--givens", givens, "Keep only puzzles with MIN-MAX givens (N alone: exactly N; 0: signs alone)")->type_name("MIN-MAX");
        sub->add_option("--signs", signs, "Keep only puzzles with MIN-MAX signs (N alone: exactly N)")->type_name("MIN-MAX");
        sub->add_flag("--json", options.json, "One JSON object per puzzle and line");
        sub->add_flag("--force", options.force, "Replace existing files and links");
    }
    // A puzzle of the level has its hardest technique within the level's range, and every technique
    // of --needs in its rating: false, after telling so, when one of them is above that range.
    bool levelTakesNeeds(const PuzzleLevel& l) const {
        for (const Technique& t : kTechniques)
            if (options.filter.needs.*t.flag == 1 && t.ratingOrder > options.filter.levelLast) {
                std::fprintf(stderr, "ineq: generate: --needs %s --level %s: no puzzle of that level needs %s (%s)\n",
                             needs.c_str(), l.name, std::string(t.code).c_str(),
                             *l.highest ? ("its hardest technique is " + std::string(l.highest)).c_str()
                                        : "it needs no technique");
                return false;
            }
        return true;
    }
    // The contradiction by trial alone finishes every puzzle of one solution, so a rating that has it
    // has nothing else: false, after telling so, when --needs asks for another technique beside it,
    // or beside a level that only it is the hardest technique of.
    bool trialTakesNeeds() const {
        const Technique& trial = technique(TechniqueId::TR);
        const bool levelOfTrial = options.filter.levelFirst >= trial.ratingOrder;
        if (options.filter.needs.*trial.flag != 1 && !levelOfTrial) return true;
        for (const Technique& t : kTechniques)
            if (&t != &trial && options.filter.needs.*t.flag == 1) {
                std::fprintf(stderr, "ineq: generate: --needs %s%s%s: no puzzle needs both %s and %s (%s alone "
                             "finishes every puzzle of one solution, so a rating with it has nothing else)\n",
                             needs.c_str(), levelOfTrial ? " --level " : "", levelOfTrial ? level.c_str() : "",
                             std::string(t.code).c_str(), std::string(trial.code).c_str(), std::string(trial.code).c_str());
                return false;
            }
        return true;
    }
    int run() override {
        // Decimal digits within 64 bits only: a sign or a larger value would otherwise wrap to another seed.
        if (sub->count("--seed") != 0) {
            const char* end = seedText.data() + seedText.size();
            auto [at, error] = std::from_chars(seedText.data(), end, options.seed);
            if (seedText.empty() || error != std::errc() || at != end) {
                std::fprintf(stderr, "ineq: --seed %s: not a whole number from 0 to 18446744073709551615\n", seedText.c_str());
                return 2;
            }
        }
        if (options.first - 1 > kLastIndex - std::uint64_t(options.count)) {
            std::fprintf(stderr, "ineq: generate: --first %llu -n %d goes past index %llu, the last one a JSON reader holds exactly\n",
                         static_cast<unsigned long long>(options.first), options.count,
                         static_cast<unsigned long long>(kLastIndex));
            return 2;
        }
        if (sub->count("--needs") != 0 && !readTechniques("--needs", needs, options.filter.needs)) return 2;
        // The option's check admits only the names of kLevels.
        for (const auto& l : kLevels)
            if (level == l.name) {
                options.filter.levelFirst = ratingPosition(l.lowest);
                options.filter.levelLast = ratingPosition(l.highest);
                if (!levelTakesNeeds(l)) return 2;
            }
        if (!trialTakesNeeds()) return 2;
        for (auto [option, text, most, min, max] :
             {std::tuple{"--givens", &givens, 25, &options.filter.givensMin, &options.filter.givensMax},
              std::tuple{"--signs", &signs, 40, &options.filter.signsMin, &options.filter.signsMax}}) {
            if (sub->count(option) == 0) continue;
            if (!readRange(*text, most, *min, *max)) {
                std::fprintf(stderr, "ineq: generate: %s %s: not MIN-MAX or N with 0 <= MIN <= MAX <= %d\n", option,
                             text->c_str(), most);
                return 2;
            }
        }
        options.format = format == "ids"     ? GenerateFormat::Ids
                         : format == "jsonl" ? GenerateFormat::Jsonl
                                             : GenerateFormat::Files;
        if (options.format != GenerateFormat::Files)
            for (const char* fileOption : {"--out", "--force", "--json"})
                if (sub->count(fileOption) != 0) {
                    std::fprintf(stderr, "ineq: generate: %s goes with --format files only (ids and jsonl write no file)\n",
                                 fileOption);
                    return 2;
                }
        return generate(options);
    }
};

}  // namespace

std::unique_ptr<Command> generateCommand() { return std::make_unique<GenerateCommand>(); }

}  // namespace ineq::cli
