// The files of a generate run in its --out folder: the staged puzzles waiting for their numbered
// names, the names, and the folder made ready for the run.
#pragma once

#include <cstdint>
#include <string>

#include "cli/commands.h"
#include "cli/run_lock.h"
#include "model/board.h"

namespace ineq::cli {

// One kept puzzle written and synced under a temporary name while it waits for its numbered name.
// Dropped without a commit (after a stop or a failure), it removes its file again.
class StagedPuzzle {
public:
    StagedPuzzle() = default;
    StagedPuzzle(const StagedPuzzle&) = delete;
    StagedPuzzle& operator=(const StagedPuzzle&) = delete;
    ~StagedPuzzle() { discard(); }

    // Writes board to a new file from the mkstemp pattern. A failure is kept, to be told with the
    // name the puzzle would have had.
    void stage(const std::string& pattern, const Board& board);
    // Gives the file its name: over whatever is there with force, else only where nothing is. Throws
    // NameTaken or SaveFailed; either way the temporary file is gone afterwards.
    void commit(const std::string& name, bool force);
    // Removes the temporary file, if any, and forgets a failure.
    void discard();

private:
    std::string path_;     // the written temporary file, or ""
    std::string failure_;  // why it could not be written, or ""
};

// The names of a run's files inside its --out directory: numberedName of each index.
class RunNames {
public:
    explicit RunNames(const std::string& out) : out_(out) {}

    std::string numbered(std::uint64_t i) const;
    std::string inside(const std::string& name) const;
    // The mkstemp pattern of the temporary files of the run of this name (see run_lock.h).
    std::string tempPattern(const std::string& run) const;

private:
    std::string out_;
};

// True when the out directory is ready for the run: made, locked for the run, swept of killed runs'
// files, and, without force, none of the names the run may write taken (else the first taken one
// is told).
bool prepareDirectory(const GenerateOptions& o, const RunNames& names, RunLock& lock);

}  // namespace ineq::cli
