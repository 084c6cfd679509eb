// The position file, plain text that a person can read and write, and the folder where the player
// keeps one a puzzle:
//
//   ineq position 1            the format's version
//   puzzle 5:0,0L,...          the puzzle, as its game ID
//   entered a1=3 c4=5          the player's entries (the list may be empty)
//   marks b2=125 d5=34         the cells whose marks are shown, with their marks
//   time 754000                the time played, in milliseconds
//   hints 2                    the hints used
//
// The first line comes first and the puzzle line is required; the others may be left out (nothing
// entered, no marks, no time, no hints) and come in any order, each once. Blank lines are skipped, a
// line may end in CR LF. Cells are named as ineq names them: column a..e, row 1..5, a1 top left.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/file_errors.h"
#include "model/output_file.h"
#include "play/position.h"

namespace ineq {

constexpr int kPositionVersion = 1;
constexpr std::string_view kPositionExtension = ".position";
// A position file is far shorter; the reader gives up on anything longer.
constexpr std::size_t kMaxPositionFileBytes = 64 * 1024;

// A position file that cannot be read: "NAME line N: why", or "NAME: why" when no line is at fault.
struct PositionFileError : PuzzleFileError {
    PositionFileError(std::string name, int lineNumber, const std::string& why);
    int line;  // 0 when no line is at fault
};

// A position with the puzzle it is of.
struct SavedPosition {
    Board puzzle;  // givens and signs
    Position position;
};

// The file's text for a position of the puzzle, LF after each line.
std::string positionText(const Board& puzzle, const Position& p);
// Reads a position file's text; name labels the errors (PositionFileError).
SavedPosition parsePosition(std::string_view text, const std::string& name);
// Reads the file at path: FileNotFound when it cannot be opened, PositionFileError otherwise.
SavedPosition readPosition(const std::string& path);
// Writes the position by the one output rule (writeOutputFile). Refuses (SaveFailed) a name that does
// not end in ".position", and a regular file there that reads as a puzzle file, so that a position is
// never written over a puzzle.
void writePosition(const std::string& path, const Board& puzzle, const Position& p, FileOps& ops);
void writePosition(const std::string& path, const Board& puzzle, const Position& p);

// The cell a name such as "b3" names; false when it names none.
bool readCellName(std::string_view name, int& c, int& r);
// Reads entries "a1=3" from list into p.entered, the items parted by separator (a blank stands for
// any run of blanks and tabs). The first bad item as "ITEM: why" (no cell of that name, a digit
// outside 1..5, a given's cell, a cell twice); "" when every item is good.
std::string readEntryList(std::string_view list, char separator, const Board& puzzle, Position& p);

// The folder of the player's positions: $XDG_STATE_HOME/ineq/positions/ (an absolute
// XDG_STATE_HOME), else $HOME/.local/state/ineq/positions/; "" when neither is set.
std::string positionFolder();
// The file that keeps the position of a puzzle, named from its game ID, so that the same puzzle finds
// it however it was opened: 16 hex digits of a hash of the ID as gameIdOf writes it, then
// ".position". "" when positionFolder() is. Throws GameIdError for an ID that cannot be read.
std::string positionPath(std::string_view gameId);
// The position kept for the puzzle, if any: none when no file is there (or it is another puzzle's).
// Throws PuzzleFileError (PositionFileError, FileNotFound) for a file that cannot be read.
std::optional<Position> loadPosition(const Board& puzzle);
// Keeps the position of the puzzle, making the folder where missing. Throws SaveFailed.
void savePosition(const Board& puzzle, const Position& p);

}  // namespace ineq
