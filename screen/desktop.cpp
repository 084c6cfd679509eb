/*
 * Runs a program in an SDL window after reading its command line, and turns each way it can end
 * into an exit status. readCommandLine sorts the arguments into a CommandLine, calling puzzleFrom
 * for an operand, and runInWindow acts on the result. The window is opened only for Run, so help
 * and argument errors need no display.
 */
#include "screen/desktop.h"

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <vector>

#include "model/game_id.h"
#include "model/puzzle_file.h"
#include "screen/sdl_backend.h"

namespace ineq::desktop {

namespace {

// What a command line asks for.
struct CommandLine {
    enum class Action { Run, Help, Usage, Unreadable };
    Action action = Action::Run;
    std::optional<Board> puzzle;  // the puzzle given, for Run
    std::string error;            // what is wrong, for Usage and Unreadable
};

CommandLine usageError(std::string why) {
    CommandLine c;
    c.action = CommandLine::Action::Usage;
    c.error = std::move(why);
    return c;
}

// The puzzle an argument names: a file, or a game ID where nothing on disk has that name.
CommandLine puzzleFrom(const std::string& arg) {
    CommandLine c;
    try {
        // The ID reader drops the blanks a pasted ID comes with.
        Board board;
        // Something on disk wins over a game ID, even if its name has a colon. An argument without
        // one goes to the file reader, whose error is then reported.
        if (entryKind(arg).empty() && arg.find(':') != std::string::npos)
            parseGameId(arg, board);
        else
            readPuzzle(arg, board);
        // Set only once a reader has returned, so an exception leaves it empty and the check below
        // reports the argument as unreadable.
        c.puzzle = board;
    } catch (const PuzzleFileError& e) {
        c.error = e.what();
    } catch (const GameIdError& e) {
        c.error = e.what();
    }
    if (!c.puzzle) c.action = CommandLine::Action::Unreadable;
    return c;
}

CommandLine readCommandLine(const Program& p, const std::vector<std::string>& args) {
    std::vector<std::string> operands;
    bool options = true;
    for (const std::string& arg : args) {
        // After "--" everything is an operand, so "-- -x" names a puzzle "-x". A lone "-" is an
        // operand as well.
        if (options && arg == "--") {
            options = false;
        } else if (options && (arg == "-h" || arg == "--help")) {
            // Help ends the reading at once, so later mistakes go unreported; an unknown option
            // before it still wins.
            CommandLine c;
            c.action = CommandLine::Action::Help;
            return c;
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            return usageError("unknown option '" + arg + "'");
        } else {
            operands.push_back(arg);
        }
    }
    if (!p.takesPuzzle && !operands.empty()) return usageError("takes no argument, but was given '" + operands[0] + "'");
    if (operands.size() > 1) return usageError("one puzzle at most, but was given " + std::to_string(operands.size()));
    // The default CommandLine is Run without a puzzle.
    if (operands.empty()) return {};
    return puzzleFrom(operands[0]);
}

std::string usageLine(const Program& p, const std::string& name) {
    return "usage: " + name + (p.takesPuzzle ? " [FILE | GAME-ID]" : "");
}

}  // namespace

// Returns 0 for help, 2 for wrong usage, 1 for an unreadable puzzle or an exception, and otherwise
// the status of the program or of SessionEnded.
int runInWindow(const Program& p, int argc, char** argv, const std::function<int(Screen&, const Board*)>& program) {
    std::string name = argc > 0 && argv[0] && *argv[0] ? argv[0] : p.title;
    // Messages show the bare name: "/usr/bin/x" becomes "x".
    if (const std::size_t slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
    // With argc 0 both ends are argv itself, which gives an empty list.
    const CommandLine c = readCommandLine(p, std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    switch (c.action) {
        case CommandLine::Action::Help:
            // The suite's version closes the help, as ineq --version gives it.
            std::printf("%s\n%s%sineq %s\n", usageLine(p, name).c_str(), p.about.c_str(),
                        p.about.empty() || p.about.back() == '\n' ? "" : "\n", INEQ_VERSION);
            // Flushing here lets a failed write of the help show in the status.
            return std::fflush(stdout) == 0 ? 0 : 1;
        case CommandLine::Action::Usage:
            std::fprintf(stderr, "%s: %s\n%s (%s --help tells more)\n", name.c_str(), c.error.c_str(),
                         usageLine(p, name).c_str(), name.c_str());
            return 2;
        case CommandLine::Action::Unreadable:
            std::fprintf(stderr, "%s: %s\n", name.c_str(), c.error.c_str());
            return 1;
        case CommandLine::Action::Run:
            break;
    }
    try {
        // Built inside the try, so that a std::exception from opening the window is reported
        // below.
        SdlBackend backend(p.title);
        Screen screen(backend);
        // The program gets null when no puzzle was named; otherwise the pointer is into c, which
        // outlives the call.
        return program(screen, c.puzzle ? &*c.puzzle : nullptr);
    } catch (const SessionEnded& end) {
        // SessionEnded is not a std::exception, so the handler below would miss it.
        return end.status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), e.what());
        return 1;
    }
}

}  // namespace ineq::desktop
