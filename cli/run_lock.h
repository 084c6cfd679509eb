// What a generate run keeps in its folder besides the puzzles, and how a run tells a live run's
// files from those a killed run left: by an advisory lock, which holds across PID namespaces and,
// on a shared file system with locking, across hosts, where a process number does not.
//
// A run R holds an exclusive flock on its lock file DIR/.ineq-generate.R.lock for as long as it
// goes on, and names its temporary files DIR/.ineq-generate.R-XXXXXX; R is the six letters and
// digits that mkstemps drew for the lock file's name. A temporary file is made only while its run
// holds the lock, and the run removes its temporaries before it removes its lock file.
#pragma once

#include <string>
#include <string_view>

namespace ineq::cli {

inline constexpr std::string_view kRunPrefix = ".ineq-generate.";

// The lock of a run in a folder, held from acquire until the object goes (the file goes with it).
class RunLock {
public:
    RunLock() = default;
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;
    ~RunLock();

    // Makes and locks a lock file of a new name in dir; false, with errno set, when none can be made.
    bool acquire(const std::string& dir);
    // The run's name R, once acquired.
    const std::string& name() const { return name_; }

private:
    std::string path_, name_;
    int fd_ = -1;
};

// Removes from dir the temporary files and lock files of runs that hold no lock: runs that were
// killed outright. The files of the run named own, entries that are no plain files, and names of
// any other form stay.
void removeStaleRunFiles(const std::string& dir, const std::string& own);

// The run name of an entry of a folder and whether it is that run's lock file; false when the entry
// is neither a run's lock file nor its temporary file.
bool runFileOf(std::string_view entry, std::string& run, bool& lock);

}  // namespace ineq::cli
