// Strokes drawn larger than the text glyphs: every move of the stroke language stretched by a whole
// factor and drawn with a square pen, for the player's large digits. The glyphs are strokes.h's own.
#pragma once

#include <string_view>

#include "screen/screen.h"

namespace ineq {

// The moves (u d l r e f g h, with their counts) and b (the next move blind) of a stroke string,
// from the current point, each move scale times as long, each line drawn with a pen of pen x pen
// pixels whose top left corner follows the line; other commands are skipped. The current point
// ends where the last move ends.
void renderScaled(Screen& s, std::string_view strokes, int scale, int pen, int colour);

// The large value digit 1..9: the big digit's strokes three times as long, with a 2-pixel pen, from
// the current point at its top right: 14 pixels wide (the current point's column and the one after
// it the rightmost) and 17 high.
void drawLargeDigit(Screen& s, int digit, int colour);

}  // namespace ineq
