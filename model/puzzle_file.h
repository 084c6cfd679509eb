// The puzzle file: the name dialogue, the reader, the writer, and the failures the programs trap.
#pragma once

#include <string>
#include <string_view>

#include "model/board.h"
#include "model/output_file.h"

namespace ineq {

// What the name dialogue needs of the screen.
struct LineConsole {
    virtual void printText(std::string_view text) = 0;
    virtual void endLine() = 0;
    virtual std::string readLine() = 0;  // shows "? ", reads one line with echo
    virtual ~LineConsole() = default;
};

constexpr std::size_t kMaxNameLength = 8;
// The reader gives up on a source whose first 15 items are not within this many bytes.
constexpr std::size_t kMaxPuzzleFileBytes = 1024 * 1024;

// The input item of a typed line: leading blanks dropped, up to the first comma, or a quoted string.
std::string dialogueItem(std::string_view typed);
// The file name for an item of at most 8 characters: ".txt" appended unless it ends so.
// Throws BadFileName for a name that could leave the current directory, holds a control character or
// has nothing but blanks before ".txt".
std::string fileNameFor(std::string_view item);
// Asks until an item of at most 8 characters is typed and returns its file name.
std::string fileNameDialogue(LineConsole& console);

// Fills the givens and both relation layers from the file at path; the board is unchanged on failure.
// Lines end with CR (LF dropped), or with LF in a file that holds no CR. Throws FileNotFound when the
// file cannot be opened, NotPuzzleFile when it is a directory or cannot be read, has fewer than 15
// items, an item with anything but digits (naming its line), a given above 5, a sign digit above 2
// where a sign can stand (an entry without a neighbour is kept as read), or its 15 items (or,
// without a CR, the whole file) do not end within kMaxPuzzleFileBytes.
void readPuzzle(const std::string& path, Board& board);
// Fills the givens and relations from the text of a puzzle file, by the same rules; name labels failures.
void parsePuzzle(std::string_view text, const std::string& name, Board& board);
// The 15 lines of the file for the board, CR LF after each.
std::string puzzleText(const Board& board);
// Writes the board to path by the one rule for every output (writeOutputFile): through a temporary
// file renamed over it, so that the old file survives a failure and no temporary file is left; a
// file replaced keeps its mode and, where the system allows, its owner; a file the user may not
// write (for root, one without a write bit) is refused. Throws SaveFailed.
void writePuzzle(const std::string& path, const Board& board);
void writePuzzle(const std::string& path, const Board& board, FileOps& ops);
// The puzzle text in a new temporary file beside path, synced, for commitPuzzle or claimPuzzle;
// pattern, when given, is the mkstemp template of the temporary file instead (beside path).
std::string stagePuzzle(const std::string& path, const Board& board, FileOps& ops, const std::string& pattern = "");

}  // namespace ineq
