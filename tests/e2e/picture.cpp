/*
 * Computes the window picture a frame should produce, compares it with a captured one, and
 * recovers the frame from a capture. One placement calculation serves drawing, comparing and
 * sampling, so all three agree on where each frame pixel lies. Recovery works by sampling,
 * redrawing the sampled frame and comparing the two pictures in full. Pictures can also be written
 * out as PNG through libpng.
 */
#include "tests/e2e/picture.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "screen/palette.h"

namespace ineq::e2e {

Placement placementIn(int width, int height) {
    Placement p;
    // The tighter direction decides: a window three screen widths by two screen heights gets
    // factor 2, with half a screen width of border on each side. A window smaller than the frame
    // keeps factor 1, and left or top can then be negative, which crops the frame evenly.
    p.factor = std::max(1, std::min(width / kScreenWidth, height / kScreenHeight));
    p.left = (width - kScreenWidth * p.factor) / 2;
    p.top = (height - kScreenHeight * p.factor) / 2;
    return p;
}

Image windowPicture(const Framebuffer& frame, int width, int height) {
    Image out{width, height, std::vector<std::uint32_t>(std::size_t(width) * std::size_t(height), 0)};
    const Placement p = placementIn(width, height);
    for (int y = 0; y < height; ++y) {
        const int fy = (y - p.top) / p.factor;
        // Division truncates towards zero, so with factor 2 and top 10, row 9 gives -1 / 2 = 0 and
        // would pass for frame row 0; hence the separate test against top.
        if (y < p.top || fy >= kScreenHeight) continue;
        for (int x = 0; x < width; ++x) {
            const int fx = (x - p.left) / p.factor;
            if (x < p.left || fx >= kScreenWidth) continue;
            // The mask keeps the index within the 16 palette entries.
            out.rgb[std::size_t(y) * std::size_t(width) + std::size_t(x)] = kPalette[frame.at(fx, fy) & 15];
        }
    }
    return out;
}

std::string pictureDifference(const Image& actual, const Image& expected) {
    std::ostringstream out;
    // Sizes are settled first because at() does no range check, and the loops below index both
    // pictures with the same coordinates.
    if (actual.width != expected.width || actual.height != expected.height) {
        out << "the window is " << actual.width << "x" << actual.height << ", expected " << expected.width << "x"
            << expected.height;
        return out.str();
    }
    const Placement p = placementIn(actual.width, actual.height);
    int count = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < actual.height; ++y)
        for (int x = 0; x < actual.width; ++x)
            if (actual.at(x, y) != expected.at(x, y)) {
                // The scan goes row by row, so the first difference is the topmost one, and the
                // leftmost within that row.
                if (count++ == 0) {
                    firstX = x;
                    firstY = y;
                }
            }
    if (count == 0) return "";
    char colours[64];
    std::snprintf(colours, sizeof colours, "#%06X, expected #%06X", unsigned(actual.at(firstX, firstY)),
                  unsigned(expected.at(firstX, firstY)));
    out << count << " pixels differ; the first, window pixel (" << firstX << ", " << firstY << ")";
    const int fx = firstX - p.left, fy = firstY - p.top;
    // These offsets are still in window pixels, so they are compared with the scaled frame size
    // and divided by the factor only for printing.
    if (fx >= 0 && fy >= 0 && fx < kScreenWidth * p.factor && fy < kScreenHeight * p.factor) {
        out << " = screen pixel (" << fx / p.factor << ", " << fy / p.factor << ")";
    } else {
        out << " (in the border)";
    }
    out << ", is " << colours << " (scale " << p.factor << ", picture at " << p.left << ", " << p.top << ")";
    return out.str();
}

std::optional<Framebuffer> frameShownIn(const Image& picture) {
    const Placement p = placementIn(picture.width, picture.height);
    if (p.left < 0 || p.top < 0) return std::nullopt;
    Framebuffer frame;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            // Takes the top left pixel of each block: with factor 3 and left 20, frame column 2 is
            // read at window column 26.
            const std::uint32_t colour = picture.at(p.left + x * p.factor, p.top + y * p.factor);
            const auto* found = std::find(std::begin(kPalette), std::end(kPalette), colour);
            if (found == std::end(kPalette)) return std::nullopt;
            // The position in the palette is the colour index; a colour that is not in it has
            // already ended the search with nullopt.
            frame.pset(x, y, int(found - std::begin(kPalette)));
        }
    // Sampling one pixel of each block proves nothing about the rest: the whole window must match.
    if (!pictureDifference(picture, windowPicture(frame, picture.width, picture.height)).empty()) return std::nullopt;
    return frame;
}

bool writePicturePng(const Image& picture, const std::filesystem::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info;
    // Allocated before setjmp, so that a libpng error jumping back there does not bypass the
    // vector's construction or destruction.
    std::vector<png_byte> row(std::size_t(picture.width) * 3);
    // libpng reports errors by longjmp to this point, where setjmp then returns nonzero and the
    // else branch marks the write as failed. The cleanup below runs on both paths.
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const std::uint32_t c = picture.at(x, y);
                // The casts keep the low eight bits, so 0x112233 becomes the bytes 0x11, 0x22,
                // 0x33.
                row[std::size_t(x) * 3 + 0] = png_byte(c >> 16);
                row[std::size_t(x) * 3 + 1] = png_byte(c >> 8);
                row[std::size_t(x) * 3 + 2] = png_byte(c);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    } else {
        ok = false;
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // fclose stands first so that the file is closed even after a failure; it also flushes
    // buffered data, so a late write error, such as a full disk, makes the result false.
    return std::fclose(file) == 0 && ok;
}

}  // namespace ineq::e2e
