#include "cli/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

namespace ineq::cli {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kLockSuffix = ".lock";
constexpr std::size_t kRunNameLength = 6;

bool isAlnum(char ch) { return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

bool allAlnum(std::string_view text) {
    for (char ch : text)
        if (!isAlnum(ch)) return false;
    return true;
}

std::string inside(const std::string& dir, std::string_view name) { return (fs::path(dir) / name).string(); }

std::string lockPath(const std::string& dir, const std::string& run) {
    return inside(dir, std::string(kRunPrefix) + run + std::string(kLockSuffix));
}

// True when fd is the file that path names now: a lock taken on a file that was then removed, or
// put in another's place, locks nothing that anyone else looks at.
bool stillNamed(int fd, const std::string& path) {
    struct stat held, named;
    return fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

// Sweeps one run's files, the temporaries listed and its lock file, if the run holds no lock. The
// sweeper takes the run's lock itself, making the lock file where it is gone, so that while it
// removes them no run can be using that name: a live run holds its lock (the lock fails here), and
// a new run cannot take the name (mkstemps will not make a file that exists). A creator that made
// its lock file but was not yet holding the lock when the sweeper took it finds the name taken
// from it (its own lock then fails, or the file is no longer the one named) and draws another.
void sweepRun(const std::string& dir, const std::string& run, const std::vector<std::string>& temporaries) {
    const std::string lock = lockPath(dir, run);
    const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0 && stillNamed(fd, lock)) {
        for (const std::string& temp : temporaries) {
            struct stat entry;
            if (lstat(temp.c_str(), &entry) == 0 && S_ISREG(entry.st_mode)) unlink(temp.c_str());
        }
        unlink(lock.c_str());
    }
    close(fd);
}

}  // namespace

bool runFileOf(std::string_view entry, std::string& run, bool& lock) {
    if (entry.substr(0, kRunPrefix.size()) != kRunPrefix) return false;
    entry.remove_prefix(kRunPrefix.size());
    if (entry.size() < kRunNameLength || !allAlnum(entry.substr(0, kRunNameLength))) return false;
    const std::string_view rest = entry.substr(kRunNameLength);
    lock = rest == kLockSuffix;
    const bool temporary = rest.size() == 7 && rest[0] == '-' && allAlnum(rest.substr(1));
    if (!lock && !temporary) return false;
    run = std::string(entry.substr(0, kRunNameLength));
    return true;
}

bool RunLock::acquire(const std::string& dir) {
    // A name whose file a sweeper took before this run locked it is given up for another; a
    // sweeper holds one only for the moment it takes to remove a few files.
    for (int tries = 0; tries < 100; ++tries) {
        std::string pattern = inside(dir, std::string(kRunPrefix) + "XXXXXX" + std::string(kLockSuffix));
        const int fd = mkostemps(pattern.data(), int(kLockSuffix.size()), O_CLOEXEC);
        if (fd < 0) return false;
        // Where the file system takes no locks at all, the run goes on unlocked: no sweeper there
        // can lock its file either, so none removes what this run writes.
        const bool locked = flock(fd, LOCK_EX | LOCK_NB) == 0;
        if ((locked || (errno != EWOULDBLOCK && errno != EINTR)) && stillNamed(fd, pattern)) {
            fd_ = fd;
            path_ = pattern;
            name_ = path_.substr(path_.size() - kLockSuffix.size() - kRunNameLength, kRunNameLength);
            return true;
        }
        close(fd);
    }
    errno = EAGAIN;
    return false;
}

RunLock::~RunLock() {
    if (fd_ < 0) return;
    // Removed while still locked, so that no sweeper takes the file of a live run.
    unlink(path_.c_str());
    close(fd_);
}

void removeStaleRunFiles(const std::string& dir, const std::string& own) {
    std::map<std::string, std::vector<std::string>> runs;  // each run seen, with its temporaries
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string run;
        bool lock = false;
        if (!runFileOf(it->path().filename().string(), run, lock) || run == own) continue;
        std::vector<std::string>& temporaries = runs[run];
        if (!lock) temporaries.push_back(it->path().string());
    }
    for (const auto& [run, temporaries] : runs) sweepRun(dir, run, temporaries);
}

}  // namespace ineq::cli
