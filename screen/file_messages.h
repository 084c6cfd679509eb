// The messages a program shows when a puzzle file cannot be opened, read or written; each waits
// for the key e. Whether a beep sounds is the program's choice.
#pragma once

#include <string>

#include "screen/screen.h"

namespace ineq {

// On the next lines: the text, then "press e to finish".
void showFileMessage(Screen& s, const std::string& text, bool beep);
// "bad filename. press e to finish" at the top left.
void showBadFileName(Screen& s, bool beep);

}  // namespace ineq
