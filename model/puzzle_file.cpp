#include "model/puzzle_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace ineq {

std::string dialogueItem(std::string_view typed) {
    std::size_t i = 0;
    while (i < typed.size() && typed[i] == ' ') ++i;
    typed.remove_prefix(i);
    if (!typed.empty() && typed.front() == '"') {
        typed.remove_prefix(1);
        return std::string(typed.substr(0, typed.find('"')));
    }
    return std::string(typed.substr(0, typed.find(',')));
}

std::string fileNameFor(std::string_view item) {
    std::string name(item);
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".txt") != 0) name += ".txt";
    for (unsigned char ch : name)
        if (ch == '/' || ch == '\\' || ch < 0x20 || ch == 0x7F) throw BadFileName(name);
    // Nothing but blanks before ".txt" would name a hidden file that nobody meant.
    if (name.find_first_not_of(' ') == name.size() - 4) throw BadFileName(name);
    return name;
}

std::string fileNameDialogue(LineConsole& console) {
    for (;;) {
        console.printText("enter filename (max 8 characters):");
        console.endLine();
        std::string item = dialogueItem(console.readLine());
        if (item.size() <= kMaxNameLength) return fileNameFor(item);
    }
}

namespace {

// The last five characters of one item and its length: all the reader ever needs of it, with the
// first character that is not a digit and the line it stands on.
struct ItemTail {
    char last[5]{};
    std::size_t length = 0;
    int badLine = 0;  // 0 while every character is a digit
    unsigned char bad = 0;

    void push(char ch, int line) {
        if ((ch < '0' || ch > '9') && badLine == 0) {
            badLine = line;
            bad = static_cast<unsigned char>(ch);
        }
        if (length < 5) {
            last[length] = ch;
        } else {
            std::memmove(last, last + 1, 4);
            last[4] = ch;
        }
        ++length;
    }
    // Character n of the row (0..4): the first of the item's last 5 - n characters, or of the whole item.
    int value(int n) const {
        if (length == 0) return 0;
        std::size_t need = std::size_t(5 - n);
        std::size_t kept = length < 5 ? length : 5;
        return last[length >= need ? kept - need : 0] - '0';
    }
};

// How a refusal names a character that is not a digit.
std::string describe(unsigned char ch) {
    if (ch == ' ') return "a blank";
    if (ch > 0x20 && ch < 0x7F) return std::string("\"") + char(ch) + "\"";
    char hex[16];
    std::snprintf(hex, sizeof hex, "byte 0x%02x", ch);
    return hex;
}

// The characters of a source with the line each stands on. The line end is CR, and LF is dropped
// as TAB is, unless the source holds no CR at all: then LF is the line end.
template <typename Next>
struct Lines {
    Next& next;
    int lineEnd;
    int line = 1;

