// The subcommands of the ineq tool; each returns the exit status (0 ok, 1 some input failed).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/techniques.h"
#include "generate/filter.h"
#include "model/puzzle_file.h"

namespace ineq::cli {

// The default of -j: the number of cores, at least 1 and at most the 256 the option takes.
inline int defaultJobs() { return int(std::clamp(std::thread::hardware_concurrency(), 1u, 256u)); }

// The solver's first screen as a PNG; with solution, the board as the logic solves it.
// The puzzle in file set up as the solver starts it, or with solution as every technique leaves it;
// false after telling why when it cannot be read or the logic does not solve it.
bool readShownBoard(const std::string& file, bool solution, Board& board);
int show(const std::string& file, const std::string& png, int scale, bool solution);
// The solver's first screen for a board and a panel of switches, as a PNG file or, for "-", on
// standard output; false after telling why it could not be written.
bool writeSolverScreen(const Board& board, const Switches& switches, const std::string& png, int scale);

struct CheckOptions {
    Switches switches;  // the techniques to use
    bool json = false;
    int jobs = defaultJobs();
};
int check(const std::vector<std::string>& files, const CheckOptions& options);

// What ineq generate gives: puzzle files (listed), or game IDs or JSON lines on standard output alone.
enum class GenerateFormat { Files, Ids, Jsonl };

// The last index generate takes, 2^53 - 1: a JSON reader that holds numbers as doubles (JavaScript's
// do) reads every index up to it exactly.
constexpr std::uint64_t kLastIndex = (std::uint64_t{1} << 53) - 1;

struct GenerateOptions {
    int count = 1;
    std::uint64_t first = 1;  // the index of the first puzzle; puzzle i is the same in every run
    GenerateFormat format = GenerateFormat::Files;
    std::uint64_t seed = 1;
    int jobs = defaultJobs();
    std::string out = ".";
    PuzzleFilter filter;  // only puzzles that pass it are kept
    bool json = false;
    bool force = false;
};
int generate(const GenerateOptions& options);

int rate(const std::vector<std::string>& files, bool json, int jobs);
// The codes of a rating's techniques in the rating's order, as rate and generate list them.
inline std::vector<std::string> techniqueCodes(const Switches& e) {
    std::vector<std::string> codes;
    for (const Technique* t : kRatingOrder)
        if (e.*t->flag == 1) codes.emplace_back(t->code);
    return codes;
}
// Steps a puzzle as the solver's space key does, telling each step in words with trace.
int solve(const std::string& file, const Switches& switches, bool trace, bool json);
// Where solve --explain and hint start: the puzzle's givens, with the player's entries of --entered
// ("a1=3,c4=5") or the player's position file of --position, when one is given.
struct StartOptions {
    bool hasEntered = false;
    std::string entered;
    std::string positionFile;  // "" for none
};
// The explained path of a puzzle, a step a line (or a JSON object each), then its end. From a
// position, its wrong entries are told first and the path starts without them.
int explain(const std::string& file, const Switches& switches, bool json, const StartOptions& start);
// The hint from the start: a wrong entry, else the first step of that path that tells the player
// something new; with png, the solver's board with its pattern and removals drawn.
int hint(const std::string& file, const Switches& switches, bool json, const std::string& png, int scale,
         const StartOptions& start);
// The candidates of each cell row by row, as JSON gives them ("" for none, as the check's cells), and
// the board printed under a status line (a cell without candidates drawn "-").
std::vector<std::string> cellTexts(const Board& b);
void printBoardText(const std::string& file, const char* status, const Board& b);
// Counts each file's solutions up to limit and prints the verdicts in argument order; 2 when limit < 1.
int verify(const std::vector<std::string>& files, int limit, bool json, int jobs);
// A puzzle file for each game ID: one ID to out (puzzle.txt when empty); several, or any number when
// out is an existing directory or ends in '/', to numbered files there (made where missing; here when
// out is empty), numbered on from the highest already there unless first is set. Existing names are
// kept unless force. No ID, or "-", reads up to maxIds IDs from standard input, one a line (2 for more).
struct ImportOptions {
    std::string out;          // the file for one ID, or the folder for numbered files
    bool force = false;       // replace what stands at a name (files and links)
    std::uint64_t first = 0;  // the number of the first numbered file; 0: after the highest there
};
int importIds(const std::vector<std::string>& ids, const ImportOptions& options, std::size_t maxIds);
// Tells that a file is not written because its name is taken; --force replaces all but a directory.
inline void reportTaken(const NameTaken& e) {
    std::fprintf(stderr, "ineq: %s%s\n", e.what(), e.kind == "a directory" ? "" : " (use --force to replace it)");
}
// The game ID of each file, one line each; with json an object with the file and the ID.
int exportIds(const std::vector<std::string>& files, bool json);

// What a printed grid is captioned with: its file's name (#N for the Nth game ID of standard input),
// its number on the sheet (#1 on), or nothing.
enum class PrintCaption { File, Index, None };
// The second line under a printed grid: none, the level of its hardest technique, or the techniques.
enum class PrintRating { None, Level, Techniques };

struct PrintOptions {
    std::vector<std::string> files;  // puzzle files, and "-" for game IDs on standard input
    std::string out = "-";           // the file to write, or standard output
    bool svg = false;                // one puzzle as an SVG, else the pages of a PDF
    int perPage = 4;
    bool solutions = false, letter = false;
    PrintCaption caption = PrintCaption::File;
    PrintRating rating = PrintRating::None;
    std::string title = "Inequality puzzles";
};
// Sheets of the puzzles that have exactly one solution (the others are named and left out, status 1),
// with the solved grids after them; up to maxIds IDs from standard input.
int print(const PrintOptions& options, std::size_t maxIds);
// One puzzle (with solution, as the logic solves it) as an SVG in the look of print.
int showSvg(const std::string& file, const std::string& svg, bool solution);

}  // namespace ineq::cli
