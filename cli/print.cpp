// ineq print: sheets of puzzles for paper, and the SVG of ineq show, both in the print look.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <iterator>

#include "check/check_puzzle.h"
#include "check/verify.h"
#include "cli/command.h"
#include "cli/commands.h"
#include "cli/input.h"
#include "cli/output.h"
#include "generate/generate.h"
#include "model/game_id.h"
#include "model/puzzle_file.h"
#include "print/sheet.h"

namespace ineq::cli {

namespace {

// The second caption line with --rating: the level in words, or the techniques as ineq rate names them.
std::string ratingNote(const Board& puzzle, PrintRating mode) {
    // The rating runs on a copy, so the caller's puzzle stays as it was read.
    Board board = puzzle;
    Switches rating;
    if (!ratePuzzle(board, rating)) return "not solved by " + allTechniques() + " techniques";
    if (mode == PrintRating::Level) return levelName(rating);
    std::string list;
    // The space goes before each code but the first, so the list has none at either end; an empty
    // list becomes "no technique" below.
    for (const std::string& code : techniqueCodes(rating)) list += (list.empty() ? "" : " ") + code;
    return "needs: " + (list.empty() ? std::string("no technique") : list);
}

// A puzzle read, with the name its messages use and its caption.
struct Input {
    Board board;
    // where is the path as given, or the place of an ID on standard input. caption is the bare
    // file name or "#N", and is printed only with PrintCaption::File.
    std::string where, caption;
};

// Reads every input in order: files, and for "-" the game IDs of standard input, captioned "#N" by
// their place there. The status: 1 when some input could not be read, after telling why; 2 for more
// IDs on standard input than a run takes.
int readInputs(const std::vector<std::string>& args, std::size_t maxIds, std::vector<Input>& inputs) {
    // A bad input sets this to 1 and is skipped while the rest are still read, so inputs may end
    // up shorter than args. Nothing sets it back to 0, and only a 2 ends the reading early.
    int status = 0;
    // Runs on over every "-" argument and rises before the ID is parsed, so a bad ID uses up its
    // number: when the second of three fails, the others are captioned #1 and #3.
    std::size_t fromInput = 0;
    for (const std::string& arg : args) {
        if (arg != "-") {
            Input in;
            if (std::string error = readInput(arg, in.board); !error.empty()) {
                std::fprintf(stderr, "ineq: %s\n", error.c_str());
                status = 1;
                continue;
            }
            in.where = arg;
            in.caption = std::filesystem::path(arg).filename().string();
            inputs.push_back(std::move(in));
            continue;
        }
        std::vector<std::string> ids, where;
        // A result other than 0 and 2 counts as a partial failure: the status becomes 1, and the
        // IDs that did arrive are still parsed below.
        if (const int read = readStandardInputIds(maxIds, ids, where); read != 0) {
            if (read == 2) return 2;
            status = 1;
        }
        for (std::size_t i = 0; i < ids.size(); ++i) {
            Input in;
            ++fromInput;
            try {
                parseGameId(ids[i], in.board);
            } catch (const GameIdError& e) {
                std::fprintf(stderr, "ineq: %s%s\n", where[i].c_str(), e.what());
                status = 1;
                continue;
            }
            // The message above uses where[i] with its ending, while print puts a colon of its own
            // after the name. The subtraction needs at least these two characters to be there.
            in.where = where[i].substr(0, where[i].size() - 2);  // without the ": "
            in.caption = '#' + std::to_string(fromInput);
            inputs.push_back(std::move(in));
        }
    }
    return status;
}

// The bytes to out, or standard output for "-", written as the puzzle files are; false after telling why.
bool writeOutput(const std::string& out, const std::string& bytes) {
    // This branch returns true even if the write fails: outBytes remembers the failure, and
    // finishOutput reports it and changes the status. A failure to write a file arrives as
    // SaveFailed and is told here instead.
    if (out == "-") {
        outBytes(bytes);
        return true;
    }
    try {
        FileOps ops;
        writeOutputFile(out, bytes, ops);
    } catch (const SaveFailed& e) {
        std::fprintf(stderr, "ineq: %s\n", e.what());
        return false;
    }
    return true;
}

}  // namespace

// Reads all inputs, keeps the puzzles with exactly one solution, renders them into memory and
// writes the bytes only if rendering succeeded, so a failed rendering leaves the output untouched.
// Returns 2 for a request it refuses, 1 when an input was left out or a step failed, and 0
// otherwise.
int print(const PrintOptions& o, std::size_t maxIds) {
    std::vector<Input> inputs;
    int status = readInputs(o.files, maxIds, inputs);
    if (status == 2) return 2;
    // Counts the puzzles read, before the check for one solution, so two files are refused for an
    // SVG even if only one of them could be printed.
    if (o.svg && inputs.size() > 1) {
        std::fprintf(stderr, "ineq: print: an SVG holds one puzzle, not %zu (write a PDF for more)\n", inputs.size());
        return 2;
    }
    const print::Paper paper = o.letter ? print::kLetter : print::kA4;
    // Taken from the grids of the layout, since the page numbers in the solution captions are
    // worked out from it.
    const std::size_t perPage = print::pageLayout(paper, o.perPage).grids.size();
    std::vector<print::SheetGrid> puzzles, solved;
    for (const Input& in : inputs) {
        print::SheetGrid grid;
        grid.board = in.board;
        // Only a puzzle with one solution is printed, so the solution pages keep the puzzles' order.
        const int count = verifyPuzzle(in.board, 2, grid.digits);
        // Counting up to 2 is enough to tell none, one and several apart. With a count of 1,
        // grid.digits now holds the solution.
        if (count != 1) {
            std::fprintf(stderr, "ineq: %s: not printed: %s\n", in.where.c_str(),
                         count == 0 ? "it has no solution" : "it has more than one solution");
            status = 1;
            continue;
        }
        // The puzzle's number on the sheet, and the page it is on.
        const std::size_t number = puzzles.size() + 1, page = puzzles.size() / perPage + 1;
        // The number counts only puzzles kept, because puzzles grows at the end of each full pass.
        // With 6 to a page, the seventh finds a size of 6 and becomes #7 on page 6 / 6 + 1 = 2; a
        // puzzle left out takes no number.
        const std::string index = '#' + std::to_string(number);
        grid.caption = o.caption == PrintCaption::File ? in.caption : o.caption == PrintCaption::Index ? index : "";
        // The copy must be made here, while grid.digits still holds the solution, and before the
        // note is set, so that the rating appears under the puzzle alone.
        if (o.solutions) {
            // A solution carries its puzzle's caption; under uncaptioned puzzles, where to find it.
            print::SheetGrid solution = grid;
            if (o.caption == PrintCaption::None) solution.caption = index + ", page " + std::to_string(page);
            solved.push_back(std::move(solution));
        }
        if (o.rating != PrintRating::None) grid.note = ratingNote(in.board, o.rating);
        // Clears the solution that verifyPuzzle filled in, which would otherwise go to the
        // renderer with the puzzle and give it away.
        for (auto& column : grid.digits)
            for (Int& digit : column) digit = 0;
        puzzles.push_back(std::move(grid));
    }
    // Reached when every input was refused, each with its own message. It also guarantees that
    // puzzles[0] exists for the SVG below.
    if (puzzles.empty()) {
        std::fprintf(stderr, "ineq: print: nothing to print\n");
        return 1;
    }
    std::string bytes;
    if (o.svg) {
        std::string error;
        const bool rendered = print::renderSvg(puzzles[0], bytes, error);
        // Released before the result is tested, so that the failing path gives the caches back
        // too; the PDF branch keeps the same order.
        print::releaseFontCaches();
        if (!rendered) {
            std::fprintf(stderr, "ineq: %s: %s\n", o.out.c_str(), error.c_str());
            return 1;
        }
    } else {
        print::PdfOptions pdf;
        pdf.paper = paper;
        pdf.perPage = o.perPage;
        pdf.title = o.title;
        // Solution pages have a heading even on an untitled sheet: no title gives "Solutions", and
        // "Week 12" gives "Week 12: solutions".
        pdf.solutionsTitle = o.title.empty() ? "Solutions" : o.title + ": solutions";
        std::string error;
        const bool rendered = print::renderPdf(puzzles, solved, pdf, bytes, error);
        print::releaseFontCaches();
        if (!rendered) {
            std::fprintf(stderr, "ineq: %s: %s\n", o.out.c_str(), error.c_str());
            return 1;
        }
    }
    // A successful write still returns 1 if some input was left out on the way.
    return writeOutput(o.out, bytes) ? status : 1;
}

// Draws the board of file as an SVG into svg, where "-" means standard output. Unlike print, it
// does not count solutions here, so a board without exactly one is drawn as well. When
// readShownBoard returns false, the function ends with 1 and adds no message.
int showSvg(const std::string& file, const std::string& svg, bool solution) {
    print::SheetGrid grid;
    if (!readShownBoard(file, solution, grid.board)) return 1;
    // The first candidate entry of each cell becomes its digit, which relies on readShownBoard
    // having delivered a solved board. Without solution the digits stay as SheetGrid created them.
    if (solution)
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r) grid.digits[c][r] = grid.board.cand[c][r][0];
    grid.caption = std::filesystem::path(file).filename().string();
    std::string bytes, error;
    const bool rendered = print::renderSvg(grid, bytes, error);
    print::releaseFontCaches();
    if (!rendered) {
        std::fprintf(stderr, "ineq: %s: %s\n", svg.c_str(), error.c_str());
        return 1;
    }
    return writeOutput(svg, bytes) ? 0 : 1;
}

