// ineq: the batch tool for puzzle setters and scripts.
#include <CLI/CLI.hpp>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "cli/commands.h"
#include "cli/output.h"
#include "engine/techniques.h"

namespace {

constexpr std::size_t kMaxInputs = 1000000;

// The codes of the table, blank-separated.
std::string techniqueCodes() {
    std::string codes;
    for (const ineq::Technique& t : ineq::kTechniques) codes += (codes.empty() ? "" : " ") + std::string(t.code);
    return codes;
}

// The help's table of techniques, in the order the rating takes them: code, the solver's key, name.
std::string techniqueTable() {
    std::string text = "Techniques, in the rating's order (code, the solver's key, name):\n";
    for (const ineq::Technique* t : ineq::kRatingOrder) {
        text += "  " + std::string(t->code) + "  " + (t->solverRow != 0 ? std::string(1, t->key) : "-") + "  " +
                std::string(t->name) + (t->solverRow != 0 ? "" : " (not in the solver)") + "\n";
    }
    return text;
}

// Reads the list an option gave into e; false after telling what is wrong with it: an empty list,
// an unknown item, or none among others.
bool readTechniques(const char* option, const std::string& list, ineq::Switches& e) {
    std::string unknown;
    if (!list.empty() && ineq::parseTechniqueList(list, e, unknown)) return true;
    if (list.empty())
        std::fprintf(stderr, "ineq: %s '': no technique listed (codes: %s, or all, solver, none)\n", option,
                     techniqueCodes().c_str());
    else if (unknown == "none")
        std::fprintf(stderr, "ineq: %s %s: none stands alone, with no other item\n", option, list.c_str());
    else
        std::fprintf(stderr, "ineq: %s %s: unknown technique '%s' (codes: %s, or all, solver, none)\n", option,
                     list.c_str(), unknown.c_str(), techniqueCodes().c_str());
    return false;
}

// True, after saying so, when standard output is a terminal, which binary bytes would only flood:
// they go to a file or a pipe instead, as compressors ask.
bool binaryToTerminal(const char* command, const char* what, const char* option) {
    if (isatty(STDOUT_FILENO) == 0) return false;
    std::fprintf(stderr, "ineq: %s: not writing %s to a terminal; give %s a file name or redirect the output\n",
                 command, what, option);
    return true;
}

// Each command below holds its options, adds itself with them to the tool, and, once they are
// parsed, checks what CLI11 cannot and runs.

struct ShowCommand {
    std::string file, png, svg;
    int scale = 3;
    bool solution = false;
    CLI::App* sub = nullptr;

    void add(CLI::App& app) {
        sub = app.add_subcommand("show", "Draw a puzzle: the solver's first screen as a PNG, or the printed grid as an SVG");
        sub->footer("Exactly one of --png and --svg.\nExample: ineq show puzzles/easy1.txt --png easy1.png --scale 2");
        sub->add_option("FILE", file, "Puzzle file")->required();
        sub->add_option("--png", png, "PNG file to write, or - for standard output");
        sub->add_option("--svg", svg, "SVG file of the grid as ineq print draws it, or - for standard output");
        sub->add_option("--scale", scale, "Pixels per screen pixel of the PNG")->check(CLI::Range(1, 16))->capture_default_str();
        sub->add_flag("--solution", solution, "Draw the board the logic solves instead (" + ineq::cli::allTechniques() + " techniques)");
    }
    int run() const {
        if (sub->count("--png") + sub->count("--svg") != 1) {
            std::fprintf(stderr, "ineq: show: give exactly one of --png and --svg (see ineq show --help)\n");
            return 2;
        }
        if ((sub->count("--png") != 0 && png.empty()) || (sub->count("--svg") != 0 && svg.empty())) {
            std::fprintf(stderr, "ineq: show: --png and --svg need a file name, or - for standard output\n");
            return 2;
        }
        if (sub->count("--svg") != 0) {
            if (sub->count("--scale") != 0) {
                std::fprintf(stderr, "ineq: show: --scale goes with --png only (an SVG has no pixels)\n");
                return 2;
            }
            return ineq::cli::showSvg(file, svg, solution);
        }
        if (png == "-" && binaryToTerminal("show", "a PNG", "--png")) return 2;
        return ineq::cli::show(file, png, scale, solution);
    }
};

struct CheckCommand {
    std::vector<std::string> files;
    std::string techniques = "all";
    ineq::cli::CheckOptions options;
    CLI::App* sub = nullptr;

