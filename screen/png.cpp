/*
 * Turns a palette frame into the bytes of an RGB PNG in memory and, on request, puts them in a
 * file. writePng calls encodePng, which checks the scale and hands over to encode; there libpng
 * passes its output to appendBytes, which grows the caller's string. The disk is not touched until
 * the whole image is encoded, so an encoding failure leaves an existing file alone.
 */
#include "screen/png.h"

#include <png.h>

#include <string>
#include <vector>

#include "model/puzzle_file.h"
#include "screen/palette.h"

namespace ineq {

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t size) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

void noFlush(png_structp) {}

bool encode(std::string& bytes, const Framebuffer& frame, int scale) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    const int width = kScreenWidth * scale, height = kScreenHeight * scale;
    // Built before setjmp, so a jump back from libpng skips no destructor and the early return
    // still frees it.
    std::vector<png_byte> row(std::size_t(width) * 3);
    // libpng reports an error in the calls below by jumping back here with a nonzero result; bytes
    // may then hold part of an image.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &bytes, appendBytes, noFlush);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Whole-number division repeats each pixel: at scale 3, x 0 to 2 read column 0 and x 3
            // reads column 1.
            std::uint32_t rgb = kPalette[frame.at(x / scale, y / scale)];
            row[std::size_t(x) * 3] = png_byte(rgb >> 16);
            row[std::size_t(x) * 3 + 1] = png_byte(rgb >> 8);
            row[std::size_t(x) * 3 + 2] = png_byte(rgb);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool encodePng(const Framebuffer& frame, int scale, std::string& png, std::string& error) {
    // The upper limit keeps the image within 5120 x 3200 pixels.
    if (scale < 1 || scale > 16) {
        error = "scale must be 1 to 16";
        return false;
    }
    png.clear();
    if (!encode(png, frame, scale)) {
        error = "cannot encode the image";
        return false;
    }
    return true;
}

bool writePng(const Framebuffer& frame, const std::string& path, int scale, std::string& error) {
    std::string png;
    if (!encodePng(frame, scale, png, error)) return false;
    try {
        FileOps ops;
        writeOutputFile(path, png, ops);
    } catch (const SaveFailed& e) {
        error = e.reason;
        return false;
    }
    return true;
}

}  // namespace ineq