namespace {

// True when name ends in suffix, in any case.
bool endsWithFold(const std::string& name, const std::string& suffix) {
    // Guards the unsigned subtraction below, which would wrap around for a name shorter than the
    // suffix.
    if (name.size() < suffix.size()) return false;
    // Only the characters of name are lowered, so suffix must be given in lower case: "A.PDF"
    // matches ".pdf", but nothing would match ".PDF". The cast is needed because tolower is
    // undefined for negative char values.
    for (std::size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[name.size() - suffix.size() + i])) != suffix[i]) return false;
    return true;
}

// add binds the command-line options to these fields, and run turns their text into enums, refuses
// combinations that do not fit and calls print. The parser keeps references to the fields, so the
// object has to stay alive and in place until parsing is done.
struct PrintCommand final : Command {
    PrintOptions options;
    // Held as text until run translates them. The initial values are the defaults that the help
    // shows, and an empty rating means that --rating was not given.
    std::string paper = "a4", caption = "file", rating;

    void add(CLI::App& app) override {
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
        // capture_default_str records the value the field has at this moment, so the default in
        // the help follows the initial value in PrintOptions.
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
    int run() override {
        // Tested on the arguments alone, before any input is read; "-" is one argument here,
        // however many IDs it brings.
        if (!withinInputLimit(options.files)) return 2;
        options.letter = paper == "letter";
        options.caption = caption == "index" ? PrintCaption::Index : caption == "none" ? PrintCaption::None : PrintCaption::File;
        // A bare --rating stores "level", from the braces in the flag's name. The parser refuses
        // other words than these two, so None is left for the empty string.
        options.rating = rating == "level"        ? PrintRating::Level
                         : rating == "techniques" ? PrintRating::Techniques
                                                  : PrintRating::None;
        const std::string& out = options.out;
        // The ending of the name alone picks the format. "-" has no ending, so standard output
        // gets a PDF.
        options.svg = endsWithFold(out, ".svg");
        if (out != "-" && !options.svg && !endsWithFold(out, ".pdf")) {
            std::fprintf(stderr, "ineq: print: -o %s: the name must end in .pdf or .svg\n", out.c_str());
            return 2;
        }
        // count asks whether the option was given, not whether it differs from its default, so
        // --paper a4 with an .svg name is refused as well.
        if (options.svg)
            for (const char* pdfOption : {"--per-page", "--paper", "--solutions", "--title"})
                if (sub->count(pdfOption) != 0) {
                    std::fprintf(stderr, "ineq: print: %s goes with a PDF only (an SVG holds one puzzle)\n", pdfOption);
                    return 2;
                }
        // Asked before print starts, so that no IDs are read from standard input for a run that
        // ends here.
        if (out == "-" && binaryToTerminal("print", "a PDF", "-o")) return 2;
        // The limit goes along because the number of IDs on standard input is known only once they
        // are read.
        return print(options, kMaxInputs);
    }
};

}  // namespace

std::unique_ptr<Command> printCommand() { return std::make_unique<PrintCommand>(); }

}  // namespace ineq::cli