    int get() {
        int ch = next();
        if (ch == lineEnd) ++line;
        return ch;
    }
    bool dropped(int ch) const { return ch == '\t' || (ch == '\n' && lineEnd == '\r'); }
};

// Reads one item; false when the input ends before an item begins. Whatever follows a closing
// quote up to the delimiter belongs to no item and may only be blanks.
template <typename Source>
bool readItem(Source& in, ItemTail& item) {
    int ch;
    do ch = in.get();
    while (ch == ' ' || in.dropped(ch));
    if (ch == EOF) return false;
    if (ch == '"') {
        for (int at = in.line; (ch = in.get()) != EOF && ch != '"'; at = in.line)
            if (!in.dropped(ch)) item.push(char(ch), at);
        if (ch == '"')
            for (int at = in.line; (ch = in.get()) != EOF && ch != in.lineEnd && ch != ','; at = in.line)
                if (ch != ' ' && !in.dropped(ch)) item.push(char(ch), at);
        return true;
    }
    for (int at = in.line; ch != EOF && ch != in.lineEnd && ch != ','; at = in.line, ch = in.get())
        if (!in.dropped(ch)) item.push(char(ch), at);
    return true;
}

template <typename Next>
void readBoard(Next& source, const std::string& name, Board& board) {
    // A puzzle file is about a hundred bytes; a source that runs on (a device, a huge file without
    // delimiters) is refused once its first 15 items pass the bound, instead of being read forever.
    std::size_t taken = 0;
    bool tooLong = false;
    auto bounded = [&]() -> int {
        if (taken == kMaxPuzzleFileBytes) {
            tooLong = true;
            return EOF;
        }
        ++taken;
        return source();
    };
    auto longer = [&] { return NotPuzzleFile(name, "longer than " + std::to_string(kMaxPuzzleFileBytes) + " bytes"); };
    // Which character ends a line is known once a CR is seen or the source has ended without one;
    // what was read to find out is read again.
    std::string ahead;
    int ch;
    while ((ch = bounded()) != EOF && ch != '\r') ahead += char(ch);
    if (tooLong) throw longer();
    if (ch == '\r') ahead += '\r';
    std::size_t replayed = 0;
    auto next = [&]() -> int {
        if (replayed < ahead.size()) return static_cast<unsigned char>(ahead[replayed++]);
        return ch == EOF ? EOF : bounded();
    };
    Lines<decltype(next)> in{next, ch == '\r' ? '\r' : '\n'};

    Board loaded = board;
    for (int line = 0; line < 15; ++line) {
        ItemTail item;
        const int itemLine = in.line;
        bool found = readItem(in, item);
        if (tooLong) throw longer();
        if (!found) throw NotPuzzleFile(name, "fewer than 15 lines");
        // Only a quoted item can hold a line end.
        if (item.badLine != 0 && item.bad == in.lineEnd)
            throw NotPuzzleFile(name, "line " + std::to_string(item.badLine) + ": a quote runs past the line end");
        if (item.badLine != 0)
            throw NotPuzzleFile(name, "line " + std::to_string(item.badLine) + " holds " + describe(item.bad) +
                                          ", not a digit");
        int r = line % 5;
        for (int c = 0; c < kSize; ++c) {
            Int v = Int(item.value(c));
            if (line < 5) {
                if (v > 5) throw NotPuzzleFile(name, "line " + std::to_string(itemLine) + ": a given digit above 5");
                loaded.givens[c][r] = v;
            } else {
                loaded.relation[c][r][line < 10 ? kAcross : kDown] = v;
            }
        }
    }
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            board.givens[c][r] = loaded.givens[c][r];
            board.relation[c][r][0] = loaded.relation[c][r][0];
            board.relation[c][r][1] = loaded.relation[c][r][1];
        }
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

void readPuzzle(const std::string& path, Board& board) {
    // Opened without blocking, so that a FIFO with no writer cannot hang the program; reads block again.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw FileNotFound(path, std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        throw NotPuzzleFile(path, "is a directory");
    }
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::unique_ptr<std::FILE, FileCloser> file(::fdopen(fd, "rb"));
    if (!file) {
        int error = errno;
        ::close(fd);
        throw FileNotFound(path, std::strerror(error));
    }
    // A read that fails is told as such, not taken for the end of the file.
    auto next = [&path, f = file.get()] {
        int ch = std::getc(f);
        if (ch == EOF && std::ferror(f)) throw NotPuzzleFile(path, std::strerror(errno));
        return ch;
    };
    readBoard(next, path, board);
    if (puzzleFileUsed) puzzleFileUsed(path);
}

void parsePuzzle(std::string_view text, const std::string& name, Board& board) {
    std::size_t at = 0;
    auto next = [&] { return at < text.size() ? int(static_cast<unsigned char>(text[at++])) : EOF; };
    readBoard(next, name, board);
}

std::string puzzleText(const Board& board) {
    std::string text;
    auto lastDigit = [](Int v) { return std::to_string(v).back(); };
    for (int layer = 0; layer < 3; ++layer)
        for (int r = 0; r < kSize; ++r) {
            for (int c = 0; c < kSize; ++c)
                text += lastDigit(layer == 0 ? board.givens[c][r] : board.relation[c][r][layer - 1]);
            text += "\r\n";
        }
    return text;
}

