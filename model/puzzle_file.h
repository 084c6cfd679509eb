// The puzzle file: the name dialogue, the reader, the writer, and the failures the programs trap.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "model/board.h"

namespace ineq {

// A failure that a program's failure trap reports with a message.
struct PuzzleFileError : std::runtime_error {
    PuzzleFileError(std::string fileName, const std::string& what)
        : std::runtime_error(what), name(std::move(fileName)) {}
    std::string name;
};
struct FileNotFound : PuzzleFileError {
    FileNotFound(std::string n, const std::string& why) : PuzzleFileError(n, n + ": " + why) {}
};
struct BadFileName : PuzzleFileError {
    explicit BadFileName(std::string n) : PuzzleFileError(n, n + ": bad file name") {}
};
struct NotPuzzleFile : PuzzleFileError {
    NotPuzzleFile(std::string n, const std::string& why) : PuzzleFileError(n, n + ": " + why) {}
};
struct SaveFailed : PuzzleFileError {
    SaveFailed(std::string n, const std::string& why) : PuzzleFileError(n, n + ": " + why), reason(why) {}
    std::string reason;  // what went wrong, without the name

protected:
    SaveFailed(std::string n, const std::string& why, const std::string& what) : PuzzleFileError(n, what), reason(why) {}
};
// A save that would replace something already at the name; kind says what is there.
struct NameTaken : SaveFailed {
    NameTaken(std::string n, const std::string& what)
        : SaveFailed(n, "exists as " + what, n + " exists as " + what), kind(what) {}
    std::string kind;
};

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

// Told the path of every puzzle file read or written in full, where set: a web page offers that file.
inline void (*puzzleFileUsed)(const std::string& path) = nullptr;

// Fills the givens and both relation layers from the file at path; the board is unchanged on failure.
// Lines end with CR (LF dropped), or with LF in a file that holds no CR. Throws FileNotFound when the
// file cannot be opened, NotPuzzleFile when it is a directory or cannot be read, has fewer than 15
// items, an item with anything but digits (naming its line), a given above 5, or its 15 items (or,
// without a CR, the whole file) do not end within kMaxPuzzleFileBytes.
void readPuzzle(const std::string& path, Board& board);
// Fills the givens and relations from the text of a puzzle file, by the same rules; name labels failures.
void parsePuzzle(std::string_view text, const std::string& name, Board& board);
// The 15 lines of the file for the board, CR LF after each.
std::string puzzleText(const Board& board);
// What the writer keeps of a file it replaces.
struct FileFacts {
    bool regular = false;
    unsigned mode = 0;  // the permission bits
    unsigned owner = 0, group = 0;
};
// The file operations of the writer, each as its POSIX call; tests replace them to inject failures.
struct FileOps {
    virtual int inspect(const char* path, FileFacts& facts);  // stat
    virtual int setOwner(int fd, unsigned owner, unsigned group);  // fchown
    virtual int create(char* pattern);  // mkstemp
    virtual int setMode(int fd, unsigned mode);
    virtual long write(int fd, const char* data, unsigned long size);
    virtual int sync(int fd);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);
    virtual int renameNoReplace(const char* from, const char* to);  // renameat2 with RENAME_NOREPLACE
    virtual int link(const char* from, const char* to);             // where the file system lacks that
    virtual int remove(const char* path);
    virtual ~FileOps() = default;
};

// Writes the board to path through a temporary file renamed over it; the old file survives a failure
// and no temporary file is left. A file replaced keeps its mode and, where the system allows, its
// owner; one the user may not write (any user, root included, a file without a write bit) is not
// replaced. Throws SaveFailed.
void writePuzzle(const std::string& path, const Board& board);
void writePuzzle(const std::string& path, const Board& board, FileOps& ops);
// The writer in two halves, so that files can be written and synced at once and named in order:
// stagePuzzle writes the board to a new temporary file beside path, syncs it and returns its name
// (on a failure it leaves nothing and throws SaveFailed for path); commitPuzzle renames it to path,
// over an old file (on a failure it removes the temporary file and throws SaveFailed).
// pattern, when given, is the mkstemp template of the temporary file instead (beside path).
std::string stagePuzzle(const std::string& path, const Board& board, FileOps& ops, const std::string& pattern = "");
// stagePuzzle for any bytes, for the other files the programs write (a PNG).
std::string stageFile(const std::string& path, std::string_view data, FileOps& ops);
void commitPuzzle(const std::string& temp, const std::string& path, FileOps& ops);
// What is at path, not following a symbolic link: "a file", "a directory", "a symbolic link",
// "a dangling symbolic link" or "a special file"; "" when nothing is.
std::string entryKind(const std::string& path);
// Like commitPuzzle, but only where nothing of that name exists, checked and named in one step:
// an entry of any kind there (a dangling symbolic link too) stays, the temporary file is removed
// and NameTaken is thrown. Where the file system cannot rename so, the file is linked to path and
// its temporary name removed.
void claimPuzzle(const std::string& temp, const std::string& path, FileOps& ops);

}  // namespace ineq
