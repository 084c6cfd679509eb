// Window pictures as the X server holds them, and the picture a frame should make in a window.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "screen/framebuffer.h"

namespace ineq::e2e {

// RGB pixels as 0xRRGGBB, row by row.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;

    std::uint32_t at(int x, int y) const { return rgb[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// Where a window of this size shows the frame: the largest whole factor that fits, centred.
struct Placement {
    int factor = 1;
    int left = 0;
    int top = 0;
};
Placement placementIn(int width, int height);

// The frame in the 16 colours, scaled by the placement's factor at its place, black around it.
Image windowPicture(const Framebuffer& frame, int width, int height);

// The first pixel where actual differs from expected, in window and in frame coordinates; "" when
// they agree.
std::string pictureDifference(const Image& actual, const Image& expected);

// The frame a window picture shows, when it is exactly such a picture (whole blocks of palette
// colours where the placement puts them, black elsewhere); nullopt otherwise.
std::optional<Framebuffer> frameShownIn(const Image& picture);

// Writes an RGB PNG; returns false when the file cannot be written.
bool writePicturePng(const Image& picture, const std::filesystem::path& path);

}  // namespace ineq::e2e
