// Every command that writes to a name it is given writes by the one rule: a FIFO or a device there
// is written into and stays, a read-only file is refused and stays as it was.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/cli_run.h"
#include "tests/support/session.h"

namespace ineq::test {
namespace {

namespace fs = std::filesystem;

const std::string kPairs = std::string(INEQ_SOURCE_DIR) + "/puzzles/pairs.txt";
const char* kId = "5:0,0L,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,";

struct Command {
    const char* name;  // the output's name, in the current folder
    std::string args;  // the command, writing to that name
};

const Command kCommands[] = {
    {"out.png", "show --png out.png " + kPairs},
    {"out.svg", "show --svg out.svg " + kPairs},
    {"hint.png", "hint --png hint.png " + kPairs},
    {"sheet.pdf", "print -o sheet.pdf " + kPairs},
    {"one.svg", "print -o one.svg " + kPairs},
    {"id.txt", std::string("import --force --out id.txt ") + kId},
    {"0001.txt", "generate -n 1 --force"},
};

TEST(NamedOutputs, AReadOnlyFileIsRefusedAndKept) {
    for (const Command& c : kCommands) {
        SCOPED_TRACE(c.args);
        ScratchDir dir;
        dir.write(c.name, "old");
        ASSERT_EQ(chmod(c.name, 0444), 0);
        const CliResult r = runIneq(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(std::string(c.name) + ": Permission denied"), std::string::npos) << r.err;
        EXPECT_EQ(dir.read(c.name), "old");
    }
}

TEST(NamedOutputs, AFifoNobodyReadsIsRefusedAndKept) {
    for (const Command& c : kCommands) {
        SCOPED_TRACE(c.args);
        ScratchDir dir;
        ASSERT_EQ(mkfifo(c.name, 0644), 0);
        const CliResult r = runIneq(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(std::string(c.name) + ": a FIFO that nothing reads"), std::string::npos) << r.err;
        EXPECT_EQ(fs::symlink_status(c.name).type(), fs::file_type::fifo);
    }
}

// A device is written into as a shell redirection would: the null device swallows the bytes, the
// full one reports its error; both are still devices afterwards. mknod needs root.
TEST(NamedOutputs, ADeviceIsWrittenIntoAndStays) {
    if (geteuid() != 0) GTEST_SKIP() << "making a device needs root";
    for (const Command& c : kCommands)
        for (const unsigned minor : {3u, 7u}) {
            SCOPED_TRACE(c.args + (minor == 3 ? ", null" : ", full"));
            ScratchDir dir;
            ASSERT_EQ(mknod(c.name, S_IFCHR | 0666, makedev(1, minor)), 0);
            const CliResult r = runIneq(c.args);
            EXPECT_EQ(r.status, minor == 3 ? 0 : 1) << r.err;
            if (minor == 7) {
                EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
            }
            EXPECT_EQ(fs::symlink_status(c.name).type(), fs::file_type::character);
            EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
        }
}

}  // namespace
}  // namespace ineq
