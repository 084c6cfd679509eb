/*
 * Checks the PNG signature and header in the bytes already read, then has libpng decode the file
 * at the path into packed RGB. Both arguments must therefore describe the same file.
 */
#include "tests/support/png_read.h"

#include <gtest/gtest.h>

namespace ineq::test {

Png readPng(const std::string& bytes, const std::string& path) {
    Png p;
    auto be32 = [&](std::size_t at) {
        // Going through unsigned char keeps bytes from 0x80 up from being sign-extended and
        // spoiling the higher bits.
        return unsigned(static_cast<unsigned char>(bytes[at])) << 24 |
               unsigned(static_cast<unsigned char>(bytes[at + 1])) << 16 |
               unsigned(static_cast<unsigned char>(bytes[at + 2])) << 8 | unsigned(static_cast<unsigned char>(bytes[at + 3]));
    };
    // 33 bytes hold the 8-byte signature and the whole IHDR chunk, so the reads at 16 and 20 stay
    // in range.
    if (bytes.size() < 33 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0) {
        ADD_FAILURE() << path << " is not a PNG file";
        return p;
    }
    p.ihdrWidth = be32(16);
    p.ihdrHeight = be32(20);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << path << ": " << image.message;
        return p;
    }
    image.format = PNG_FORMAT_RGB;
    p.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr)) {
        ADD_FAILURE() << path << ": " << image.message;
        p.rgb.clear();
        return p;
    }
    p.width = image.width;
    p.height = image.height;
    return p;
}

}  // namespace ineq::test
