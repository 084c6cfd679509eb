// Writes a frame as an RGB PNG, each pixel scaled to a square of scale x scale.
#pragma once

#include <string>

#include "screen/framebuffer.h"

namespace ineq {

// Returns false and sets error on failure; an existing file is replaced only when the write succeeds.
bool writePng(const Framebuffer& frame, const std::string& path, int scale, std::string& error);

}  // namespace ineq
