// ineq print: sheets of puzzles for paper, and the SVG of ineq show, both in the print look.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <iterator>

#include "check/check_puzzle.h"
#include "check/verify.h"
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
    Board board = puzzle;
    Switches rating;
    if (!ratePuzzle(board, rating)) return "not solved by " + allTechniques() + " techniques";
    if (mode == PrintRating::Level) return levelName(rating);
    std::string list;
    for (const std::string& code : techniqueCodes(rating)) list += (list.empty() ? "" : " ") + code;
    return "needs: " + (list.empty() ? std::string("no technique") : list);
}

// A puzzle read, with the name its messages use and its caption.
struct Input {
    Board board;
    std::string where, caption;
};

// Reads every input in order: files, and for "-" the game IDs of standard input, captioned "#N" by
// their place there. The status: 1 when some input could not be read, after telling why; 2 for more
// IDs on standard input than a run takes.
int readInputs(const std::vector<std::string>& args, std::size_t maxIds, std::vector<Input>& inputs) {
    int status = 0;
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
            in.where = where[i].substr(0, where[i].size() - 2);  // without the ": "
            in.caption = '#' + std::to_string(fromInput);
            inputs.push_back(std::move(in));
        }
    }
    return status;
}

// The bytes to out, or standard output for "-", written as the puzzle files are; false after telling why.
bool writeOutput(const std::string& out, const std::string& bytes) {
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

int print(const PrintOptions& o, std::size_t maxIds) {
    std::vector<Input> inputs;
    int status = readInputs(o.files, maxIds, inputs);
    if (status == 2) return 2;
    if (o.svg && inputs.size() > 1) {
        std::fprintf(stderr, "ineq: print: an SVG holds one puzzle, not %zu (write a PDF for more)\n", inputs.size());
        return 2;
    }
    const print::Paper paper = o.letter ? print::kLetter : print::kA4;
    const std::size_t perPage = print::pageLayout(paper, o.perPage).grids.size();
    std::vector<print::SheetGrid> puzzles, solved;
    for (const Input& in : inputs) {
        print::SheetGrid grid;
        grid.board = in.board;
        // Only a puzzle with one solution is printed, so the solution pages keep the puzzles' order.
        const int count = verifyPuzzle(in.board, 2, grid.digits);
        if (count != 1) {
            std::fprintf(stderr, "ineq: %s: not printed: %s\n", in.where.c_str(),
                         count == 0 ? "it has no solution" : "it has more than one solution");
            status = 1;
            continue;
        }
        // The puzzle's number on the sheet, and the page it is on.
        const std::size_t number = puzzles.size() + 1, page = puzzles.size() / perPage + 1;
        const std::string index = '#' + std::to_string(number);
        grid.caption = o.caption == PrintCaption::File ? in.caption : o.caption == PrintCaption::Index ? index : "";
        if (o.solutions) {
            // A solution carries its puzzle's caption; under uncaptioned puzzles, where to find it.
            print::SheetGrid solution = grid;
            if (o.caption == PrintCaption::None) solution.caption = index + ", page " + std::to_string(page);
            solved.push_back(std::move(solution));
        }
        if (o.rating != PrintRating::None) grid.note = ratingNote(in.board, o.rating);
        for (auto& column : grid.digits)
            for (Int& digit : column) digit = 0;
        puzzles.push_back(std::move(grid));
    }
    if (puzzles.empty()) {
        std::fprintf(stderr, "ineq: print: nothing to print\n");
        return 1;
    }
    std::string bytes;
    if (o.svg) {
        bytes = print::renderSvg(puzzles[0]);
        print::releaseFontCaches();
    } else {
        print::PdfOptions pdf;
        pdf.paper = paper;
        pdf.perPage = o.perPage;
        pdf.title = o.title;
        pdf.solutionsTitle = o.title.empty() ? "Solutions" : o.title + ": solutions";
        std::string error;
        const bool rendered = print::renderPdf(puzzles, solved, pdf, bytes, error);
        print::releaseFontCaches();
        if (!rendered) {
            std::fprintf(stderr, "ineq: %s: %s\n", o.out.c_str(), error.c_str());
            return 1;
        }
    }
    return writeOutput(o.out, bytes) ? status : 1;
}

int showSvg(const std::string& file, const std::string& svg, bool solution) {
    print::SheetGrid grid;
    if (!readShownBoard(file, solution, grid.board)) return 1;
    if (solution)
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r) grid.digits[c][r] = grid.board.cand[c][r][0];
    grid.caption = std::filesystem::path(file).filename().string();
    const std::string bytes = print::renderSvg(grid);
    print::releaseFontCaches();
    return writeOutput(svg, bytes) ? 0 : 1;
}

}  // namespace ineq::cli