int FileOps::inspect(const char* path, FileFacts& facts) {
    struct stat st {};
    if (::stat(path, &st) != 0) return -1;
    facts.regular = S_ISREG(st.st_mode);
    facts.mode = unsigned(st.st_mode & 07777);
    facts.owner = unsigned(st.st_uid);
    facts.group = unsigned(st.st_gid);
    return 0;
}
int FileOps::setOwner(int fd, unsigned owner, unsigned group) { return fchown(fd, uid_t(owner), gid_t(group)); }
int FileOps::create(char* pattern) { return mkstemp(pattern); }
int FileOps::setMode(int fd, unsigned mode) { return fchmod(fd, mode_t(mode)); }
long FileOps::write(int fd, const char* data, unsigned long size) { return long(::write(fd, data, size)); }
int FileOps::sync(int fd) { return fsync(fd); }
int FileOps::close(int fd) { return ::close(fd); }
int FileOps::rename(const char* from, const char* to) { return std::rename(from, to); }
int FileOps::remove(const char* path) { return unlink(path); }
int FileOps::renameNoReplace(const char* from, const char* to) {
#ifdef __EMSCRIPTEN__
    // The browser's file system has no renameat2; only the ineq tool claims names this way, and no
    // other process shares a page's files, so a look before the rename is enough there.
    struct stat st {};
    if (::lstat(to, &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return std::rename(from, to);
#else
    return renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#endif
}
int FileOps::link(const char* from, const char* to) { return ::link(from, to); }

void writePuzzle(const std::string& path, const Board& board) {
    FileOps ops;
    writePuzzle(path, board, ops);
}

namespace {

// The process's file creation mask, read once: reading it means setting it for a moment, which is
// not safe while other threads create files.
mode_t creationMask() {
    static const mode_t mask = [] {
        const mode_t m = umask(0);
        umask(m);
        return m;
    }();
    return mask;
}

// Writes and syncs the temporary file (named by the mkstemp template pattern when given, else beside
// path); it takes the mode and owner of keep when given, else the mode a plainly created file would have.
std::string stageText(const std::string& path, std::string_view text, FileOps& ops, const FileFacts* keep,
                      const std::string& pattern) {
    std::string dir = ".";
    std::string base = path;
    if (auto slash = path.rfind('/'); slash != std::string::npos) {
        dir = slash == 0 ? "/" : path.substr(0, slash);
        base = path.substr(slash + 1);
    }
    std::string temp = pattern.empty() ? dir + "/." + base + ".XXXXXX" : pattern;
    int fd = ops.create(temp.data());
    if (fd < 0) throw SaveFailed(path, std::strerror(errno));
    auto fail = [&](int err) {
        if (fd >= 0) ops.close(fd);
        ops.remove(temp.c_str());
        throw SaveFailed(path, std::strerror(err));
    };
    // The owner first, since a change of owner may clear bits of the mode. Only root, or a user
    // keeping a group it belongs to, may set it: otherwise the file is the saver's, as any new one.
    if (keep) ops.setOwner(fd, keep->owner, keep->group);
    // mkstemp makes the file private.
    if (ops.setMode(fd, keep ? keep->mode : 0666 & ~creationMask()) != 0) fail(errno);
    std::size_t done = 0;
    while (done < text.size()) {
        long n = ops.write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        done += std::size_t(n);
    }
    if (ops.sync(fd) != 0) fail(errno);
    int closed = ops.close(fd);
    fd = -1;
    if (closed != 0) fail(errno);
    return temp;
}

}  // namespace

void writePuzzle(const std::string& path, const Board& board, FileOps& ops) {
    FileFacts old;
    if (ops.inspect(path.c_str(), old) != 0 && errno != ENOENT) throw SaveFailed(path, std::strerror(errno));
    if (old.regular) {
        // Root may write any file, so a file without a write bit is what read-only means for root;
        // for any other user the file's permissions decide.
        if ((old.mode & 0222) == 0) throw SaveFailed(path, std::strerror(EACCES));
        if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) throw SaveFailed(path, std::strerror(errno));
    }
    commitPuzzle(stageText(path, puzzleText(board), ops, old.regular ? &old : nullptr, ""), path, ops);
    if (puzzleFileUsed) puzzleFileUsed(path);
}

std::string stagePuzzle(const std::string& path, const Board& board, FileOps& ops, const std::string& pattern) {
    return stageText(path, puzzleText(board), ops, nullptr, pattern);
}

std::string stageFile(const std::string& path, std::string_view data, FileOps& ops) {
    return stageText(path, data, ops, nullptr, "");
}

void commitPuzzle(const std::string& temp, const std::string& path, FileOps& ops) {
    if (ops.rename(temp.c_str(), path.c_str()) == 0) return;
    const int err = errno;
    ops.remove(temp.c_str());
    throw SaveFailed(path, std::strerror(err));
}

std::string entryKind(const std::string& path) {
    struct stat entry;
    if (lstat(path.c_str(), &entry) != 0) return "";
    if (S_ISREG(entry.st_mode)) return "a file";
    if (S_ISDIR(entry.st_mode)) return "a directory";
    if (S_ISLNK(entry.st_mode)) {
        struct stat target;
        return stat(path.c_str(), &target) == 0 ? "a symbolic link" : "a dangling symbolic link";
    }
    return "a special file";
}

void claimPuzzle(const std::string& temp, const std::string& path, FileOps& ops) {
    if (ops.renameNoReplace(temp.c_str(), path.c_str()) == 0) return;
    int err = errno;
    // EINVAL: the file system has no such rename; ENOSYS: the kernel has none. A hard link too is
    // made only where no entry of the name exists; the puzzle is named even if the temporary name
    // then cannot be removed.
    if (err == EINVAL || err == ENOSYS) {
        if (ops.link(temp.c_str(), path.c_str()) == 0) {
            ops.remove(temp.c_str());
            return;
        }
        err = errno;
    }
    ops.remove(temp.c_str());
    if (err == EEXIST) {
        const std::string kind = entryKind(path);
        throw NameTaken(path, kind.empty() ? "an entry" : kind);
    }
    throw SaveFailed(path, std::strerror(err));
}

}  // namespace ineq
