// Stroke-drawn digits and relation signs, each from the current point of the screen.
#pragma once

#include "screen/screen.h"

namespace ineq {

// Candidate digit 1..9 centred on the current point, in the given colour command ("c1").
void drawSmallDigit(Screen& s, int digit, const char* colour);
// Value digit 1..9 whose top right corner is the current point.
void drawBigDigit(Screen& s, int digit, const char* colour);
// Value digit 1..9 in colour 7 on its cleared box.
void drawBigDigitOnBlank(Screen& s, int digit);
// The strokes of value digit 1..9 that drawBigDigit renders, "" for any other.
const char* bigDigitStrokes(int digit);
// Relation code 1 ("<") or 2 (">") centred on the current point, after clearing its 5x5 square.
void drawAcrossSign(Screen& s, int code, const char* colour);
// Relation code 1 ("^") or 2 ("v"), the same way.
void drawDownSign(Screen& s, int code, const char* colour);

}  // namespace ineq
