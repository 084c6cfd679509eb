// The computed layout of a printed page: everything within the paper's margins and bands, nothing
// overlapping, and the parts of a grid sized to fit one another.
#include <gtest/gtest.h>

#include "print/layout.h"
#include "print/sheet.h"

namespace ineq::print {
namespace {

struct Sheet {
    const char* name;
    PageLayout page;
    double margin;
};

std::vector<Sheet> everySheet() {
    std::vector<Sheet> sheets;
    for (auto [name, paper] : {std::pair{"a4", kA4}, std::pair{"letter", kLetter}}) {
        for (int per : kPerPageChoices)
            sheets.push_back({name, pageLayout(paper, per), kMargin});
        sheets.push_back({name, solutionLayout(paper), kMargin});
    }
    sheets.push_back({"svg", svgLayout(), kSvgMargin});
    return sheets;
}

// The lowest point of a grid's caption: its second line's baseline and a descender below it.
double captionBottom(const GridBox& g) { return g.captionBaseline + g.captionLeading + 0.3 * g.captionSize; }

TEST(PageLayout, GridsAndCaptionsStayWithinTheMarginsAndBands) {
    for (const Sheet& s : everySheet()) {
        const PageLayout& p = s.page;
        SCOPED_TRACE(std::string(s.name) + " with " + std::to_string(p.grids.size()) + " a page");
        EXPECT_EQ(int(p.grids.size()), p.columns * p.rows);
        const double top = p.titleSize > 0 ? p.titleBaseline + 0.3 * p.titleSize : s.margin;
        const double bottom = p.footerSize > 0 ? p.footerBaseline - p.footerSize : p.paper.height - s.margin;
        for (const GridBox& g : p.grids) {
            EXPECT_GE(g.left, s.margin);
            EXPECT_LE(g.left + g.side(), p.paper.width - s.margin);
            EXPECT_GT(g.top, top);
            EXPECT_LT(captionBottom(g), bottom);
            EXPECT_GT(g.captionBaseline - g.captionSize, g.top + g.side());
        }
    }
}

TEST(PageLayout, GridsComeInReadingOrderWithoutOverlapping) {
    for (const Sheet& s : everySheet()) {
        const PageLayout& p = s.page;
        SCOPED_TRACE(std::string(s.name) + " with " + std::to_string(p.grids.size()) + " a page");
        for (std::size_t i = 1; i < p.grids.size(); ++i) {
            const GridBox &a = p.grids[i - 1], &b = p.grids[i];
            if (i % std::size_t(p.columns) != 0) {
                EXPECT_DOUBLE_EQ(b.top, a.top);  // the next across
                EXPECT_GT(b.left, a.left + a.side());
            } else {
                EXPECT_GT(b.top, captionBottom(a));  // the first of the next row
            }
        }
    }
}

TEST(PageLayout, MorePuzzlesAPageMakeSmallerCells) {
    for (Paper paper : {kA4, kLetter}) {
        double previous = 1e9;
        for (int per : kPerPageChoices) {
            const double cell = pageLayout(paper, per).grids[0].cell;
            EXPECT_LT(cell, previous) << per << " a page";
            previous = cell;
        }
        // The solutions: several times as many a page as the most puzzles, still with cells of 4 mm.
        const PageLayout solutions = solutionLayout(paper);
        EXPECT_GE(int(solutions.grids.size()), 4 * kPerPageChoices[std::size(kPerPageChoices) - 1]);
        EXPECT_LT(solutions.grids[0].cell, previous);
        EXPECT_GT(solutions.grids[0].cell, 4 / 25.4 * 72 * 0.95);
    }
}

TEST(GridBox, CellsFillTheFrameAndSignsAndDigitsFitTheirPlaces) {
    for (const Sheet& s : everySheet()) {
        const GridBox& g = s.page.grids.back();
        SCOPED_TRACE(s.name);
        // The last cell ends one inset before the frame's far edge, as the first begins one after it.
        const Point last = g.cellCorner(4, 4);
        EXPECT_NEAR(last.x + g.cell + g.inset, g.left + g.side(), 1e-9);
        EXPECT_NEAR(last.y + g.cell + g.inset, g.top + g.side(), 1e-9);
        EXPECT_GT(g.inset, g.frameWidth);
        // A gap's centre is midway between the facing edges of its two cells.
        const Point across = g.gapCentre(1, 2, true), down = g.gapCentre(1, 2, false);
        EXPECT_NEAR(across.x, (g.cellCorner(1, 2).x + g.cell + g.cellCorner(2, 2).x) / 2, 1e-9);
        EXPECT_NEAR(down.y, (g.cellCorner(1, 2).y + g.cell + g.cellCorner(1, 3).y) / 2, 1e-9);
        // A sign with its stroke stays clear of both cells' borders; a digit is well inside its cell.
        EXPECT_LT(g.signSize + g.signWidth + g.borderWidth, g.gap);
        EXPECT_LT(g.digitSize, g.cell);
        EXPECT_GT(g.frameWidth, 2 * g.borderWidth);
    }
}

}  // namespace
}  // namespace ineq::print
