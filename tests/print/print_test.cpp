// `ineq print` and `ineq show --svg`, run through the built binary; the PDFs are read back with the
// poppler tools and the SVGs with xmllint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "generate/filter.h"
#include "model/game_id.h"
#include "model/puzzle_file.h"
#include "print/layout.h"
#include "print/sheet.h"
#include "tests/support/brute_force.h"
#include "tests/support/cli_run.h"
#include "tests/support/fixture_lines.h"
#include "tests/support/png_read.h"
#include "tests/support/session.h"
#include "tests/support/tool_run.h"

namespace ineq::test {
namespace {

namespace fs = std::filesystem;

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The first n game IDs of the peer's fixture, one a line in ids.txt.
void writeIds(const ScratchDir& dir, std::size_t n) {
    std::string text;
    for (const std::string& id : fixtureLines("peer_ids.txt")) {
        if (n-- == 0) break;
        text += id + "\n";
    }
    dir.write("ids.txt", text);
}

int pageCount(const std::string& pdf) {
    const CliResult info = runTool({"pdfinfo", pdf});
    EXPECT_EQ(info.status, 0) << info.err;
    const std::size_t at = info.out.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.out.substr(at + 6));
}

TEST(PrintCommand, PagesHoldPerPagePuzzlesThenManyMoreSolutions) {
    ScratchDir dir;
    const std::size_t solutionsPer = print::solutionLayout(print::kA4).grids.size();
    for (std::size_t n = 1; n <= 13; ++n) {
        writeIds(dir, n);
        for (int per : print::kPerPageChoices)
            for (bool solutions : {false, true}) {
                SCOPED_TRACE(std::to_string(n) + " puzzles, " + std::to_string(per) + " a page" +
                             (solutions ? ", with solutions" : ""));
                const CliResult r = runIneq("print -o out.pdf --per-page " + std::to_string(per) +
                                            (solutions ? " --solutions" : "") + " - <ids.txt");
                ASSERT_EQ(r.status, 0) << r.err;
                const int sheets = int((n + per - 1) / per), solutionSheets = int((n + solutionsPer - 1) / solutionsPer);
                EXPECT_EQ(pageCount("out.pdf"), solutions ? sheets + solutionSheets : sheets);
            }
    }
    // Fifty puzzles, 4 a page: 13 pages of puzzles and two of solutions, on either paper.
    const CliResult fifty = runIneq("generate -n 50 --format ids --seed 5");
    ASSERT_EQ(fifty.status, 0) << fifty.err;
    dir.write("fifty.txt", fifty.out);
    for (const char* paper : {"a4", "letter"}) {
        SCOPED_TRACE(paper);
        const CliResult r = runIneq(std::string("print -o fifty.pdf --solutions --paper ") + paper + " - <fifty.txt");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(pageCount("fifty.pdf"), 15);
    }
}

// The words of pdftotext's content-stream order, page by page, without the page numbers' lines.
std::vector<std::vector<std::string>> pageWords(const std::string& pdf) {
    const CliResult text = runTool({"pdftotext", "-raw", pdf, "-"});
    EXPECT_EQ(text.status, 0) << text.err;
    std::vector<std::vector<std::string>> pages(1);
    for (const std::string& line : lines(text.out)) {
        if (line.find('\f') != std::string::npos) pages.emplace_back();
        std::istringstream words(line);
        std::vector<std::string> lineWords;
        for (std::string w; words >> w;) lineWords.push_back(w);
        if (lineWords.size() == 4 && lineWords[0] == "Page" && lineWords[2] == "of") continue;
        for (std::string& w : lineWords) pages.back().push_back(w);
    }
    if (pages.back().empty()) pages.pop_back();
    return pages;
}

// The single digits among words: the grids' digits, which no caption or title here holds alone.
std::string digitsOf(const std::vector<std::string>& words) {
    std::string digits;
    for (const std::string& w : words)
        if (w.size() == 1 && w[0] >= '1' && w[0] <= '5') digits += w;
    return digits;
}

TEST(PrintCommand, TextHoldsEachPuzzlesGivensThenEachSolutionInOrder) {
    ScratchDir dir;
    const std::size_t n = 7;
    writeIds(dir, n);
    const std::vector<std::string> ids = fixtureLines("peer_ids.txt"), solutions = fixtureLines("peer_solutions.txt");
    const CliResult r = runIneq("print -o out.pdf --per-page 4 --solutions --title Weekly - <ids.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto pages = pageWords("out.pdf");
    ASSERT_EQ(pages.size(), 3u);  // two pages of puzzles, then all seven solutions on one
    std::string givens, solved, expectedGivens, expectedSolved;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        ASSERT_FALSE(pages[p].empty());
        EXPECT_EQ(pages[p][0], p < 2 ? "Weekly" : "Weekly:");
        (p < 2 ? givens : solved) += digitsOf(pages[p]);
        // The captions name the IDs by their place on standard input, in order.
        std::vector<std::string> captions;
        for (const std::string& w : pages[p])
            if (w[0] == '#') captions.push_back(w);
        std::vector<std::string> expected;
        const std::size_t first = p == 1 ? 5 : 1, last = p == 0 ? 4 : n;
        for (std::size_t i = first; i <= last; ++i) expected.push_back('#' + std::to_string(i));
        EXPECT_EQ(captions, expected);
    }
    EXPECT_EQ(pages[2][1], "solutions");
    for (std::size_t i = 0; i < n; ++i) {
        // A given is a digit before its cell's comma; the other cells are 0.
        for (std::size_t at = ids[i].find(':') + 1; at < ids[i].size(); at = ids[i].find(',', at) + 1)
            if (ids[i][at] != '0') expectedGivens += ids[i][at];
        expectedSolved += solutions[i];
    }
    EXPECT_EQ(givens, expectedGivens);
    EXPECT_EQ(solved, expectedSolved);
    // Without a title the puzzle pages have none, and the solution pages still say what they are.
    ASSERT_EQ(runIneq("print -o bare.pdf --per-page 6 --solutions --title '' - <ids.txt").status, 0);
    const auto bare = pageWords("bare.pdf");
    ASSERT_EQ(bare.size(), 3u);
    EXPECT_EQ(bare[0][0].size(), 1u);
    EXPECT_EQ(bare[2][0], "Solutions");
}

TEST(PrintCommand, EmbedsDejaVuSansInBothFaces) {
    ScratchDir dir;
    writeIds(dir, 2);
    ASSERT_EQ(runIneq("print -o out.pdf --rating - <ids.txt").status, 0);
    const CliResult fonts = runTool({"pdffonts", "out.pdf"});
    ASSERT_EQ(fonts.status, 0) << fonts.err;
    for (const char* face : {"DejaVuSans ", "DejaVuSans-Bold "}) {
        SCOPED_TRACE(face);
        const std::size_t at = fonts.out.find(std::string("+") + face);
        ASSERT_NE(at, std::string::npos) << fonts.out;
        // The "emb" column of the font's line.
        std::istringstream row(fonts.out.substr(at, fonts.out.find('\n', at) - at));
        std::vector<std::string> columns;
        for (std::string w; row >> w;) columns.push_back(w);
        ASSERT_GE(columns.size(), 4u);
        EXPECT_EQ(columns[columns.size() - 5], "yes") << fonts.out;
    }
}

// The SVG is well-formed XML, and its text elements are the digits row by row, then the caption.
void expectSvgText(const std::string& svg, const std::vector<std::string>& texts) {
    const CliResult lint = runTool({"xmllint", "--noout", svg});
    EXPECT_EQ(lint.status, 0) << lint.err;
    const std::string body = slurp(svg);
    std::vector<std::string> got;
    for (std::size_t at = body.find("<text"); at != std::string::npos; at = body.find("<text", at + 1)) {
        const std::size_t open = body.find('>', at) + 1;
        got.push_back(body.substr(open, body.find("</text>", open) - open));
    }
    EXPECT_EQ(got, texts);
}

// The digits a grid shows row by row: the givens, and with a solution every cell.
std::vector<std::string> gridTexts(const Board& b, const Solution* solution) {
    std::vector<std::string> texts;
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c) {
            const int digit = b.givens[c][r] != 0 ? b.givens[c][r] : solution ? solution->digit[c][r] : 0;
            if (digit != 0) texts.push_back(std::string(1, char('0' + digit)));
        }
    return texts;
}

