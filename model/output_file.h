// Every file the suite writes (puzzle files, pictures, pages) is written by one rule, decided by what
// stands at the name, a symbolic link not followed:
// - nothing, a regular file or a symbolic link: the bytes go to a temporary file beside it, synced,
//   then renamed over it, so that a failure at any step leaves the old entry as it was. A regular
//   file (or the regular file a link names) that the user may not write is refused; for root, who
//   may write any file, that is one without a write bit. A file replaced keeps its mode and, where
//   the system allows, its owner.
// - a character device or a FIFO: written into, as a shell redirection would, never unlinked or
//   renamed over; a FIFO that no process reads is refused rather than waited for.
// - anything else (a directory, a block device, a socket): refused.
#pragma once

#include <string>
#include <string_view>

#include "model/file_errors.h"

namespace ineq {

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

// The bytes to path by the rule above. Throws SaveFailed, naming path and why.
void writeOutputFile(const std::string& path, std::string_view data, FileOps& ops);

// The rule in two halves, so that files can be written and synced at once and named in order:
// stageFile writes the bytes to a new temporary file beside path (or named by the mkstemp template
// pattern, beside path), syncs it and returns its name; on a failure it leaves nothing and throws
// SaveFailed for path. commitPuzzle then puts it at path by the rule, as decided when it is called
// (a device or FIFO gets its bytes and the temporary file goes); on a failure or a refusal it
// removes the temporary file and throws SaveFailed.
std::string stageFile(const std::string& path, std::string_view data, FileOps& ops, const std::string& pattern = "");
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
