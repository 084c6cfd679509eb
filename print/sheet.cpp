/*
 * Draws pages of puzzle and solution grids through a small Canvas interface, so that one set of
 * drawing routines yields both a PDF and an SVG. drawPage walks the places of a PageLayout and
 * hands each to drawGrid, which draws the frame, the cells, the signs and the captions. Text
 * passes through Canvas::text, which makes the bytes displayable with pageText before a canvas
 * fits them to their width. Both renderers need the function table from cairoLibrary and return
 * false without it, since the SVG, too, measures its text with cairo.
 */
#include "print/sheet.h"

#include <cstdio>
#include <memory>

#include "model/utf8.h"
#include "print/cairo_library.h"

namespace ineq::print {

namespace {

// Used both when cairo measures and in the SVG's font-family, so the two must name the same font
// for the fitted sizes to hold.
constexpr const char* kFamily = "DejaVu Sans";
// The height of DejaVu Sans's digits in ems: a digit's baseline sits half of it below the cell's centre.
constexpr double kDigitHeight = 0.729;

// The few drawing calls a sheet needs, so that the PDF and the SVG come from one drawing.
class Canvas {
public:
    // The rectangle is the middle line of the stroke: half of lineWidth falls outside it, which is
    // why drawGrid insets the bold frame by half its width.
    virtual void frame(double x, double y, double width, double height, double lineWidth) = 0;
    virtual void polyline(const Point (&points)[3], double lineWidth) = 0;
    // Text centred on x, its baseline at y, set smaller where it would be wider than width; any
    // bytes, shown as pageText makes them.
    void text(std::string_view bytes, double x, double y, double size, bool bold, double width) {
        // Not virtual, so every canvas gets the same replacement of bad bytes.
        drawText(pageText(bytes), x, y, size, bold, width);
    }
    virtual ~Canvas() = default;

protected:
    // Receives pageText's result, which holds no NUL, so utf8.c_str() passes the whole string to
    // cairo.
    virtual void drawText(const std::string& utf8, double x, double y, double size, bool bold, double width) = 0;
};

// A sign in the gap: the point of the chevron faces the smaller digit's cell.
void drawSign(Canvas& canvas, const GridBox& g, Point at, bool across, bool firstSmaller) {
    // With signSize 6 at (100, 50), across and the first digit smaller, h is 3 and point is -1:
    // the line runs (103, 47), (97, 50), (103, 53), a "<".
    const double h = g.signSize / 2;
    // The point's side, -1 towards the first cell (left or up), +1 towards the second.
    const double point = firstSmaller ? -1 : 1;
    // The second form swaps the roles of x and y: the same values downwards give (97, 53), (100,
    // 47), (103, 53), a chevron pointing up.
    if (across)
        canvas.polyline({{at.x - point * h, at.y - h}, {at.x + point * h, at.y}, {at.x - point * h, at.y + h}},
                        g.signWidth);
    else
        canvas.polyline({{at.x - h, at.y - point * h}, {at.x, at.y + point * h}, {at.x + h, at.y - point * h}},
                        g.signWidth);
}

// Takes all positions from the GridBox and all content from the SheetGrid, both indexed by column
// first.
void drawGrid(Canvas& canvas, const GridBox& g, const SheetGrid& grid) {
    // The frame's stroke lies inside its outer edge.
    canvas.frame(g.left + g.frameWidth / 2, g.top + g.frameWidth / 2, g.side() - g.frameWidth,
                 g.side() - g.frameWidth, g.frameWidth);
    // Row by row, so that the text of the page reads as the grid does.
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c) {
            const Point corner = g.cellCorner(c, r);
            canvas.frame(corner.x, corner.y, g.cell, g.cell, g.borderWidth);
            // A given takes precedence over an entry in digits for the same cell, and it alone
            // makes the digit bold below.
            const Int given = grid.board.givens[c][r];
            const Int digit = given != 0 ? given : grid.digits[c][r];
            // Other values, 0 among them, leave the cell empty; the range also keeps '0' + digit a
            // single character.
            if (digit >= 1 && digit <= 5) {
                const Point centre = g.cellCentre(c, r);
                // Text is placed by its baseline: at digitSize 20 that is 20 * 0.729 / 2 = 7.29
                // points below the centre, which puts the digit's middle on the centre.
                canvas.text(std::string(1, char('0' + digit)), centre.x, centre.y + g.digitSize * kDigitHeight / 2,
                            g.digitSize, given != 0, g.cell);
            }
            for (int d = kAcross; d <= kDown; ++d) {
                // The signs towards the right and the lower neighbour, seen from this cell.
                const Int sign = signTowards(grid.board, c, r, d);
                // Each pair of neighbours is met once, from its left or upper cell, so that cell
                // is the "first" one for drawSign.
                if (sign != 0) drawSign(canvas, g, g.gapCentre(c, r, d == kAcross), d == kAcross, sign == kSmaller);
            }
        }
    if (!grid.caption.empty())
        canvas.text(grid.caption, g.centreX(), g.captionBaseline, g.captionSize, false, g.side());
    // The note keeps to the second line even when the caption is empty.
    if (!grid.note.empty())
        canvas.text(grid.note, g.centreX(), g.captionBaseline + g.captionLeading, g.captionSize, false, g.side());
}

// One page: the title, up to a page's worth of grids from first on, the page number.
void drawPage(Canvas& canvas, const PageLayout& page, const std::string& title, const std::string& footer,
              const std::vector<SheetGrid>& grids, std::size_t first) {
    // A size of 0 means the layout has no title band. The title may take 80 percent of the page's
    // width before it is shrunk.
    if (page.titleSize > 0 && !title.empty())
        canvas.text(title, page.paper.width / 2, page.titleBaseline, page.titleSize, true, page.paper.width * 0.8);
    // Stops at whichever ends first, places or grids. With 5 grids, 4 places and first = 4, one
    // grid is drawn and the other three places stay blank.
    for (std::size_t i = 0; i < page.grids.size() && first + i < grids.size(); ++i)
        drawGrid(canvas, page.grids[i], grids[first + i]);
    if (page.footerSize > 0 && !footer.empty())
        canvas.text(footer, page.paper.width / 2, page.footerBaseline, page.footerSize, false, page.paper.width * 0.8);
}

// A text's font size and its advance in that size.
struct Fitted {
    // The advance lets CairoCanvas centre the text itself; SvgCanvas needs only the size.
    double size, advance;
};

// Sets cr's font for the text at size, or smaller where the text would be wider than width.
Fitted fitText(const CairoLibrary& lib, cairo_t* cr, const std::string& utf8, double size, bool bold, double width) {
    // The weight must be chosen before measuring, because bold text is wider than regular text.
    lib.cairo_select_font_face(cr, kFamily, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    lib.cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    lib.cairo_text_extents(cr, utf8.c_str(), &extents);
    // Text that fits is never enlarged. Going on from here means the advance exceeds width, so for
    // a positive width the division below cannot be by zero.
    if (extents.x_advance <= width) return {size, extents.x_advance};
    // Advances grow in proportion to the size, so one step brings the text to the width.
    const double fitted = size * width / extents.x_advance;
    // At size 12 with an advance of 200 and a width of 150, fitted is 9. The context must be left
    // at this size, as drawText shows the text with it right afterwards.
    lib.cairo_set_font_size(cr, fitted);
    return {fitted, width};
}

// Draws straight onto a cairo context. It holds the library by reference and does not own the
// context, so both must outlive it.
class CairoCanvas : public Canvas {
public:
    CairoCanvas(const CairoLibrary& lib, cairo_t* cr) : lib_(lib), cr_(cr) {
        // These settings stay on the context for all later calls, so a method that changes one has
        // to put it back, as frame does with the line join.
        lib_.cairo_set_source_rgb(cr_, 0, 0, 0);
        lib_.cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
        lib_.cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    }
    void frame(double x, double y, double width, double height, double lineWidth) override {
        // Mitred joins give the frames and cells square corners; the round join is restored
        // afterwards for the signs.
        lib_.cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
        lib_.cairo_rectangle(cr_, x, y, width, height);
        lib_.cairo_set_line_width(cr_, lineWidth);
        lib_.cairo_stroke(cr_);
        lib_.cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    }
    void polyline(const Point (&points)[3], double lineWidth) override {
        lib_.cairo_move_to(cr_, points[0].x, points[0].y);
        for (int i = 1; i < 3; ++i) lib_.cairo_line_to(cr_, points[i].x, points[i].y);
        lib_.cairo_set_line_width(cr_, lineWidth);
        // Stroking also clears the current path, so the next shape starts afresh.
        lib_.cairo_stroke(cr_);
    }

protected:
    void drawText(const std::string& utf8, double x, double y, double size, bool bold, double width) override {
        // fitText runs first, as part of the argument, and sets the font that cairo_show_text then
        // uses. Text centred on 300 with an advance of 80 starts at 260.
        lib_.cairo_move_to(cr_, x - fitText(lib_, cr_, utf8, size, bold, width).advance / 2, y);
        lib_.cairo_show_text(cr_, utf8.c_str());
    }

private:
    const CairoLibrary& lib_;
    cairo_t* cr_;
};

// Cairo's write callback: closure is the output string given when the surface was made, and the
// document arrives in pieces that are joined in order.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// "Page 3 of 7".
std::string pageNumber(std::size_t page, std::size_t pages) {
    return "Page " + std::to_string(page) + " of " + std::to_string(pages);
}

// Two decimals are a hundredth of a point; snprintf cuts longer output to the buffer instead of
// overrunning it.
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

// The five characters XML gives meaning to, as entities.
std::string xmlEscaped(const std::string& text) {
    // One pass over the input, so the ampersands of the entities written here are not escaped
    // again: "a<b" becomes "a&lt;b".
    std::string out;
    for (char ch : text) {
        switch (ch) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += ch;
        }
    }
    return out;
}

class SvgCanvas : public Canvas {
public:
    // Kept apart because renderSvg wraps each in its own group with shared attributes, stroke only
    // for shapes and fill only for texts. All text therefore paints over all shapes.
    std::string shapes, texts;

