// Printed sheets of puzzles: the pages of a PDF drawn with cairo, or one puzzle as an SVG document,
// both from the same drawing of a grid and the same layout.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/board.h"
#include "print/layout.h"

namespace ineq::print {

// What one grid shows.
struct SheetGrid {
    Board board;             // the givens, in bold, and the signs
    Int digits[5][5]{};      // [column][row]: digits drawn in the regular face where no given is, 0 for none
    std::string caption;     // the first line under the grid, "" for none
    std::string note;        // the second line, "" for none
};

// Text as a page can show it, in a PDF and as XML: every byte that is not part of well-formed UTF-8,
// and every control character and noncharacter (U+FDD0..U+FDEF, U+xFFFE, U+xFFFF), becomes U+FFFD.
// Every text drawn passes through it.
std::string pageText(std::string_view bytes);

struct PdfOptions {
    Paper paper = kA4;
    int perPage = 1;
    std::string title;           // on every page of puzzles
    std::string solutionsTitle;  // on every page of solved grids
};

// The PDF of the puzzles, perPage a page, then the solved grids, smaller and many a page
// (solutionLayout); each page has its title and "Page N of M". The digits and words are text in DejaVu Sans,
// embedded. False, with error set, when cairo cannot be loaded or fails.
bool renderPdf(const std::vector<SheetGrid>& puzzles, const std::vector<SheetGrid>& solved,
               const PdfOptions& options, std::string& pdf, std::string& error);

// Frees the fonts cairo and fontconfig keep for the next PDF, so that a leak check at the end of a
// program finds nothing; a later PDF loads them again.
void releaseFontCaches();

// The page an SVG draws its one grid on, and that page's layout.
inline constexpr Paper kSvgPaper{283.46, 340.16};  // 100 x 120 mm
inline constexpr double kSvgMargin = 14;
PageLayout svgLayout();
// One grid as an SVG document, its digits and caption <text> elements (measured in cairo's fonts).
// False, with error set, when cairo cannot be loaded.
bool renderSvg(const SheetGrid& grid, std::string& svg, std::string& error);

}  // namespace ineq::print
