#include "model/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ineq {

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

// How the bytes reach path, by what stands there.
struct Plan {
    enum Kind { Stage, WriteInto } kind = Stage;
    bool keep = false;  // Stage over a regular file: its facts are kept
    FileFacts facts;
};

// The rule of the header, decided now; throws SaveFailed for what it refuses.
Plan planFor(const std::string& path, FileOps& ops) {
    Plan plan;
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0) {
        if (errno == ENOENT) return plan;
        throw SaveFailed(path, std::strerror(errno));
    }
    if (S_ISCHR(entry.st_mode) || S_ISFIFO(entry.st_mode)) {
        plan.kind = Plan::WriteInto;
        return plan;
    }
    if (S_ISDIR(entry.st_mode)) throw SaveFailed(path, std::strerror(EISDIR));
    if (!S_ISREG(entry.st_mode) && !S_ISLNK(entry.st_mode))
        throw SaveFailed(path, "a special file that is neither a character device nor a FIFO");
    // A link is replaced itself, never written through; the file it names decides read-only as
    // the file itself would.
    FileFacts old;
    if (ops.inspect(path.c_str(), old) != 0) {
        if (errno != ENOENT || !S_ISLNK(entry.st_mode)) throw SaveFailed(path, std::strerror(errno));
        return plan;  // a dangling link
    }
    if (!old.regular) return plan;
    // Root may write any file, so a file without a write bit is what read-only means for root; for
    // any other user the file's permissions decide.
    if ((old.mode & 0222) == 0) throw SaveFailed(path, std::strerror(EACCES));
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) throw SaveFailed(path, std::strerror(errno));
    plan.keep = true;
    plan.facts = old;
    return plan;
}

// Writes the whole of data to fd, carrying on after short writes; errno of the failure, or 0.
int writeAll(int fd, std::string_view data, FileOps& ops) {
    std::size_t done = 0;
    while (done < data.size()) {
        long n = ops.write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += std::size_t(n);
    }
    return 0;
}

// Into a character device or FIFO, as a shell redirection writes: opened without creating or
// truncating. Opened without blocking first, so that a FIFO nobody reads is refused at once; a
// name that is no longer a device or FIFO by the time it is opened is refused too.
void writeInto(const std::string& path, std::string_view data, FileOps& ops) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw SaveFailed(path, errno == ENXIO ? "a FIFO that nothing reads" : std::strerror(errno));
    struct stat st {};
    int err = 0;
    if (::fstat(fd, &st) != 0) {
        err = errno;
    } else if (!S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode)) {
        ::close(fd);
        throw SaveFailed(path, "changed while it was being written");
    } else {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) err = errno;
    }
    if (err == 0) err = writeAll(fd, data, ops);
    // A device or FIFO has nothing to sync; its close still reports a write that failed late.
    if (ops.close(fd) != 0 && err == 0) err = errno;
    if (err != 0) throw SaveFailed(path, std::strerror(err));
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
    if (int err = writeAll(fd, text, ops); err != 0) fail(err);
    if (ops.sync(fd) != 0) fail(errno);
    int closed = ops.close(fd);
    fd = -1;
    if (closed != 0) fail(errno);
    return temp;
}

void renameInto(const std::string& temp, const std::string& path, FileOps& ops) {
    if (ops.rename(temp.c_str(), path.c_str()) == 0) return;
    const int err = errno;
    ops.remove(temp.c_str());
    throw SaveFailed(path, std::strerror(err));
}

// The bytes of a staged file, for a device or FIFO that is to get them.
bool readStaged(const std::string& temp, std::string& bytes) {
    std::FILE* f = std::fopen(temp.c_str(), "rb");
    if (!f) return false;
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.append(chunk, n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

}  // namespace

void writeOutputFile(const std::string& path, std::string_view data, FileOps& ops) {
    const Plan plan = planFor(path, ops);
    if (plan.kind == Plan::WriteInto) return writeInto(path, data, ops);
    renameInto(stageText(path, data, ops, plan.keep ? &plan.facts : nullptr, ""), path, ops);
}

std::string stageFile(const std::string& path, std::string_view data, FileOps& ops, const std::string& pattern) {
    return stageText(path, data, ops, nullptr, pattern);
}

void commitPuzzle(const std::string& temp, const std::string& path, FileOps& ops) {
    Plan plan;
    try {
        plan = planFor(path, ops);
    } catch (const SaveFailed&) {
        ops.remove(temp.c_str());
        throw;
    }
    if (plan.kind == Plan::WriteInto) {
        std::string bytes;
        const bool read = readStaged(temp, bytes);
        const int err = errno;
        ops.remove(temp.c_str());
        if (!read) throw SaveFailed(path, std::strerror(err));
        return writeInto(path, bytes, ops);
    }
    // The staged file was made before the old one was looked at: it takes the old one's mode and
    // owner now, as a file staged knowing them would have.
    if (plan.keep) {
        // Only root, or a user keeping a group it belongs to, may set the owner: otherwise the file
        // is the saver's, as any new one.
        const int owned = ::chown(temp.c_str(), uid_t(plan.facts.owner), gid_t(plan.facts.group));
        (void)owned;
        if (::chmod(temp.c_str(), mode_t(plan.facts.mode)) != 0) {
            const int err = errno;
            ops.remove(temp.c_str());
            throw SaveFailed(path, std::strerror(err));
        }
    }
    renameInto(temp, path, ops);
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