    // Text is measured in the same fonts as on a PDF page, on a surface that draws nothing.
    explicit SvgCanvas(const CairoLibrary& lib)
        : lib_(lib), surface_(lib.cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1), lib.cairo_surface_destroy),
          measure_(lib.cairo_create(surface_.get()), lib.cairo_destroy) {}

    void frame(double x, double y, double width, double height, double lineWidth) override {
        shapes += "<rect x=\"" + number(x) + "\" y=\"" + number(y) + "\" width=\"" + number(width) + "\" height=\"" +
                number(height) + "\" stroke-width=\"" + number(lineWidth) + "\"/>\n";
    }
    void polyline(const Point (&points)[3], double lineWidth) override {
        shapes += "<polyline points=\"";
        for (const Point& p : points) shapes += number(p.x) + "," + number(p.y) + " ";
        // The loop leaves a space after the last point; it is overwritten with the quote that
        // closes the attribute.
        shapes.back() = '"';
        shapes += " stroke-width=\"" + number(lineWidth) + "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
    }

protected:
    void drawText(const std::string& utf8, double x, double y, double size, bool bold, double width) override {
        // Only the size is needed: the group's text-anchor="middle" centres the text on x.
        const double fitted = fitText(lib_, measure_.get(), utf8, size, bold, width).size;
        texts += "<text x=\"" + number(x) + "\" y=\"" + number(y) + "\" font-size=\"" + number(fitted) + "\"" +
                 (bold ? " font-weight=\"bold\"" : "") + ">" + xmlEscaped(utf8) + "</text>\n";
    }

private:
    const CairoLibrary& lib_;
    // Must stay declared before measure_, which is created from this surface and, as the later
    // member, is destroyed first.
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface_;
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> measure_;
};

}  // namespace

