/*
 * Checks writePng by writing frames to disk and decoding them with libpng directly, so the
 * expected values do not rest on the code under test. The first two tests draw a few pixels into a
 * Framebuffer, write it at a given scale, and pass the same relative name to readPng, which opens
 * the file and hands it to decode. Size and format are asserted before any pixel is looked up,
 * because Image::at has no bounds check. The last two tests cover failed writes, which must leave
 * the directory as it was.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "screen/framebuffer.h"
#include "screen/png.h"
#include "tests/support/session.h"

namespace ineq {
namespace {

namespace fs = std::filesystem;

struct Image {
    // colourType starts at -1 because 0 is a real PNG colour type (greyscale).
    int width = 0, height = 0, bitDepth = 0, colourType = -1;
    std::vector<std::uint32_t> rgb;  // 0xRRGGBB, row by row
    // The caller must keep x and y inside the image and rgb must be filled. In a 640-pixel-wide
    // image, (1, 2) is entry 2 * 640 + 1 = 1281.
    std::uint32_t at(int x, int y) const { return rgb[std::size_t(y) * width + x]; }
};

// Decodes an 8-bit RGB PNG into image; false when libpng reports an error.
bool decode(std::FILE* f, Image& image) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With null handlers, libpng reports an error by jumping back here with a non-zero value, so
    // this must come before the first read.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    image.width = int(png_get_image_width(png, info));
    image.height = int(png_get_image_height(png, info));
    image.bitDepth = png_get_bit_depth(png, info);
    image.colourType = png_get_color_type(png, info);
    // Any other format still returns true but leaves rgb empty, so callers check the format or the
    // size of rgb before using at().
    if (image.bitDepth == 8 && image.colourType == PNG_COLOR_TYPE_RGB) {
        std::vector<png_byte> row(std::size_t(image.width) * 3);
        for (int y = 0; y < image.height; ++y) {
            png_read_row(png, row.data(), nullptr);
            for (int x = 0; x < image.width; ++x)
                image.rgb.push_back(std::uint32_t(row[3 * x]) << 16 | std::uint32_t(row[3 * x + 1]) << 8 |
                                    row[3 * x + 2]);
        }
        // Reads on to the closing chunk, so a file cut off after its last pixel row fails too.
        png_read_end(png, nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Reads a PNG file back with libpng; fails the test when it is not a readable PNG.
Image readPng(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        ADD_FAILURE() << "cannot open " << path;
        // The empty image has width 0, so the callers' size checks fail as well.
        return {};
    }
    Image image;
    const bool ok = decode(f, image);
    std::fclose(f);
    if (!ok) {
        ADD_FAILURE() << path << " is not a readable PNG";
        return {};
    }
    return image;
}

TEST(Png, ScaledFrameReadsBackPixelForPixel) {
    test::ScratchDir dir;
    Framebuffer frame;
    frame.pset(0, 0, 15);
    frame.pset(1, 0, 1);
    frame.pset(5, 7, 4);
    frame.pset(6, 7, 2);
    frame.pset(319, 199, 7);

    std::string error;
    ASSERT_TRUE(writePng(frame, "shot.png", 2, error)) << error;
    const Image image = readPng("shot.png");
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 400);
    ASSERT_EQ(image.bitDepth, 8);
    ASSERT_EQ(image.colourType, PNG_COLOR_TYPE_RGB);

    struct Pixel {
        int x, y;
        std::uint32_t rgb;  // white, blue, red, green and grey of the 16-colour palette, black for 0
    };
    // The last three are unlit neighbours of lit pixels, which catch blocks that spill over. At
    // scale 2, frame pixel (5, 7) must fill image columns 10 to 11 and rows 14 to 15.
    const Pixel pixels[] = {{0, 0, 0xFFFFFF}, {1, 0, 0x0000AA}, {5, 7, 0xAA0000}, {6, 7, 0x00AA00},
                            {319, 199, 0xAAAAAA}, {2, 0, 0x000000}, {5, 6, 0x000000}, {318, 199, 0x000000}};
    for (const Pixel& p : pixels)
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                EXPECT_EQ(image.at(2 * p.x + dx, 2 * p.y + dy), p.rgb)
                    << "frame pixel " << p.x << "," << p.y << " corner " << dx << "," << dy;
}

TEST(Png, ScaleOneKeepsTheScreenSize) {
    test::ScratchDir dir;
    Framebuffer frame;
    frame.pset(10, 20, 14);
    std::string error;
    ASSERT_TRUE(writePng(frame, "small.png", 1, error)) << error;
    const Image image = readPng("small.png");
    ASSERT_EQ(image.width, 320);
    ASSERT_EQ(image.height, 200);
    // Also proves that decode took its 8-bit RGB branch, since rgb would otherwise be empty.
    ASSERT_EQ(image.rgb.size(), 320u * 200u);
    EXPECT_EQ(image.at(10, 20), 0xFFFF55u);  // yellow
    EXPECT_EQ(image.at(11, 20), 0x000000u);
}

TEST(Png, FailuresReportAnErrorAndLeaveNoFile) {
    struct Case {
        const char* name;
        const char* path;
        int scale;
    };
    const Case cases[] = {
        {"scale 0", "shot.png", 0},
        {"negative scale", "shot.png", -2},
        {"missing directory", "no_such_dir/shot.png", 2},
        {"path is a directory", "adir", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so a file left by one failure cannot show up in the next.
        test::ScratchDir dir;
        fs::create_directory("adir");
        std::string error;
        EXPECT_FALSE(writePng(Framebuffer{}, c.path, c.scale, error));
        EXPECT_FALSE(error.empty());
        // Only the directory made above is left.
        std::vector<std::string> left;
        // Recursive, so a stray file inside adir would be found as well.
        for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
            left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"adir"});
        EXPECT_TRUE(fs::is_directory("adir"));
    }
}

TEST(Png, ExistingFileIsReplacedOnlyOnSuccess) {
    test::ScratchDir dir;
    dir.write("shot.png", "old");
    std::string error;
    // Scale 0 fails, and the old bytes must survive it.
    EXPECT_FALSE(writePng(Framebuffer{}, "shot.png", 0, error));
    EXPECT_EQ(dir.read("shot.png"), "old");

    ASSERT_TRUE(writePng(Framebuffer{}, "shot.png", 1, error)) << error;
    // The old text is not a PNG, so reading back a width of 320 shows it was replaced.
    EXPECT_EQ(readPng("shot.png").width, 320);
}

}  // namespace
}  // namespace ineq