// The lines of pdftotext's text, page by page.
std::vector<std::vector<std::string>> pageLines(const std::string& pdf) {
    const CliResult text = runTool({"pdftotext", "-raw", pdf, "-"});
    EXPECT_EQ(text.status, 0) << text.err;
    std::vector<std::vector<std::string>> pages(1);
    for (std::string line : lines(text.out)) {
        if (const std::size_t feed = line.find('\f'); feed != std::string::npos) {
            pages.emplace_back();
            line.erase(feed, 1);
        }
        if (!line.empty()) pages.back().push_back(line);
    }
    if (pages.back().empty()) pages.pop_back();
    return pages;
}

// The lines of each page that are captions: a file's name, or a number.
std::vector<std::vector<std::string>> captionLines(const std::string& pdf) {
    std::vector<std::vector<std::string>> captions;
    for (const auto& page : pageLines(pdf)) {
        captions.emplace_back();
        for (const std::string& line : page)
            if (line.find(".txt") != std::string::npos || line[0] == '#') captions.back().push_back(line);
    }
    return captions;
}

TEST(PrintCommand, CaptionsAreTheFilesNamesTheSheetsNumbersOrNoneAndSolutionsMatchTheirPuzzles) {
    ScratchDir dir;
    fs::copy_file(INEQ_SOURCE_DIR "/puzzles/pairs.txt", "pairs.txt");
    fs::copy_file(INEQ_SOURCE_DIR "/puzzles/easy1.txt", "easy1.txt");
    dir.write("none.txt", puzzle("11000\r\n00000\r\n00000\r\n00000\r\n00000\r\n"));
    writeIds(dir, 2);
    using Pages = std::vector<std::vector<std::string>>;
    struct Case {
        const char* mode;
        Pages captions;  // two pages of puzzles, two a page, then the solutions
    };
    // none.txt has no solution and is left out: the sheet's numbers run on without it.
    const Case cases[] = {
        {"file", {{"pairs.txt", "easy1.txt"}, {"#1", "#2"}, {"pairs.txt", "easy1.txt", "#1", "#2"}}},
        {"index", {{"#1", "#2"}, {"#3", "#4"}, {"#1", "#2", "#3", "#4"}}},
        {"none", {{}, {}, {"#1, page 1", "#2, page 1", "#3, page 2", "#4, page 2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const CliResult r = runIneq(std::string("print -o out.pdf --per-page 2 --solutions --caption ") + c.mode +
                                    " pairs.txt none.txt easy1.txt - <ids.txt");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(captionLines("out.pdf"), c.captions);
    }
    // The SVG's one grid: digits, then its caption, if any.
    Board board;
    readPuzzle("pairs.txt", board);
    std::vector<std::string> texts = gridTexts(board, nullptr);
    ASSERT_EQ(runIneq("print -o none.svg --caption none pairs.txt").status, 0);
    expectSvgText("none.svg", texts);
    texts.push_back("#1");
    ASSERT_EQ(runIneq("print -o index.svg --caption index pairs.txt").status, 0);
    expectSvgText("index.svg", texts);
    EXPECT_NE(runIneq("print -o out.pdf --caption name pairs.txt").status, 0);
}

TEST(PrintCommand, RatingNamesTheLevelAsGenerateDoesOrWithTechniquesTheCodes) {
    ScratchDir dir;
    // One puzzle of each level of the table, as ineq generate --level makes it.
    std::vector<std::string> levels;
    for (const PuzzleLevel& l : kLevels) levels.push_back(l.name);
    ASSERT_LE(levels.size(), 6u) << "the puzzles fill more than the first page";
    std::string ids;
    for (const std::string& level : levels) {
        const CliResult made = runIneq("generate -n 1 --format ids --seed 3 --level " + level);
        ASSERT_EQ(made.status, 0) << made.err;
        ids += made.out;
    }
    dir.write("levels.txt", ids);
    const CliResult r = runIneq("print -o out.pdf --per-page 6 --solutions --rating - <levels.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto pages = pageLines("out.pdf");
    ASSERT_EQ(pages.size(), 2u);
    std::vector<std::string> expected, got;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        expected.push_back('#' + std::to_string(i + 1));
        expected.push_back(levels[i]);
    }
    for (const std::string& line : pages[0])
        if (line[0] == '#' || std::find(levels.begin(), levels.end(), line) != levels.end()) got.push_back(line);
    EXPECT_EQ(got, expected);
    // The solutions carry the captions alone.
    for (const std::string& line : pages[1])
        EXPECT_EQ(std::find(levels.begin(), levels.end(), line), levels.end()) << line;

    // The codes, as ineq rate names them; none without --rating.
    fs::copy_file(INEQ_SOURCE_DIR "/puzzles/pairs.txt", "pairs.txt");
    fs::copy_file(INEQ_SOURCE_DIR "/puzzles/colours.txt", "colours.txt");
    fs::copy_file(INEQ_SOURCE_DIR "/puzzles/easy1.txt", "easy1.txt");
    ASSERT_EQ(runIneq("print -o codes.pdf --rating=techniques pairs.txt colours.txt easy1.txt").status, 0);
    const auto codes = pageLines("codes.pdf");
    ASSERT_EQ(codes.size(), 1u);
    got.clear();
    for (const std::string& line : codes[0])
        if (line.find(".txt") != std::string::npos || line.rfind("needs: ", 0) == 0) got.push_back(line);
    EXPECT_EQ(got, (std::vector<std::string>{"pairs.txt", "needs: np", "colours.txt", "needs: cc hp ii mc ac",
                                             "easy1.txt", "needs: no technique"}));
    ASSERT_EQ(runIneq("print -o plain.pdf pairs.txt colours.txt").status, 0);
    const auto plain = pageLines("plain.pdf");
    ASSERT_EQ(plain.size(), 1u);
    for (const std::string& line : plain[0])
        EXPECT_TRUE(line.rfind("needs", 0) != 0 && line != "easy" && line != "extreme") << line;
    EXPECT_NE(runIneq("print -o out.pdf --rating=codes pairs.txt").status, 0);
}

// Pixels of a page rendered by pdftoppm, looked up by a point of the layout.
struct Page {
    Png png;
    double scale;  // pixels a point

    // The grey level (0 black, 255 white) of a pixel, white off the page.
    int grey(int x, int y) const {
        if (x < 0 || y < 0 || unsigned(x) >= png.width || unsigned(y) >= png.height) return 255;
        return int(png.at(unsigned(x), unsigned(y)) & 0xFF);
    }
    // The darkest grey level within r pixels of the point.
    int darkest(print::Point p, int r = 1) const {
        int least = 255;
        const int cx = int(std::lround(p.x * scale)), cy = int(std::lround(p.y * scale));
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x) least = std::min(least, grey(x, y));
        return least;
    }
    // The pixels darker than mid-grey in the rectangle from the first point to the second.
    int inkIn(print::Point from, print::Point to) const {
        int count = 0;
        for (int y = int(from.y * scale); y <= int(to.y * scale); ++y)
            for (int x = int(from.x * scale); x <= int(to.x * scale); ++x) count += grey(x, y) < 128;
        return count;
    }
    // The same in the square of half side h around the point.
    int ink(print::Point p, double h) const { return inkIn({p.x - h, p.y - h}, {p.x + h, p.y + h}); }
};

Page renderPage(const std::string& pdf, int dpi, int number = 1) {
    const std::string n = std::to_string(number);
    const CliResult r = runTool({"pdftoppm", "-r", std::to_string(dpi), "-gray", "-png", "-f", n, "-l", n,
                                 "-singlefile", pdf, "page"});
    EXPECT_EQ(r.status, 0) << r.err;
    return {readPng(slurp("page.png"), "page.png"), dpi / 72.0};
}

// Checks one grid against its puzzle: the frame, every cell (inked where a given is, blank
// elsewhere; every cell inked when solved), and every gap (empty, or a sign whose point faces the
// smaller digit of the solution).
void expectGrid(const Page& page, const print::GridBox& g, const Board& puzzle, bool solved = false) {
    Solution solution;
    ASSERT_EQ(countSolutions(puzzle, 2, &solution), 1);
    const double mid = g.side() / 2, edge = g.frameWidth / 2;
    for (print::Point p : {print::Point{g.left + edge, g.top + mid}, print::Point{g.left + g.side() - edge, g.top + mid},
                           print::Point{g.left + mid, g.top + edge}, print::Point{g.left + mid, g.top + g.side() - edge}})
        EXPECT_LT(page.darkest(p), 64) << "frame at " << p.x << "," << p.y;
    EXPECT_GT(page.darkest({g.left - 3, g.top + mid}), 240) << "outside the frame";
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c) {
            SCOPED_TRACE(cellName(c, r));
            const int inked = page.ink(g.cellCentre(c, r), 0.4 * g.cell);
            if (solved || puzzle.givens[c][r] != 0)
                EXPECT_GT(inked, 10);
            else
                EXPECT_EQ(inked, 0);
            EXPECT_LT(page.darkest({g.cellCorner(c, r).x, g.cellCentre(c, r).y}), 160) << "cell border";
            for (bool across : {true, false}) {
                const int nc = c + across, nr = r + !across;
                if (nc >= kSize || nr >= kSize) continue;
                const print::Point at = g.gapCentre(c, r, across);
                const Int code = puzzle.relation[c][r][across ? kAcross : kDown];
                if (code != kSmaller && code != kLarger) {
                    EXPECT_EQ(page.ink(at, g.signSize / 2), 0) << "no sign " << (across ? "across" : "down");
                    continue;
                }
                // The point towards the first cell (left or up) when it holds the smaller digit.
                const double h = g.signSize / 2;
                const double towards = solution.digit[c][r] < solution.digit[nc][nr] ? -h : h;
                const print::Point point = across ? print::Point{at.x + towards, at.y} : print::Point{at.x, at.y + towards};
                const print::Point open = across ? print::Point{at.x - towards, at.y} : print::Point{at.x, at.y - towards};
                EXPECT_LT(page.darkest(point), 128) << "the sign's point " << (across ? "across" : "down");
                EXPECT_GT(page.darkest(open), 220) << "the sign's open side " << (across ? "across" : "down");
            }
        }
}

