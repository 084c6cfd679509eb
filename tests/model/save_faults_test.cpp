// Saving with a failure injected at every step of the writer: the old file stays byte for byte, no
// temporary file is left, and the failure is reported. A save to a new name never replaces anything.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <filesystem>
#include <string>

#include "model/puzzle_file.h"
#include "tests/support/board_builder.h"
#include "tests/support/session.h"

namespace ineq {
namespace {

// Each value picks the operation of FailingOps that is to fail. Claim stands for renameNoReplace,
// and Link for the hard link used when that rename is unsupported.
enum class Step { Inspect, Create, SetOwner, SetMode, Write, Sync, Close, Rename, Claim, Link };

// The real operations, but the chosen step fails with errno on its n-th call; writes may also be
// cut short to show that a short write is carried on.
struct FailingOps final : FileOps {
    // Neither failing nor onCall has a default, so a test must set both before handing the object
    // to the writer.
    Step failing;
    int onCall;
    // Counts calls of the chosen step only, so a test can tell whether its failure was reached.
    int calls = 0;
    bool shortWrites = false;
    bool noReplaceUnsupported = false;  // renames without replacing fail as on a file system without them

    // The count goes up before it is compared, so calls are numbered from 1 and onCall 0 never
    // matches. With onCall 3 the third call fails, while the first two and the fourth go through.
    // Other steps stop at the first operand and are not counted.
    bool failsNow(Step s) { return s == failing && ++calls == onCall; }
    int inspect(const char* p, FileFacts& f) override {
        // The comma expression sets errno first and then returns -1, as a failing system call
        // would.
        if (failsNow(Step::Inspect)) return errno = EIO, -1;
        return FileOps::inspect(p, f);
    }
    int setOwner(int fd, unsigned owner, unsigned group) override {
        if (failsNow(Step::SetOwner)) return errno = EPERM, -1;
        return FileOps::setOwner(fd, owner, group);
    }
    int create(char* p) override {
        if (failsNow(Step::Create)) return errno = EACCES, -1;
        return FileOps::create(p);
    }
    int setMode(int fd, unsigned m) override {
        if (failsNow(Step::SetMode)) return errno = EPERM, -1;
        return FileOps::setMode(fd, m);
    }
    long write(int fd, const char* d, unsigned long n) override {
        if (failsNow(Step::Write)) return errno = ENOSPC, -1;
        // At most 7 bytes go out per call, the length of one puzzle line with its CR LF. The 105
        // bytes of a puzzle therefore need at least 15 calls, which is what makes a failure on the
        // third write reachable.
        return FileOps::write(fd, d, shortWrites && n > 7 ? 7 : n);
    }
    int sync(int fd) override {
        if (failsNow(Step::Sync)) return errno = EIO, -1;
        return FileOps::sync(fd);
    }
    int close(int fd) override {
        int r = FileOps::close(fd);  // the descriptor is gone either way
        if (failsNow(Step::Close)) return errno = EIO, -1;
        return r;
    }
    int rename(const char* a, const char* b) override {
        if (failsNow(Step::Rename)) return errno = EXDEV, -1;
        return FileOps::rename(a, b);
    }
    int renameNoReplace(const char* a, const char* b) override {
        // Tested before failsNow, so an unsupported rename never counts as a call of Claim.
        if (noReplaceUnsupported) return errno = EINVAL, -1;
        if (failsNow(Step::Claim)) return errno = EACCES, -1;
        return FileOps::renameNoReplace(a, b);
    }
    int link(const char* a, const char* b) override {
        if (failsNow(Step::Link)) return errno = EMLINK, -1;
        return FileOps::link(a, b);
    }
};

// Counts entries of any type directly inside dir, so a leftover temporary shows up whatever its
// name is.
std::size_t filesIn(const std::filesystem::path& dir) {
    return std::size_t(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()));
}

const char* kOld =
    "10000\r\n02000\r\n00300\r\n00040\r\n00005\r\n10000\r\n00000\r\n00000\r\n00200\r\n00000\r\n"
    "01000\r\n00020\r\n00000\r\n10000\r\n00000\r\n";

TEST(SaveFaults, EveryStepFailingKeepsTheOldFile) {
    struct Case {
        const char* name;
        Step step;
        int onCall;
    };
    // SetOwner is absent because a failure there does not stop a save; the next test covers it.
    const Case cases[] = {
        {"looking at the old file", Step::Inspect, 1},
        {"create", Step::Create, 1}, {"mode", Step::SetMode, 1},   {"first write", Step::Write, 1},
        {"third write", Step::Write, 3}, {"sync", Step::Sync, 1}, {"close", Step::Close, 1},
        {"rename", Step::Rename, 1},
    };
    Board next;
    // kOld has a 5 in this cell, so the old and the new text differ and a replaced file would be
    // noticed.
    next.givens[4][4] = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchDir dir;
        dir.write("keep.txt", kOld);
        FailingOps ops;
        ops.failing = c.step;
        ops.onCall = c.onCall;
        ops.shortWrites = true;
        EXPECT_THROW(writePuzzle("keep.txt", next, ops), SaveFailed);
        // Without this check a SaveFailed from some other cause would pass for the injected one.
        // More calls than onCall are allowed, since the step may run again after failing.
        EXPECT_GE(ops.calls, c.onCall) << "the failure was not reached";
        EXPECT_EQ(dir.read("keep.txt"), kOld);
        EXPECT_EQ(filesIn(dir.path()), 1u) << "a temporary file was left";
    }
}

