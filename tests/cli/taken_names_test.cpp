// `ineq generate` and `ineq import` never replace an existing name without --force, whatever it is:
// a file, a directory, or a symbolic link, dangling or not; the message says which.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "model/puzzle_file.h"
#include "tests/support/cli_run.h"
#include "tests/support/session.h"

namespace ineq::test {
namespace {

namespace fs = std::filesystem;

const std::string kId = "5:3,0,0,0,0,0,0,0D,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";

// One way a name can already be taken. The make and intact functions of a row belong together:
// intact looks for exactly what make put there, so a change to the text or link target in one must
// be made in the other.
struct Kind {
    const char* words;                              // how the message names it
    std::function<void(const fs::path&)> make;      // puts one at the path
    std::function<bool(const fs::path&)> intact;    // it is still there as made
    bool forceReplaces;                             // --force puts a puzzle file in its place
};

// The table both tests loop over, built on the first call. Each row gives its values in the order
// of Kind's fields.
const std::vector<Kind>& kinds() {
    static const std::vector<Kind> all = {
        {"a file", [](const fs::path& p) { std::ofstream(p) << "keep me"; },
         [](const fs::path& p) {
             std::ifstream in(p);
             std::string s;
             std::getline(in, s);
             // symlink_status looks at the name itself, where status would follow a link and take
             // one that leads to a regular file for the file.
             return fs::is_regular_file(fs::symlink_status(p)) && s == "keep me";
         },
         true},
        {"a directory", [](const fs::path& p) { fs::create_directory(p); },
         [](const fs::path& p) { return fs::is_directory(fs::symlink_status(p)); }, false},
        {"a symbolic link",
         [](const fs::path& p) {
             // The link's text is relative, so it resolves in the link's own directory; the target
             // has to be written beside the link, wherever the test puts it.
             std::ofstream(p.parent_path() / "target.txt") << "target";
             fs::create_symlink("target.txt", p);
         },
         [](const fs::path& p) { return fs::is_symlink(p) && fs::read_symlink(p) == "target.txt"; }, true},
        {"a dangling symbolic link", [](const fs::path& p) { fs::create_symlink("nowhere.txt", p); },
         [](const fs::path& p) { return fs::is_symlink(p) && fs::read_symlink(p) == "nowhere.txt"; }, true},
    };
    return all;
}

std::vector<std::string> hiddenIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string()[0] == '.') names.push_back(entry.path().filename().string());
    return names;
}

// True when the path parses as a puzzle and is itself a regular file. A link leading to a readable
// puzzle does not count, so true after --force shows that the link was replaced. An exception
// other than PuzzleFileError escapes and fails the test.
bool holdsPuzzle(const fs::path& p) {
    Board b;
    try {
        readPuzzle(p.string(), b);
    } catch (const PuzzleFileError&) {
        return false;
    }
    return fs::is_regular_file(fs::symlink_status(p));
}

TEST(TakenNames, GenerateStopsAtATakenNameAndForceReplacesIt) {
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.words);
        ScratchDir dir;
        const fs::path taken = dir.path() / "0002.txt";
        k.make(taken);
        CliResult r = runIneq("generate -n 3 --seed 5");
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("0002.txt exists as " + std::string(k.words)), std::string::npos) << r.err;
        EXPECT_TRUE(k.intact(taken));
        // Generate gives up at the taken name instead of going on to the third puzzle; import,
        // tested below, goes on.
        EXPECT_FALSE(fs::exists(dir.path() / "0003.txt"));
        EXPECT_EQ(hiddenIn(dir.path()), std::vector<std::string>{});

        CliResult forced = runIneq("generate -n 3 --seed 5 --force");
        EXPECT_EQ(forced.status, k.forceReplaces ? 0 : 1) << forced.err;
        // The directory row expects false here and status 1 above: --force does not replace a
        // directory.
        EXPECT_EQ(holdsPuzzle(taken), k.forceReplaces);
        if (!k.forceReplaces) {
            EXPECT_TRUE(k.intact(taken));
        }
        if (fs::exists(dir.path() / "target.txt")) {
            EXPECT_EQ(dir.read("target.txt"), "target");  // a link is replaced, never its target
        }
        EXPECT_EQ(hiddenIn(dir.path()), std::vector<std::string>{});
    }
}

TEST(TakenNames, ImportSkipsATakenNameAndWritesTheRest) {
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.words);
        ScratchDir dir;
        // The relative "d" and dir.path() / "d" must be the same place, so this test relies on
        // ScratchDir being the current directory.
        fs::create_directory("d");
        const fs::path taken = dir.path() / "d" / "0002.txt";
        k.make(taken);
        // Numbering starts at 1, so of the three equal IDs the second falls on the taken 0002.txt.
        // The others are still written, yet the status is 1.
        CliResult r = runIneq("import --out d --first 1 " + kId + " " + kId + " " + kId);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "d/0001.txt\nd/0003.txt\n");
        EXPECT_NE(r.err.find("0002.txt exists as " + std::string(k.words)), std::string::npos) << r.err;
        EXPECT_TRUE(k.intact(taken));
        EXPECT_TRUE(holdsPuzzle(dir.path() / "d" / "0003.txt"));
        EXPECT_EQ(hiddenIn(dir.path() / "d"), std::vector<std::string>{});

        // A single ID to a named file that is taken (a directory of that name takes numbered files).
        if (k.forceReplaces) {
            k.make(dir.path() / "one.txt");
            CliResult one = runIneq("import --out one.txt " + kId);
            EXPECT_EQ(one.status, 1);
            EXPECT_EQ(one.out, "");
            EXPECT_TRUE(k.intact(dir.path() / "one.txt"));
        }

        // 0001.txt and 0003.txt are now there from the first import, so status 0 means that
        // --force replaced those two as well as the taken name.
        CliResult forced = runIneq("import --force --out d --first 1 " + kId + " " + kId + " " + kId);
        EXPECT_EQ(forced.status, k.forceReplaces ? 0 : 1) << forced.err;
        EXPECT_EQ(holdsPuzzle(taken), k.forceReplaces);
        EXPECT_EQ(hiddenIn(dir.path() / "d"), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace ineq::test