TEST(PrintCommand, FramesCellsGivensAndSignsAreWhereTheLayoutPutsThem) {
    const char* files[] = {"colours.txt", "chains.txt", "pairs.txt", "mixed.txt", "givens.txt", "forcing.txt"};
    struct Case {
        const char* paper;
        print::Paper size;
        int perPage;
    };
    const Case cases[] = {{"a4", print::kA4, 1}, {"letter", print::kLetter, 2}, {"a4", print::kA4, 4},
                          {"letter", print::kLetter, 6}, {"a4", print::kA4, 6}};
    ScratchDir dir;
    std::string args;
    std::vector<Board> boards;
    for (const char* f : files) {
        fs::copy_file(std::string(INEQ_SOURCE_DIR "/puzzles/") + f, f);
        boards.emplace_back();
        readPuzzle(f, boards.back());
        args += std::string(" ") + f;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.paper) + ", " + std::to_string(c.perPage) + " a page");
        const CliResult r = runIneq(std::string("print -o out.pdf --solutions --paper ") + c.paper + " --per-page " +
                                    std::to_string(c.perPage) + args);
        ASSERT_EQ(r.status, 0) << r.err;
        const Page page = renderPage("out.pdf", 150);
        ASSERT_EQ(page.png.width, unsigned(std::ceil(c.size.width * page.scale)));
        const print::PageLayout layout = print::pageLayout(c.size, c.perPage);
        for (std::size_t i = 0; i < layout.grids.size(); ++i) {
            SCOPED_TRACE(files[i]);
            expectGrid(page, layout.grids[i], boards[i]);
        }
        // The solved grids, all on the page after the puzzles', in the solution pages' layout; their
        // gaps are narrow enough to want a finer rendering.
        const Page solutions = renderPage("out.pdf", 300, (6 + c.perPage - 1) / c.perPage + 1);
        const print::PageLayout solved = print::solutionLayout(c.size);
        for (std::size_t i = 0; i < boards.size(); ++i) {
            SCOPED_TRACE(std::string("solved ") + files[i]);
            expectGrid(solutions, solved.grids[i], boards[i], true);
        }
    }
}