// The owner is kept where the system allows it; a user who may not give the file away still saves,
// and the file keeps its mode.
TEST(SaveFaults, AnOwnerThatCannotBeKeptDoesNotStopTheSave) {
    test::ScratchDir dir;
    dir.write("keep.txt", kOld);
    // chmod ignores the umask, so the old file has exactly this mode before the save.
    ASSERT_EQ(chmod("keep.txt", 0640), 0);
    Board next;
    next.givens[4][4] = 3;
    FailingOps ops;
    ops.failing = Step::SetOwner;
    ops.onCall = 1;
    // Called without an expectation around it: an exception here would fail the test.
    writePuzzle("keep.txt", next, ops);
    EXPECT_EQ(ops.calls, 1) << "the owner was not set";
    EXPECT_EQ(dir.read("keep.txt"), puzzleText(next));
    struct stat st {};
    ASSERT_EQ(stat("keep.txt", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(filesIn(dir.path()), 1u);
}

TEST(SaveFaults, ShortWritesAreCarriedOn) {
    test::ScratchDir dir;
    dir.write("keep.txt", kOld);
    Board next;
    next.givens[4][4] = 3;
    FailingOps ops;
    ops.failing = Step::Create;
    ops.onCall = 0;  // never fails
    ops.shortWrites = true;
    writePuzzle("keep.txt", next, ops);
    EXPECT_EQ(dir.read("keep.txt"), puzzleText(next));
    EXPECT_EQ(filesIn(dir.path()), 1u);
}

void saveNew(const std::string& path, const Board& board, FileOps& ops) {
    // The staging runs first, as the argument of the claim, so a failure in it throws before
    // anything is put at path.
    claimPuzzle(stagePuzzle(path, board, ops), path, ops);
}

TEST(SaveFaults, EveryStepOfASaveToANewNameFailingLeavesNothing) {
    struct Case {
        const char* name;
        Step step;
        bool fallback;  // the file system cannot rename without replacing
    };
    // Link is paired with the fallback because it is reached only once renameNoReplace has
    // reported that it is unsupported.
    const Case cases[] = {
        {"create", Step::Create, false}, {"mode", Step::SetMode, false}, {"write", Step::Write, false},
        {"sync", Step::Sync, false},     {"close", Step::Close, false},  {"claim", Step::Claim, false},
        {"link", Step::Link, true},
    };
    Board next;
    next.givens[4][4] = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchDir dir;
        FailingOps ops;
        ops.failing = c.step;
        ops.onCall = 1;
        ops.noReplaceUnsupported = c.fallback;
        EXPECT_THROW(saveNew("new.txt", next, ops), SaveFailed);
        // Exactly one call also means that the failed step is not repeated during cleanup. This
        // matters for close, where a second call could hit a descriptor number that is already in
        // use again.
        EXPECT_EQ(ops.calls, 1) << "the failure was not reached";
        EXPECT_EQ(filesIn(dir.path()), 0u) << "a file was left";
    }
}

TEST(SaveFaults, ASaveToANewNameKeepsWhateverHasTheName) {
    struct Kind {
        // Serves as the trace label, as the expected kind of the exception and as the end of its
        // message.
        const char* words;
        // Creates taken.txt by a relative name, so it must run after the ScratchDir of the same
        // round exists.
        void (*make)();
    };
    const Kind kinds[] = {
        {"a file", [] { std::ofstream("taken.txt") << kOld; }},
        {"a directory", [] { std::filesystem::create_directory("taken.txt"); }},
        {"a symbolic link",
         [] {
             std::ofstream("target.txt") << kOld;
             std::filesystem::create_symlink("target.txt", "taken.txt");
         }},
        {"a dangling symbolic link", [] { std::filesystem::create_symlink("nowhere.txt", "taken.txt"); }},
    };
    Board next;
    next.givens[4][4] = 3;
    for (const Kind& k : kinds)
        for (const bool fallback : {false, true}) {
            SCOPED_TRACE(std::string(k.words) + (fallback ? ", linked" : ", renamed"));
            test::ScratchDir dir;
            k.make();
            // symlink_status looks at the link itself. Following it would report a regular file
            // for the first link and nothing at all for the dangling one.
            const auto before = std::filesystem::symlink_status("taken.txt").type();
            // Taken after make, because the link with a target starts with two entries and the
            // other kinds with one.
            const std::size_t entries = filesIn(dir.path());
            FailingOps ops;
            ops.failing = Step::Create;
            ops.onCall = 0;
            // Both routes must refuse a taken name: link fails when the new name exists, even as a
            // dangling symbolic link.
            ops.noReplaceUnsupported = fallback;
            try {
                saveNew("taken.txt", next, ops);
                ADD_FAILURE() << "saved over " << k.words;
            } catch (const NameTaken& e) {
                EXPECT_EQ(e.kind, k.words);
                EXPECT_EQ(std::string(e.what()), std::string("taken.txt exists as ") + k.words);
            }
            EXPECT_EQ(std::filesystem::symlink_status("taken.txt").type(), before);
            EXPECT_EQ(filesIn(dir.path()), entries) << "a temporary file was left";
            // True for the plain file only, as both links have the type symlink here.
            if (before == std::filesystem::file_type::regular) {
                EXPECT_EQ(dir.read("taken.txt"), kOld);
            }
        }
}

TEST(SaveFaults, WithoutTheNoReplaceRenameTheFileIsLinkedToItsName) {
    test::ScratchDir dir;
    Board next;
    next.givens[4][4] = 3;
    FailingOps ops;
    ops.failing = Step::Create;
    ops.onCall = 0;
    ops.noReplaceUnsupported = true;
    saveNew("new.txt", next, ops);
    EXPECT_EQ(dir.read("new.txt"), puzzleText(next));
    // A hard link gives the file a second name, so the temporary one has to be removed afterwards;
    // if it stayed, the count would be 2.
    EXPECT_EQ(filesIn(dir.path()), 1u) << "the temporary name was left";
}

}  // namespace
}  // namespace ineq
