// The 8x8 character font, one bitmap per Latin-1 code point (bit 7 is the leftmost pixel).
// The table is generated at build time from the console font.
#pragma once

#include <cstdint>

namespace ineq {

extern const std::uint8_t kFont8x8[256][8];

}  // namespace ineq