// A long name is set smaller rather than run into the next grid's caption.
TEST(PrintCommand, CaptionsStayWithinTheirGridsWidth) {
    ScratchDir dir;
    const std::string longName = std::string(120, 'w') + ".txt";
    for (const std::string& f : {longName, std::string("pairs.txt")})
        fs::copy_file(INEQ_SOURCE_DIR "/puzzles/pairs.txt", f);
    ASSERT_EQ(runIneq("print -o out.pdf --per-page 6 " + longName + " pairs.txt").status, 0);
    const Page page = renderPage("out.pdf", 100);
    const print::PageLayout layout = print::pageLayout(print::kA4, 6);
    const print::GridBox &left = layout.grids[0], &right = layout.grids[1];
    const double below = left.top + left.side(), bottom = left.captionBaseline + left.captionLeading;
    // Ink under the left grid, where its caption is, and none beside it: in the margin or between the columns.
    const double end = left.left + left.side();
    EXPECT_GT(page.inkIn({left.left, below}, {end, bottom}), 0);
    EXPECT_EQ(page.inkIn({0, below}, {left.left - 1, bottom}), 0);
    EXPECT_EQ(page.inkIn({end + 1, below}, {right.left - 1, bottom}), 0);
    // The SVG's caption is set smaller by the same measure: its text is as wide as the grid.
    ASSERT_EQ(runIneq("print -o long.svg " + longName).status, 0);
    const print::GridBox svgGrid = print::svgLayout().grids[0];
    const std::string svg = slurp("long.svg");
    const std::size_t caption = svg.find(">" + longName + "<");
    ASSERT_NE(caption, std::string::npos);
    const std::size_t size = svg.rfind("font-size=\"", caption) + 11;
    const double fitted = std::stod(svg.substr(size));
    // 124 characters of DejaVu Sans average well over half an em, and none is over an em.
    EXPECT_LT(fitted, svgGrid.side() / 124 / 0.5);
    EXPECT_GT(fitted, svgGrid.side() / 124);
}

