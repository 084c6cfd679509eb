// Reads a PNG file the tools wrote, for pixel checks.
#pragma once

#include <png.h>

#include <string>
#include <vector>

namespace ineq::test {

struct Png {
    unsigned ihdrWidth = 0, ihdrHeight = 0;  // from the IHDR bytes
    unsigned width = 0, height = 0;
    std::vector<png_byte> rgb;  // decoded, 3 bytes a pixel

    // The pixel at (x, y) as 0xRRGGBB.
    unsigned at(unsigned x, unsigned y) const {
        const png_byte* px = &rgb[(std::size_t(y) * width + x) * 3];
        return unsigned(px[0]) << 16 | unsigned(px[1]) << 8 | px[2];
    }
};

// The file's bytes and its path; a failure is reported to the running test, and leaves the image empty.
Png readPng(const std::string& bytes, const std::string& path);

}  // namespace ineq::test
