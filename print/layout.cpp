#include "print/layout.h"

#include <algorithm>

namespace ineq::print {

namespace {

// Columns by rows for each number of puzzles a page: one or two stacked, then two across.
void arrangement(int perPage, int& columns, int& rows) {
    switch (perPage) {
        case 2: columns = 1, rows = 2; break;
        case 4: columns = 2, rows = 2; break;
        case 6: columns = 2, rows = 3; break;
        default: columns = 1, rows = 1; break;
    }
}

// The grid in a slot: the frame as large as fits beside the caption with some air around it, every
// line and font sized from the cell, and the frame and caption centred in the slot together.
GridBox fitGrid(double x, double y, double width, double height) {
    GridBox g;
    g.captionSize = std::clamp(height / 40, 8.0, 12.0);
    g.captionLeading = g.captionSize * 1.3;
    const double captionBand = g.captionSize * 0.6 + 2 * g.captionLeading;
    const double side = 0.88 * std::min(width, height - captionBand);
    // A side is 5 cells, 4 gaps of half a cell and 2 insets of a quarter cell: 7.5 cells.
    g.cell = side / 7.5;
    g.gap = g.cell / 2;
    g.inset = g.cell / 4;
    g.frameWidth = std::max(1.5, g.cell * 0.06);
    g.borderWidth = std::max(0.5, g.cell * 0.015);
    g.digitSize = g.cell * 0.62;
    g.signSize = g.gap * 0.6;
    g.signWidth = std::max(0.8, g.cell * 0.035);
    g.left = x + (width - side) / 2;
    g.top = y + (height - side - captionBand) / 2;
    g.captionBaseline = g.top + side + g.captionSize * 0.6 + g.captionLeading;
    return g;
}

// The area the grids share: within the margin, and with bands (whose places it sets in page) below
// the title and above the page number.
struct Area {
    double left, top, width, height;
};

Area gridArea(PageLayout& page, double margin, bool bands) {
    double top = margin, bottom = page.paper.height - margin;
    if (bands) {
        page.titleSize = 16;
        page.titleBaseline = margin + page.titleSize;
        top += 2 * page.titleSize;
        page.footerSize = 10;
        page.footerBaseline = page.paper.height - margin;
        bottom -= 2 * page.footerSize;
    }
    return {margin, top, page.paper.width - 2 * margin, bottom - top};
}

// The page's columns by rows of equal slots over the area, a grid fitted in each.
void fillSlots(PageLayout& page, const Area& area) {
    const double slotWidth = area.width / page.columns, slotHeight = area.height / page.rows;
    for (int r = 0; r < page.rows; ++r)
        for (int c = 0; c < page.columns; ++c)
            page.grids.push_back(fitGrid(area.left + c * slotWidth, area.top + r * slotHeight, slotWidth, slotHeight));
}

}  // namespace

PageLayout pageLayout(Paper paper, int perPage, double margin, bool bands) {
    PageLayout page;
    page.paper = paper;
    arrangement(perPage, page.columns, page.rows);
    fillSlots(page, gridArea(page, margin, bands));
    return page;
}

PageLayout solutionLayout(Paper paper, double margin) {
    PageLayout page;
    page.paper = paper;
    const Area area = gridArea(page, margin, true);
    page.columns = std::max(1, int(area.width / kSolutionSlotWidth));
    page.rows = std::max(1, int(area.height / (kSolutionSlotWidth * kSolutionSlotRatio)));
    fillSlots(page, area);
    return page;
}

}  // namespace ineq::print