TEST(PrintCommand, RefusesPuzzlesWithoutOneSolutionByNameAndPrintsTheOthers) {
    ScratchDir dir;
    fs::copy_file(INEQ_SOURCE_DIR "/puzzles/pairs.txt", "pairs.txt");
    fs::copy_file(INEQ_SOURCE_DIR "/puzzles/easy1.txt", "easy1.txt");
    // Two givens alone leave many solutions; two 1s in a row leave none.
    dir.write("two.txt", puzzle("10000\r\n02000\r\n00000\r\n00000\r\n00000\r\n"));
    dir.write("none.txt", puzzle("11000\r\n00000\r\n00000\r\n00000\r\n00000\r\n"));
    writeIds(dir, 2);
    dir.write("mixed.txt", std::string(dir.read("ids.txt")) + "5:0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\n");
    const CliResult r = runIneq("print -o out.pdf --solutions pairs.txt two.txt none.txt easy1.txt - <mixed.txt");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("ineq: two.txt: not printed: it has more than one solution"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("ineq: none.txt: not printed: it has no solution"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("ineq: standard input line 3: not printed: it has more than one solution"), std::string::npos)
        << r.err;
    const auto pages = pageWords("out.pdf");
    ASSERT_EQ(pages.size(), 2u);  // pairs, easy1, #1 and #2 on one page, then their solutions
    for (const auto& p : pages) {
        std::vector<std::string> captions;
        for (const std::string& w : p)
            if (w.find(".txt") != std::string::npos || w[0] == '#') captions.push_back(w);
        EXPECT_EQ(captions, (std::vector<std::string>{"pairs.txt", "easy1.txt", "#1", "#2"}));
    }
}

TEST(PrintCommand, InputErrorsAreNamedAndTheRestPrinted) {
    ScratchDir dir;
    fs::copy_file(INEQ_SOURCE_DIR "/puzzles/pairs.txt", "pairs.txt");
    dir.write("ids.txt", "\n5:0,0,9,\n" + fixtureLines("peer_ids.txt")[0] + "\n");
    const CliResult r = runIneq("print -o out.pdf missing.txt pairs.txt - <ids.txt");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("ineq: missing.txt: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("ineq: standard input line 2: "), std::string::npos) << r.err;
    // The bad ID keeps its place: the good one after it is the second of standard input.
    const auto pages = pageWords("out.pdf");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(std::find(pages[0].begin(), pages[0].end(), "#2"), pages[0].end());
    EXPECT_NE(std::find(pages[0].begin(), pages[0].end(), "pairs.txt"), pages[0].end());

    // Nothing left to print writes nothing.
    const CliResult none = runIneq("print -o none.pdf missing.txt");
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("nothing to print"), std::string::npos) << none.err;
    EXPECT_FALSE(fs::exists("none.pdf"));

    // A file that cannot be written is named; the status is 1.
    const CliResult unwritable = runIneq("print -o nodir/out.pdf pairs.txt");
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("ineq: nodir/out.pdf: "), std::string::npos) << unwritable.err;
}

