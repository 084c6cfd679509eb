// The start of a window program on the desktop: its command line (--help, an optional puzzle file
// or game ID), then its SDL window. The web pages start the same programs through web_backend.h.
#pragma once

#include <functional>
#include <string>

#include "model/board.h"
#include "screen/screen.h"

namespace ineq::desktop {

struct Program {
    const char* title;   // the window's title
    std::string about;   // what --help prints under the usage line: what it does, the argument, the keys
    bool takesPuzzle;    // whether a puzzle file or a game ID may be given
};

// Reads the command line of main, then runs program in a window, handing it the puzzle given (or
// null) and returning its status. The command line is -h or --help, or at most one puzzle ("--" ends
// the options): an argument that names nothing on disk and holds a ':' is a game ID, read with the
// blanks around it dropped; any other is a puzzle file, read as the programs read one. --help prints
// the usage on stdout (0); a usage error prints it on stderr (2); a puzzle that cannot be read, or
// no display to open the window on, one line on stderr (1). Messages name the program as called.
int runInWindow(const Program& p, int argc, char** argv, const std::function<int(Screen&, const Board*)>& program);

}  // namespace ineq::desktop
