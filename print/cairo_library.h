// The cairo and fontconfig functions the sheets call, looked up the first time a sheet is drawn.
// Linked at start-up, cairo brings a score of libraries (X among them) whose loading cost every
// command over a millisecond; only print and show --svg need them.
#pragma once

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <string>

namespace ineq::print {

#define INEQ_CAIRO_CALLS(X)                                                                                     \
    X(cairo_create) X(cairo_destroy) X(cairo_status) X(cairo_status_to_string) X(cairo_show_page)               \
    X(cairo_set_source_rgb) X(cairo_set_line_cap) X(cairo_set_line_join) X(cairo_set_line_width)                \
    X(cairo_rectangle) X(cairo_move_to) X(cairo_line_to) X(cairo_stroke) X(cairo_select_font_face)              \
    X(cairo_set_font_size) X(cairo_text_extents) X(cairo_show_text) X(cairo_image_surface_create)               \
    X(cairo_pdf_surface_create_for_stream) X(cairo_pdf_surface_set_metadata) X(cairo_surface_finish)            \
    X(cairo_surface_status) X(cairo_surface_destroy) X(cairo_debug_reset_static_data)

struct CairoLibrary {
#define INEQ_CAIRO_MEMBER(name) decltype(&::name) name = nullptr;
    INEQ_CAIRO_CALLS(INEQ_CAIRO_MEMBER)
#undef INEQ_CAIRO_MEMBER
    decltype(&::FcFini) FcFini = nullptr;
};

// The sonames looked for, which the package depends on.
inline constexpr const char* kCairoSoname = "libcairo.so.2";
inline constexpr const char* kFontconfigSoname = "libfontconfig.so.1";

// The functions, loaded on the first call and kept for the process; nullptr, with error saying which
// library or function is missing, when they cannot be loaded.
const CairoLibrary* cairoLibrary(std::string& error);

}  // namespace ineq::print
