// Writes a frame as an RGB PNG, each pixel scaled to a square of scale x scale.
#pragma once

#include <string>

#include "screen/framebuffer.h"

namespace ineq {

// The PNG file's bytes in png; returns false and sets error on failure.
bool encodePng(const Framebuffer& frame, int scale, std::string& png, std::string& error);
// Returns false and sets error on failure. The file is written as the puzzle files are: a new
// temporary file beside it, synced, renamed over it, so an existing file is replaced only when the
// write succeeds.
bool writePng(const Framebuffer& frame, const std::string& path, int scale, std::string& error);

}  // namespace ineq
