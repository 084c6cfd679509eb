/*
 * Prepares a run's folder and writes its puzzles in two steps, first under a temporary name, then
 * under the numbered one. prepareDirectory makes the folder before it locks, since the lock file
 * lives in it, and sweeps only once the lock has a name, so that the run's own files are spared.
 * Each puzzle then goes through stage and later commit, or is discarded.
 */
#include "cli/run_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "cli/names.h"
#include "model/puzzle_file.h"

namespace ineq::cli {

namespace fs = std::filesystem;

void StagedPuzzle::stage(const std::string& pattern, const Board& board) {
    try {
        FileOps ops;
        path_ = stagePuzzle(pattern, board, ops, pattern);
    } catch (const SaveFailed& e) {
        failure_ = e.reason;
    }
}

void StagedPuzzle::commit(const std::string& name, bool force) {
    if (!failure_.empty()) throw SaveFailed(name, failure_);
    FileOps ops;
    // path_ is emptied before the file is handed on, so that a later discard does not touch it,
    // even when the call below throws.
    const std::string staged = std::exchange(path_, std::string());
    if (force)
        commitPuzzle(staged, name, ops);
    else
        claimPuzzle(staged, name, ops);
}

void StagedPuzzle::discard() {
    if (!path_.empty()) {
        FileOps ops;
        ops.remove(path_.c_str());
    }
    path_.clear();
    failure_.clear();
}

std::string RunNames::numbered(std::uint64_t i) const { return inside(numberedName(i)); }

std::string RunNames::inside(const std::string& name) const {
    // With "." the name stays bare, without a leading "./".
    return out_ == "." ? name : (fs::path(out_) / name).string();
}

std::string RunNames::tempPattern(const std::string& run) const {
    return inside(std::string(kRunPrefix) + run + "-XXXXXX");
}

namespace {

// Makes dir and its parents where missing; false, with the reason told, when it is no directory.
bool makeDirectory(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // A second code, so that the reason from create_directories is still in ec for the message.
    std::error_code unused;
    if (fs::is_directory(dir, unused)) return true;
    std::fprintf(stderr, "ineq: %s: %s\n", dir.c_str(), ec ? ec.message().c_str() : "not a directory");
    return false;
}

}  // namespace

bool prepareDirectory(const GenerateOptions& o, const RunNames& names, RunLock& lock) {
    if (!makeDirectory(o.out)) return false;
    if (!lock.acquire(o.out)) {
        std::fprintf(stderr, "ineq: %s: %s\n", o.out.c_str(), std::strerror(errno));
        return false;
    }
    removeStaleRunFiles(o.out, lock.name());
    // With first 5 and count 3, the names of 5, 6 and 7 are looked at.
    if (!o.force)
        for (std::uint64_t i = o.first; i < o.first + std::uint64_t(o.count); ++i)
            if (std::string kind = entryKind(names.numbered(i)); !kind.empty()) {
                reportTaken(NameTaken(names.numbered(i), kind));
                return false;
            }
    return true;
}

}  // namespace ineq::cli