    void add(CLI::App& app) {
        sub = app.add_subcommand("check", "How far the logic gets on each puzzle: solved, open or contradiction");
        sub->footer(techniqueTable() + "\nExample: ineq check --techniques np,hp,xw --json puzzles/*.txt");
        sub->add_option("FILE", files, "Puzzle files")->required();
        sub->add_option("--techniques", techniques,
                        "Comma-separated codes (below), or all: " + ineq::cli::allTechniques() + " (the default), solver: " +
                            ineq::cli::solverTechniques() + ", none")
            ->capture_default_str();
        sub->add_flag("--json", options.json, "One JSON object per file and line");
        sub->add_option("-j,--jobs", options.jobs, "Files checked at once (default: the number of cores)")
            ->check(CLI::Range(1, 256))
            ->capture_default_str();
    }
    int run() {
        if (!readTechniques("--techniques", techniques, options.switches)) return 2;
        return ineq::cli::check(files, options);
    }
};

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

struct GenerateCommand {
    ineq::cli::GenerateOptions options;
    std::string needs, seedText, format = "files", level, givens, signs;
    CLI::App* sub = nullptr;

    void add(CLI::App& app) {
        sub = app.add_subcommand("generate", "Make rated puzzles at random, DIR/0001.txt and on");
        sub->footer(techniqueTable() +
                    "\n-j defaults to the number of cores (" + std::to_string(ineq::cli::defaultJobs()) +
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
            ->check(CLI::Range(std::uint64_t{1}, ineq::cli::kLastIndex))
            ->capture_default_str();
        sub->add_option("--needs", needs, "Keep only puzzles whose rating has every technique of this list");
        std::string levels;
        std::vector<std::string> names;
        for (const auto& l : ineq::kLevels) {
            levels += std::string(levels.empty() ? "" : ", ") + l.name +
                      (!*l.lowest                                    ? std::string(" (none)")
                       : std::string_view(l.lowest) == l.highest ? std::string(" (") + l.lowest + ")"
                                                                     : std::string(" (") + l.lowest + ".." + l.highest + ")");
            names.emplace_back(l.name);
        }
        sub->add_option("--level", level, "Keep only puzzles whose hardest technique is of this level: " + levels)
            ->check(CLI::IsMember(names));
        sub->add_option("--givens", givens, "Keep only puzzles with MIN-MAX givens (N alone: exactly N)")->type_name("MIN-MAX");
        sub->add_option("--signs", signs, "Keep only puzzles with MIN-MAX signs (N alone: exactly N)")->type_name("MIN-MAX");
        sub->add_flag("--json", options.json, "One JSON object per puzzle and line");
        sub->add_flag("--force", options.force, "Replace existing files and links");
    }
    // A puzzle of the level has its hardest technique within the level's range, and every technique
    // of --needs in its rating: false, after telling so, when one of them is above that range.
    bool levelTakesNeeds(const ineq::PuzzleLevel& l) const {
        for (const ineq::Technique& t : ineq::kTechniques)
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
        const ineq::Technique& trial = ineq::technique(ineq::TechniqueId::TR);
        const bool levelOfTrial = options.filter.levelFirst >= trial.ratingOrder;
        if (options.filter.needs.*trial.flag != 1 && !levelOfTrial) return true;
        for (const ineq::Technique& t : ineq::kTechniques)
            if (&t != &trial && options.filter.needs.*t.flag == 1) {
                std::fprintf(stderr, "ineq: generate: --needs %s%s%s: no puzzle needs both %s and %s (%s alone "
                             "finishes every puzzle of one solution, so a rating with it has nothing else)\n",
                             needs.c_str(), levelOfTrial ? " --level " : "", levelOfTrial ? level.c_str() : "",
                             std::string(t.code).c_str(), std::string(trial.code).c_str(), std::string(trial.code).c_str());
                return false;
            }
        return true;
    }
    int run() {
        // Decimal digits within 64 bits only: a sign or a larger value would otherwise wrap to another seed.
        if (sub->count("--seed") != 0) {
            const char* end = seedText.data() + seedText.size();
            auto [at, error] = std::from_chars(seedText.data(), end, options.seed);
            if (seedText.empty() || error != std::errc() || at != end) {
                std::fprintf(stderr, "ineq: --seed %s: not a whole number from 0 to 18446744073709551615\n", seedText.c_str());
                return 2;
            }
        }
        if (options.first - 1 > ineq::cli::kLastIndex - std::uint64_t(options.count)) {
            std::fprintf(stderr, "ineq: generate: --first %llu -n %d goes past index %llu, the last one a JSON reader holds exactly\n",
                         static_cast<unsigned long long>(options.first), options.count,
                         static_cast<unsigned long long>(ineq::cli::kLastIndex));
            return 2;
        }
        if (sub->count("--needs") != 0 && !readTechniques("--needs", needs, options.filter.needs)) return 2;
        // The option's check admits only the names of kLevels.
        for (const auto& l : ineq::kLevels)
            if (level == l.name) {
                options.filter.levelFirst = ineq::ratingPosition(l.lowest);
                options.filter.levelLast = ineq::ratingPosition(l.highest);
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
        options.format = format == "ids"     ? ineq::cli::GenerateFormat::Ids
                         : format == "jsonl" ? ineq::cli::GenerateFormat::Jsonl
                                             : ineq::cli::GenerateFormat::Files;
        if (options.format != ineq::cli::GenerateFormat::Files)
            for (const char* fileOption : {"--out", "--force", "--json"})
                if (sub->count(fileOption) != 0) {
                    std::fprintf(stderr, "ineq: generate: %s goes with --format files only (ids and jsonl write no file)\n",
                                 fileOption);
                    return 2;
                }
        return ineq::cli::generate(options);
    }
};

struct RateCommand {
    std::vector<std::string> files;
    bool json = false;
    CLI::App* sub = nullptr;

    void add(CLI::App& app) {
        sub = app.add_subcommand("rate", "The techniques each puzzle needs, as the generator rates them");
        sub->footer(techniqueTable() + "\nExample: ineq rate --json batch/*.txt");
        sub->add_option("FILE", files, "Puzzle files")->required();
        sub->add_flag("--json", json, "One JSON object per file and line");
    }
    int run() const { return ineq::cli::rate(files, json); }
};

// The options of a start from a player's position, which hint and solve --explain share.
struct StartFlags {
    ineq::cli::StartOptions start;

    // Adds --entered and --position, the one excluding the other; returns them.
    std::pair<CLI::Option*, CLI::Option*> add(CLI::App* sub) {
        auto* entered = sub->add_option("--entered", start.entered,
                                        "Start from these entries of a player, comma-separated: a1=3,c4=5 (cells a1 to "
                                        "e5, a1 top left; not on a given)")
                            ->type_name("CELL=DIGIT,...");
        auto* position = sub->add_option("--position", start.positionFile,
                                         "Start from a player's position file (see the README: Positions) of this puzzle")
                             ->type_name("POSITION");
        entered->excludes(position);
        return {entered, position};
    }
    // Takes what the parse gave; false after telling of an empty --position.
    bool read(const CLI::App* sub) {
        start.hasEntered = sub->count("--entered") != 0;
        if (sub->count("--position") != 0 && start.positionFile.empty()) {
            std::fprintf(stderr, "ineq: --position needs a position file's name\n");
            return false;
        }
        return true;
    }
};

struct SolveCommand {
    std::string file, techniques = "solver";
    bool trace = false, explain = false, json = false;
    StartFlags from;
    CLI::App* sub = nullptr;

    void add(CLI::App& app) {
        sub = app.add_subcommand("solve", "Step a puzzle as the solver's space key does and print the board");
        sub->footer(techniqueTable() + "\nExample: ineq solve --trace puzzles/pairs.txt\n"
                                       "Example: ineq solve --explain --entered a1=2,c4=1 puzzles/pairs.txt");
        sub->add_option("FILE", file, "Puzzle file")->required();
        sub->add_option("--techniques", techniques,
                        "Comma-separated codes (below), or solver (the default): " + ineq::cli::solverTechniques() +
                            ", as the solver has no forcing extension; all: " + ineq::cli::allTechniques() + "; none")
            ->capture_default_str();
        auto* traceFlag = sub->add_flag("--trace", trace, "Tell each step in words");
        auto* explainFlag = sub->add_flag("--explain", explain,
                                          "Explain the path a person would take instead: one pattern a step, the "
                                          "cheapest first, each in words")
                                ->excludes(traceFlag);
        auto [entered, position] = from.add(sub);
        entered->needs(explainFlag);
        position->needs(explainFlag);
        sub->add_flag("--json", json, "One JSON object per step and line, then the board");
    }
    int run() {
        ineq::Switches switches;
        if (!readTechniques("--techniques", techniques, switches) || !from.read(sub)) return 2;
        if (explain) return ineq::cli::explain(file, switches, json, from.start);
        return ineq::cli::solve(file, switches, trace, json);
    }
};

struct HintCommand {
    // Every technique by default, so that a puzzle of one solution always has a next step.
    std::string file, techniques = "all", png;
    int scale = 3;
    bool json = false;
    StartFlags from;
    CLI::App* sub = nullptr;

    void add(CLI::App& app) {
        sub = app.add_subcommand("hint", "The next step a person would take, named and explained");
        sub->footer(techniqueTable() + "\nExample: ineq hint --png hint.png puzzles/pairs.txt\n"
                                       "Example: ineq hint --entered a1=2,c4=1 puzzles/pairs.txt");
        sub->add_option("FILE", file, "Puzzle file")->required();
        sub->add_option("--techniques", techniques,
                        "Comma-separated codes (below), or all (the default): " + ineq::cli::allTechniques() +
                            ", so that a puzzle of one solution always has a next step; solver: " +
                            ineq::cli::solverTechniques() + "; none")
            ->capture_default_str();
        from.add(sub);
        sub->add_flag("--json", json, "The step as one JSON object");
        sub->add_option("--png", png,
                        "Also draw the solver's board with the step's pattern and removals, to this PNG file "
                        "(- for standard output, then nothing else is written there)");
        sub->add_option("--scale", scale, "Pixels per screen pixel of the PNG")->check(CLI::Range(1, 16))->capture_default_str();
    }
    int run() {
        ineq::Switches switches;
        if (!readTechniques("--techniques", techniques, switches) || !from.read(sub)) return 2;
        if (sub->count("--png") != 0 && png.empty()) {
            std::fprintf(stderr, "ineq: hint: --png needs a file name, or - for standard output\n");
            return 2;
        }
        if (png == "-" && binaryToTerminal("hint", "a PNG", "--png")) return 2;
        return ineq::cli::hint(file, switches, json, png, scale, from.start);
    }
};

struct VerifyCommand {
    std::vector<std::string> files;
    int limit = 2;
    bool json = false;
    int jobs = ineq::cli::defaultJobs();
    CLI::App* sub = nullptr;

    void add(CLI::App& app) {
        sub = app.add_subcommand("verify", "Count each puzzle's solutions by exhaustive search, up to a limit");
        sub->footer("Example: ineq verify --limit 100 --json puzzles/*.txt");
        sub->add_option("FILE", files, "Puzzle files")->required();
        // No puzzle has more than 161280 solutions (all 5x5 Latin squares), so any limit ends in time.
        sub->add_option("--limit", limit, "Stop counting at this many solutions")
            ->check(CLI::Range(1, std::numeric_limits<int>::max()))
            ->capture_default_str();
        sub->add_flag("--json", json, "One JSON object per file and line");
        sub->add_option("-j,--jobs", jobs, "Files verified at once (default: the number of cores)")
            ->check(CLI::Range(1, 256))
            ->capture_default_str();
    }
    int run() const { return ineq::cli::verify(files, limit, json, jobs); }
};

struct ImportCommand {
    std::vector<std::string> ids;
    ineq::cli::ImportOptions options;
    CLI::App* sub = nullptr;

    void add(CLI::App& app) {
        sub = app.add_subcommand("import", "Write a puzzle file for each game ID");
        sub->footer("A game ID is 5: and the 25 cells row by row, each ended by a comma, as sgt-unequal prints them:\n"
                    "the given digit (0 for none) and any of U R D L, the cell being larger than its neighbour up,\n"
                    "right, down or left.\n"
                    "Example: ineq import --out batch 5:0,0L,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0, 5:...\n"
                    "Example: sgt-unequal --generate 20 5dx | ineq import --out batch");
        sub->add_option("ID", ids, "Game IDs; none or - reads them from standard input, one a line");
        sub->add_option("--out", options.out,
                        "File for a single ID (default: puzzle.txt), or a folder (one that exists, or a name ending "
                        "in /, or any name for several IDs; made where missing) for numbered files 0001.txt and on "
                        "(default for several IDs: here)");
        sub->add_option("--first", options.first,
                        "Number of the first numbered file (default: one more than the highest number already in "
                        "the folder, so a second batch follows the first)")
            ->check(CLI::Range(std::uint64_t{1}, std::uint64_t{1} << 62));
        sub->add_flag("--force", options.force,
                      "Replace existing files and links; without it an ID whose name is taken is skipped (status 1)");
    }
    int run() const { return ineq::cli::importIds(ids, options, kMaxInputs); }
};

struct ExportCommand {
    std::vector<std::string> files;
    bool json = false;
    CLI::App* sub = nullptr;

    void add(CLI::App& app) {
        sub = app.add_subcommand("export", "Print the game ID of each puzzle file, one per line");
        sub->footer("Example: ineq export --json puzzles/*.txt");
        sub->add_option("FILE", files, "Puzzle files")->required();
        sub->add_flag("--json", json, "One JSON object per file and line");
    }
    int run() const { return ineq::cli::exportIds(files, json); }
};

// True when name ends in suffix, in any case.
bool endsWithFold(const std::string& name, const std::string& suffix) {
    if (name.size() < suffix.size()) return false;
    for (std::size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[name.size() - suffix.size() + i])) != suffix[i]) return false;
    return true;
}

struct PrintCommand {
    ineq::cli::PrintOptions options;
    std::string paper = "a4", caption = "file", rating;
    CLI::App* sub = nullptr;

