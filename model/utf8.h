// Reading UTF-8 one sequence at a time, for the writers that must not pass on what is not text.
#pragma once

#include <cstddef>
#include <string_view>

namespace ineq {

// The length of the well-formed UTF-8 sequence that starts at bytes[at], with its code point in cp;
// 0 when none does (a stray or cut-short byte, an overlong form, a surrogate, a code point above
// U+10FFFF), where the next byte may begin one.
inline std::size_t utf8Sequence(std::string_view bytes, std::size_t at, unsigned& cp) {
    const unsigned char lead = static_cast<unsigned char>(bytes[at]);
    // The sequence's length, and the least code point of that length, which refuses overlong forms.
    std::size_t length = 0;
    unsigned least = 0;
    if (lead < 0x80) length = 1, cp = lead;
    else if ((lead & 0xE0) == 0xC0) length = 2, cp = lead & 0x1F, least = 0x80;
    else if ((lead & 0xF0) == 0xE0) length = 3, cp = lead & 0x0F, least = 0x800;
    else if ((lead & 0xF8) == 0xF0) length = 4, cp = lead & 0x07, least = 0x10000;
    if (length == 0 || bytes.size() - at < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(bytes[at + k]);
        if ((next & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (next & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

}  // namespace ineq
