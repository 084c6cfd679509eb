// Where everything of a printed sheet goes: a pure function of the paper, the puzzles a page and the
// margin, so that the drawing and the tests that look at its pixels read the same numbers.
#pragma once

#include <vector>

namespace ineq::print {

// Sizes are in points (1/72 inch), x to the right and y down from the page's top left corner.
struct Paper {
    double width, height;
};
inline constexpr Paper kA4{595.2756, 841.8898};  // 210 x 297 mm
inline constexpr Paper kLetter{612, 792};        // 8.5 x 11 in
inline constexpr double kMargin = 42.52;          // 15 mm

struct Point {
    double x, y;
};

// One puzzle's place: the bold frame, the 25 cells with the gaps between them where the signs go,
// and the caption's two lines under the frame.
struct GridBox {
    double left = 0, top = 0;  // the frame's outer corner
    double cell = 0;           // a cell's side; the rest scales with it
    double gap = 0;            // between two neighbouring cells
    double inset = 0;          // between the frame's inner edge and the outer cells
    double frameWidth = 0, borderWidth = 0;
    double digitSize = 0;  // font size of the digits
    double signSize = 0;   // extent of a sign's two arms, along and across
    double signWidth = 0;  // stroke width of a sign
    double captionSize = 0, captionBaseline = 0, captionLeading = 0;

    double side() const { return 5 * cell + 4 * gap + 2 * inset; }
    double centreX() const { return left + side() / 2; }
    // Column c, row r, both 0..4 from the top left.
    Point cellCorner(int c, int r) const {
        return {left + inset + c * (cell + gap), top + inset + r * (cell + gap)};
    }
    Point cellCentre(int c, int r) const {
        const Point p = cellCorner(c, r);
        return {p.x + cell / 2, p.y + cell / 2};
    }
    // The middle of the gap between (c, r) and its right neighbour (across) or the one below (down).
    Point gapCentre(int c, int r, bool across) const {
        const Point p = cellCentre(c, r);
        const double step = (cell + gap) / 2;
        return across ? Point{p.x + step, p.y} : Point{p.x, p.y + step};
    }
};

struct PageLayout {
    Paper paper{};
    int columns = 1, rows = 1;
    double titleSize = 0, titleBaseline = 0;    // centred across the page; 0 size: no title
    double footerSize = 0, footerBaseline = 0;  // the page number, centred; 0 size: none
    std::vector<GridBox> grids;                 // the page's places in reading order
};

// The puzzles a page may hold.
inline constexpr int kPerPageChoices[] = {1, 2, 4, 6};

// A page of perPage puzzles (1, 2, 4 or 6; anything else counts as 1) with a title band above and a
// page number below; without bands, the grids alone fill the paper within the margin.
PageLayout pageLayout(Paper paper, int perPage, double margin = kMargin, bool bands = true);

// The width of the place a solved grid takes at the least, and its height per point of width: the
// solution pages hold as many columns and rows of these as fit in the bands' page (25 on A4 and on
// letter), so a grid comes out with cells of about 4 mm.
inline constexpr double kSolutionSlotWidth = 100;
inline constexpr double kSolutionSlotRatio = 1.25;

// A page of solved grids, with the same title band and page number as pageLayout's.
PageLayout solutionLayout(Paper paper, double margin = kMargin);

}  // namespace ineq::print