std::string pageText(std::string_view bytes) {
    constexpr const char* kReplacement = "\xEF\xBF\xBD";
    std::string text;
    std::size_t i = 0;
    while (i < bytes.size()) {
        unsigned cp = 0;
        const std::size_t length = utf8Sequence(bytes, i, cp);
        // A length of 0 means no well-formed sequence starts at i.
        if (length == 0) {
            // One stray byte; the next may begin a sequence.
            text += kReplacement;
            ++i;
            continue;
        }
        // Tabs and line breaks count as controls too, so the result is a single line.
        const bool control = cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
        // The mask catches the last two code points of each plane: 0x1FFFF & 0xFFFE is 0xFFFE.
        const bool nonCharacter = (cp >= 0xFDD0 && cp <= 0xFDEF) || (cp & 0xFFFE) == 0xFFFE;
        if (control || nonCharacter)
            text += kReplacement;
        else
            text.append(bytes.substr(i, length));
        // A well-formed but unwanted character is skipped whole and gives one replacement, while
        // malformed bytes give one each.
        i += length;
    }
    return text;
}

bool renderPdf(const std::vector<SheetGrid>& puzzles, const std::vector<SheetGrid>& solved,
               const PdfOptions& options, std::string& pdf, std::string& error) {
    const PageLayout puzzlePage = pageLayout(options.paper, options.perPage);
    const PageLayout solutionPage = solutionLayout(options.paper);
    const std::size_t per = puzzlePage.grids.size(), solutionsPer = solutionPage.grids.size();
    // Rounds up: 5 puzzles at 4 a page give (5 + 3) / 4 = 2 pages, and no puzzles give none. Both
    // layouts must offer at least one place. The total is needed before drawing, for "of M".
    const std::size_t puzzlePages = (puzzles.size() + per - 1) / per;
    const std::size_t pages = puzzlePages + (solved.size() + solutionsPer - 1) / solutionsPer;
    // appendBytes only adds to the string, so old content has to go first.
    pdf.clear();
    const CairoLibrary* found = cairoLibrary(error);
    if (found == nullptr) return false;
    const CairoLibrary& lib = *found;
    // The surface keeps the address of pdf and writes to it until it is finished.
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        lib.cairo_pdf_surface_create_for_stream(appendBytes, &pdf, options.paper.width, options.paper.height),
        lib.cairo_surface_destroy);
    lib.cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, pageText(options.title).c_str());
    lib.cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "ineq print");
    // Declared after the surface so that, on leaving early, the context is released first.
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(lib.cairo_create(surface.get()), lib.cairo_destroy);
    CairoCanvas canvas(lib, cr.get());
    for (std::size_t p = 0; p < pages; ++p) {
        // Solution pages count from 0 again: with 2 puzzle pages and 25 solutions a page, p = 3
        // starts at solved grid 25.
        if (p < puzzlePages)
            drawPage(canvas, puzzlePage, options.title, pageNumber(p + 1, pages), puzzles, p * per);
        else
            drawPage(canvas, solutionPage, options.solutionsTitle, pageNumber(p + 1, pages), solved,
                     (p - puzzlePages) * solutionsPer);
        lib.cairo_show_page(cr.get());
    }
    // A cairo context keeps its first error and ignores later drawing, so one check after the loop
    // covers all pages. It has to be read before the context is released.
    cairo_status_t status = lib.cairo_status(cr.get());
    cr.reset();
    // Finishing writes the rest of the document through appendBytes, so the surface's status is
    // conclusive only after this. On failure pdf may hold part of a document.
    lib.cairo_surface_finish(surface.get());
    if (status == CAIRO_STATUS_SUCCESS) status = lib.cairo_surface_status(surface.get());
    if (status != CAIRO_STATUS_SUCCESS) {
        error = lib.cairo_status_to_string(status);
        return false;
    }
    return true;
}