TEST(PrintCommand, UsageErrorsExitTwo) {
    ScratchDir dir;
    fs::copy_file(INEQ_SOURCE_DIR "/puzzles/pairs.txt", "pairs.txt");
    fs::copy_file(INEQ_SOURCE_DIR "/puzzles/easy1.txt", "easy1.txt");
    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"print -o out.png pairs.txt", "-o out.png: the name must end in .pdf or .svg"},
        {"print -o out.svg pairs.txt easy1.txt", "an SVG holds one puzzle, not 2"},
        {"print -o out.svg --solutions pairs.txt", "--solutions goes with a PDF only"},
        {"print -o out.svg --per-page 2 pairs.txt", "--per-page goes with a PDF only"},
        {"print --per-page 3 pairs.txt", "--per-page"},
        {"print --paper a5 pairs.txt", "--paper"},
        {"print -o out.pdf", "FILE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const CliResult r = runIneq(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.rfind("ineq: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
        EXPECT_FALSE(fs::exists("out.svg") || fs::exists("out.pdf") || fs::exists("out.png"));
    }
}

// More IDs on standard input than one run takes are refused before any is read as a puzzle.
TEST(PrintCommand, TooManyIdsOnStandardInputAreAUsageError) {
    ScratchDir dir;
    std::string many;
    for (int i = 0; i <= 1000000; ++i) many += "5:\n";
    dir.write("many.txt", many);
    const CliResult r = runIneq("print -o out.pdf - <many.txt");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("ineq: at most 1000000 IDs"), std::string::npos) << r.err.substr(0, 300);
    EXPECT_FALSE(fs::exists("out.pdf"));
}

