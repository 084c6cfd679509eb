// The start of a window program on the desktop: its command line (--help, an optional puzzle file
// or game ID), then its SDL window. The web pages start the same programs through web_backend.h.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/board.h"
#include "screen/screen.h"

namespace ineq::desktop {

struct Program {
    const char* title;   // the window's title
    std::string about;   // what --help prints under the usage line: what it does, the argument, the keys
    bool takesPuzzle;    // whether a puzzle file or a game ID may be given
};

// What a command line asks for.
struct CommandLine {
    enum class Action { Run, Help, Usage, Unreadable };
    Action action = Action::Run;
    std::optional<Board> puzzle;  // the puzzle given, for Run
    std::string error;            // what is wrong, for Usage and Unreadable
};

// Reads the arguments after the program's name: -h or --help, then at most one puzzle ("--" ends the
// options). An argument that names nothing on disk and holds a ':' is a game ID, read with the blanks
// around it dropped; any other is a puzzle file, read as the programs read one.
CommandLine readCommandLine(const Program& p, const std::vector<std::string>& args);

// "usage: NAME [FILE | GAME-ID]", or without the argument for a program that takes none.
std::string usageLine(const Program& p, const std::string& name);

// Reads the command line of main, then runs program in a window, handing it the puzzle given (or
// null) and returning its status. --help prints the usage on stdout (0); a usage error prints it on
// stderr (2); a puzzle that cannot be read, or no display to open the window on, one line on stderr
// (1). Messages name the program as it was called.
int runInWindow(const Program& p, int argc, char** argv, const std::function<int(Screen&, const Board*)>& program);

}  // namespace ineq::desktop