void releaseFontCaches() {
    std::string error;
    const CairoLibrary* lib = cairoLibrary(error);
    if (lib == nullptr) return;
    // Cairo lets go of its cached fonts before fontconfig shuts down beneath them. No cairo object
    // may still be in use at this point.
    lib->cairo_debug_reset_static_data();
    lib->FcFini();
}

PageLayout svgLayout() { return pageLayout(kSvgPaper, 1, kSvgMargin, false); }

bool renderSvg(const SheetGrid& grid, std::string& svg, std::string& error) {
    const CairoLibrary* lib = cairoLibrary(error);
    if (lib == nullptr) return false;
    const PageLayout page = svgLayout();
    SvgCanvas canvas(*lib);
    // The layout has no bands, so the empty title and footer take no room and only the grid is
    // drawn.
    drawPage(canvas, page, "", "", {grid}, 0);
    const std::string w = number(page.paper.width), h = number(page.paper.height);
    // The viewBox repeats the size in points, so one unit is one point and layout coordinates need
    // no scaling. The white rectangle comes first, to lie beneath everything else.
    svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "pt\" height=\"" + h + "pt\" viewBox=\"0 0 " +
           w + " " + h + "\">\n<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"white\"/>\n" +
           "<g fill=\"none\" stroke=\"black\">\n" + canvas.shapes + "</g>\n<g font-family=\"" + kFamily +
           "\" text-anchor=\"middle\" fill=\"black\">\n" + canvas.texts + "</g>\n</svg>\n";
    return true;
}

}  // namespace ineq::print