TEST(PrintCommand, DashWritesThePdfToStandardOutput) {
    ScratchDir dir;
    fs::copy_file(INEQ_SOURCE_DIR "/puzzles/pairs.txt", "pairs.txt");
    const CliResult r = runIneq("print pairs.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    dir.write("piped.pdf", r.out);
    EXPECT_EQ(r.out.rfind("%PDF-", 0), 0u);
    EXPECT_EQ(pageCount("piped.pdf"), 1);
}

// The manual's picture of a page is what the command it names draws, rendered as it says.
TEST(PrintCommand, TheReadmePictureIsTheCommandsFirstPage) {
    ScratchDir dir;
    fs::create_directory("puzzles");
    for (const char* f : {"pairs.txt", "chains.txt", "colours.txt", "mixed.txt"})
        fs::copy_file(std::string(INEQ_SOURCE_DIR "/puzzles/") + f, std::string("puzzles/") + f);
    const CliResult r = runIneq("print -o sheet.pdf --rating --solutions puzzles/pairs.txt puzzles/chains.txt "
                                "puzzles/colours.txt puzzles/mixed.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(runTool({"pdftoppm", "-r", "50", "-gray", "-png", "-singlefile", "-f", "1", "-l", "1", "sheet.pdf",
                       "page"}).status, 0);
    const Png made = readPng(slurp("page.png"), "page.png");
    const std::string shownPath = INEQ_SOURCE_DIR "/docs/print-page.png";
    const std::string shownBytes = slurp(shownPath);
    EXPECT_LT(shownBytes.size(), 60u * 1024);
    const Png shown = readPng(shownBytes, shownPath);
    ASSERT_EQ(shown.width, made.width);
    ASSERT_EQ(shown.height, made.height);
    // Another build of the font renderer may shade an edge differently; the drawing must not move.
    std::size_t differ = 0;
    for (unsigned y = 0; y < made.height; ++y)
        for (unsigned x = 0; x < made.width; ++x)
            differ += std::abs(int(made.at(x, y) & 0xFF) - int(shown.at(x, y) & 0xFF)) > 64;
    EXPECT_LT(differ, std::size_t(made.width) * made.height / 500);
}

TEST(PrintSvg, PrintAndShowDrawOnePuzzleAsXmlWithTextElements) {
    ScratchDir dir;
    fs::copy_file(INEQ_SOURCE_DIR "/puzzles/pairs.txt", "a&b <1>.txt");
    Board board;
    readPuzzle("a&b <1>.txt", board);
    Solution solution;
    ASSERT_EQ(countSolutions(board, 2, &solution), 1);
    std::vector<std::string> puzzleTexts = gridTexts(board, nullptr), solvedTexts = gridTexts(board, &solution);
    for (auto* texts : {&puzzleTexts, &solvedTexts}) texts->push_back("a&amp;b &lt;1&gt;.txt");
    ASSERT_EQ(runIneq("print -o print.svg 'a&b <1>.txt'").status, 0);
    expectSvgText("print.svg", puzzleTexts);
    ASSERT_EQ(runIneq("show 'a&b <1>.txt' --svg show.svg").status, 0);
    expectSvgText("show.svg", puzzleTexts);
    EXPECT_EQ(slurp("show.svg"), slurp("print.svg"));
    // The solved grid: the givens stay bold, the digits the logic entered are in the regular face.
    ASSERT_EQ(runIneq("show 'a&b <1>.txt' --svg solved.svg --solution").status, 0);
    expectSvgText("solved.svg", solvedTexts);
    const std::string solved = slurp("solved.svg");
    std::size_t bold = 0;
    for (std::size_t at = solved.find("font-weight=\"bold\""); at != std::string::npos;
         at = solved.find("font-weight=\"bold\"", at + 1))
        ++bold;
    EXPECT_EQ(bold, puzzleTexts.size() - 1);
    // Standard output takes the SVG too.
    const CliResult piped = runIneq("show 'a&b <1>.txt' --svg -");
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, slurp("show.svg"));
}

// pdftotext's text without the marks it sets around a right-to-left run (U+202A..U+202E).
std::string withoutDirectionMarks(std::string text) {
    for (std::size_t at; (at = text.find("\xE2\x80")) != std::string::npos &&
                         at + 2 < text.size();) {
        const unsigned char third = static_cast<unsigned char>(text[at + 2]);
        if (third < 0xAA || third > 0xAE) break;
        text.erase(at, 3);
    }
    return text;
}