    void add(CLI::App& app) {
        sub = app.add_subcommand("print", "Sheets of puzzles for paper: the pages of a PDF, or one puzzle as an SVG");
        sub->footer("With --caption file, each grid is captioned with its file's name; a game ID read from standard\n"
                    "input with #N, its place among the IDs there. A solution carries its puzzle's caption; under\n"
                    "--caption none, its puzzle's number and page (#7, page 2). A puzzle without exactly one\n"
                    "solution is named and left out (status 1); the others are printed.\n"
                    "Example: ineq print -o column.pdf --per-page 6 --solutions --title 'Week 12' batch/*.txt\n"
                    "Example: sgt-unequal --generate 12 5dx | ineq print -o extreme.pdf --rating -");
        sub->add_option("FILE", options.files, "Puzzle files; - reads game IDs from standard input, one a line")->required();
        sub->add_option("-o,--out", options.out, "OUT.pdf for the pages of a PDF, OUT.svg for one puzzle; - (the default) "
                                                 "writes the PDF to standard output");
        sub->add_option("--per-page", options.perPage, "Puzzles on a page")
            ->check(CLI::IsMember({1, 2, 4, 6}))
            ->capture_default_str();
        sub->add_flag("--solutions", options.solutions, "Add pages of the solved grids, smaller and many a page, in the "
                                                        "same order");
        sub->add_option("--title", options.title, "The title on every page (the solution pages add \": solutions\")")
            ->capture_default_str();
        sub->add_option("--paper", paper, "Paper size")->check(CLI::IsMember({"a4", "letter"}))->capture_default_str();
        sub->add_option("--caption", caption, "Under each grid: file, its file's name; index, its number on the "
                                              "sheet (#1, #2, ...); none, nothing")
            ->check(CLI::IsMember({"file", "index", "none"}))
            ->capture_default_str();
        // A flag, so that a value is given only as --rating=techniques and "--rating -" still reads standard input.
        sub->add_flag("--rating{level}", rating, "Add under each puzzle the level of its hardest technique, as ineq "
                                                  "generate --level names it; --rating=techniques lists the techniques "
                                                  "it needs, as ineq rate names them")
            ->check(CLI::IsMember({"level", "techniques"}))
            ->option_text("[=techniques]");
    }
    int run() {
        using ineq::cli::PrintCaption, ineq::cli::PrintRating;
        options.letter = paper == "letter";
        options.caption = caption == "index" ? PrintCaption::Index : caption == "none" ? PrintCaption::None : PrintCaption::File;
        options.rating = rating == "level"        ? PrintRating::Level
                         : rating == "techniques" ? PrintRating::Techniques
                                                  : PrintRating::None;
        const std::string& out = options.out;
        options.svg = endsWithFold(out, ".svg");
        if (out != "-" && !options.svg && !endsWithFold(out, ".pdf")) {
            std::fprintf(stderr, "ineq: print: -o %s: the name must end in .pdf or .svg\n", out.c_str());
            return 2;
        }
        if (options.svg)
            for (const char* pdfOption : {"--per-page", "--paper", "--solutions", "--title"})
                if (sub->count(pdfOption) != 0) {
                    std::fprintf(stderr, "ineq: print: %s goes with a PDF only (an SVG holds one puzzle)\n", pdfOption);
                    return 2;
                }
        if (out == "-" && binaryToTerminal("print", "a PDF", "-o")) return 2;
        return ineq::cli::print(options, kMaxInputs);
    }
};

// The tool itself: one command required, --version, and usage errors that name the command.
void setUpTool(CLI::App& app) {
    app.require_subcommand(1);
    app.set_version_flag("--version", "ineq " INEQ_VERSION);
    app.failure_message([](const CLI::App* a, const CLI::Error& e) {
        std::string command = "ineq";
        for (const CLI::App* sub : a->get_subcommands()) command += " " + sub->get_name();
        return "ineq: " + std::string(e.what()) + " (see " + command + " --help)\n";
    });
}

// The tool's commands, comma-separated, in the help's order.
std::string commandList(const CLI::App& app) {
    std::string list;
    for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
        list += (list.empty() ? "" : ", ") + sub->get_name();
    return list;
}

// A first argument that names no command, or none at all, told with the commands there are; false
// then, as a usage error.
bool namesACommand(const CLI::App& app, int argc, char** argv) {
    if (argc >= 2) {
        const std::string first = argv[1];
        if (first == "-h" || first == "--help" || first == "--version") return true;
        if (first[0] == '-') {
            std::fprintf(stderr, "ineq: unknown option '%s' before the command (see ineq --help)\n", first.c_str());
            return false;
        }
        for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
            if (sub->get_name() == first) return true;
        std::fprintf(stderr, "ineq: unknown command '%s' (commands: %s; see ineq --help)\n", first.c_str(),
                     commandList(app).c_str());
        return false;
    }
    std::fprintf(stderr, "ineq: no command given (commands: %s; see ineq --help)\n", commandList(app).c_str());
    return false;
}

// Parses the arguments; false, with the status to end with in code, after the help, the version
// or a usage error.
bool parseArguments(CLI::App& app, int argc, char** argv, int& code) {
    if (!namesACommand(app, argc, argv)) {
        code = 2;
        return false;
    }
    try {
        app.parse(argc, argv);
        return true;
    } catch (const CLI::ParseError& e) {
        // The help and the version go to standard output through the same checked writes.
        std::ostringstream out, err;
        code = app.exit(e, out, err);
        // CLI11 ends the help with its footer and no line end.
        const std::string text = out.str();
        ineq::cli::outf("%s%s", text.c_str(), text.empty() || text.back() == '\n' ? "" : "\n");
        std::fputs(err.str().c_str(), stderr);
        code = code == 0 ? 0 : 2;
        return false;
    }
}

// One run takes at most as many files or IDs as `generate -n` makes; longer lists go in batches.
bool withinInputLimit(std::initializer_list<const std::vector<std::string>*> lists) {
    for (const std::vector<std::string>* list : lists)
        if (list->size() > kMaxInputs) {
            std::fprintf(stderr, "ineq: at most %zu files or IDs at once (got %zu); give them in batches, e.g. with xargs\n",
                         kMaxInputs, list->size());
            return false;
        }
    return true;
}

}  // namespace