// A title or a file name with bytes that are not UTF-8, control characters or noncharacters still
// makes its page: each such byte or character is drawn as U+FFFD, and the SVG stays valid XML.
TEST(PrintText, BadBytesControlsAndNoncharactersBecomeReplacementCharacters) {
    const std::string r = "\xEF\xBF\xBD";  // U+FFFD
    struct Case {
        const char* what;
        std::string bytes, shown;
    };
    const Case cases[] = {
        {"U+FFFF", "\xEF\xBF\xBF", r},
        {"U+FFFE", "\xEF\xBF\xBE", r},
        {"U+FDD0", "\xEF\xB7\x90", r},
        {"U+FDEF", "\xEF\xB7\xAF", r},
        {"U+1FFFE", "\xF0\x9F\xBF\xBE", r},
        {"U+10FFFF", "\xF4\x8F\xBF\xBF", r},
        {"a Latin-1 byte", "\xE9", r},
        {"a surrogate", "\xED\xA0\x80", r + r + r},
        {"an overlong slash", "\xC0\xAF", r + r},
        {"beyond U+10FFFF", "\xF5\x80\x80\x80", r + r + r + r},
        {"a cut sequence", "\xE2\x82", r + r},
        {"U+0001", "\x01", r},
        {"escape", "\x1B", r},
        {"tab", "\t", r},
        {"delete", "\x7F", r},
        {"U+0085", "\xC2\x85", r},
        // Their neighbours are shown as they are.
        {"U+FDCF", "\xEF\xB7\x8F", "\xEF\xB7\x8F"},
        {"U+FDF0", "\xEF\xB7\xB0", "\xEF\xB7\xB0"},
        {"U+FFFD", r, r},
        {"U+FFFC", "\xEF\xBF\xBC", "\xEF\xBF\xBC"},
        {"U+00A1", "\xC2\xA1", "\xC2\xA1"},
        {"U+10000", "\xF0\x90\x80\x80", "\xF0\x90\x80\x80"},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string title = "a" + c.bytes + "b", file = "c" + c.bytes + "d.txt";
        const std::string shownTitle = "a" + c.shown + "b", shownFile = "c" + c.shown + "d.txt";
        fs::copy_file(INEQ_SOURCE_DIR "/puzzles/pairs.txt", file, fs::copy_options::overwrite_existing);
        const CliResult pdf = runTool({INEQ_CLI, "print", "-o", "out.pdf", "--solutions", "--title", title, file});
        ASSERT_EQ(pdf.status, 0) << pdf.err;
        const CliResult info = runTool({"pdfinfo", "out.pdf"});
        EXPECT_EQ(info.status, 0) << info.err;
        const std::size_t at = info.out.find_first_not_of(' ', info.out.find("Title:") + 6);
        EXPECT_EQ(info.out.substr(at, info.out.find('\n', at) - at), shownTitle) << info.out;
        // The title over the puzzles and over the solutions, the name under each grid.
        const auto pages = pageLines("out.pdf");
        ASSERT_EQ(pages.size(), 2u);
        for (const auto& page : pages) {
            std::vector<std::string> text;
            for (const std::string& line : page) text.push_back(withoutDirectionMarks(line));
            EXPECT_EQ(text.front(), page == pages[0] ? shownTitle : shownTitle + ": solutions");
            EXPECT_NE(std::find(text.begin(), text.end(), shownFile), text.end());
        }
        // The SVG of print and of show: valid XML with the name under the grid.
        ASSERT_EQ(runTool({INEQ_CLI, "print", "-o", "print.svg", file}).status, 0);
        ASSERT_EQ(runTool({INEQ_CLI, "show", file, "--svg", "show.svg"}).status, 0);
        for (const char* svg : {"print.svg", "show.svg"}) {
            const CliResult lint = runTool({"xmllint", "--noout", svg});
            EXPECT_EQ(lint.status, 0) << svg << ": " << lint.err;
            EXPECT_NE(slurp(svg).find(">" + shownFile + "</text>"), std::string::npos) << svg;
        }
        fs::remove(file);
    }
    // XML's own characters in a name are written as entities.
    const std::string quoted = "q\"'&<>.txt";
    fs::copy_file(INEQ_SOURCE_DIR "/puzzles/pairs.txt", quoted);
    ASSERT_EQ(runTool({INEQ_CLI, "show", quoted, "--svg", "show.svg"}).status, 0);
    EXPECT_EQ(runTool({"xmllint", "--noout", "show.svg"}).status, 0);
    EXPECT_NE(slurp("show.svg").find(">q&quot;&apos;&amp;&lt;&gt;.txt</text>"), std::string::npos);
}

TEST(PrintSvg, ShowTakesExactlyOneOfPngAndSvg) {
    ScratchDir dir;
    fs::copy_file(INEQ_SOURCE_DIR "/puzzles/pairs.txt", "pairs.txt");
    for (const char* args : {"show pairs.txt", "show pairs.txt --png out.png --svg out.svg",
                             "show pairs.txt --svg out.svg --scale 2"}) {
        SCOPED_TRACE(args);
        const CliResult r = runIneq(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.rfind("ineq: show: ", 0), 0u) << r.err;
        EXPECT_FALSE(fs::exists("out.png") || fs::exists("out.svg"));
    }
}

}  // namespace
}  // namespace ineq::test