// Parses the arguments and runs the command; returns the exit status.
int run(int argc, char** argv) {
    CLI::App app{"ineq: check, rate and draw 5x5 inequality puzzles"};
    setUpTool(app);
    ShowCommand show;
    CheckCommand check;
    GenerateCommand generate;
    RateCommand rate;
    SolveCommand solve;
    HintCommand hint;
    VerifyCommand verify;
    ImportCommand importCmd;
    ExportCommand exportCmd;
    PrintCommand print;
    // The order here is the order of the help's list of commands.
    show.add(app);
    check.add(app);
    generate.add(app);
    rate.add(app);
    solve.add(app);
    hint.add(app);
    verify.add(app);
    importCmd.add(app);
    exportCmd.add(app);
    print.add(app);
    if (int code = 0; !parseArguments(app, argc, argv, code)) return code;
    if (!withinInputLimit({&check.files, &rate.files, &verify.files, &exportCmd.files, &importCmd.ids, &print.options.files})) return 2;
    if (show.sub->parsed()) return show.run();
    if (check.sub->parsed()) return check.run();
    if (generate.sub->parsed()) return generate.run();
    if (rate.sub->parsed()) return rate.run();
    if (verify.sub->parsed()) return verify.run();
    if (importCmd.sub->parsed()) return importCmd.run();
    if (exportCmd.sub->parsed()) return exportCmd.run();
    if (solve.sub->parsed()) return solve.run();
    if (hint.sub->parsed()) return hint.run();
    if (print.sub->parsed()) return print.run();
    return 2;
}

int main(int argc, char** argv) { return ineq::cli::finishOutput(run(argc, argv)); }
