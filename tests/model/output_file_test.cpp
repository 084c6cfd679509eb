// The one rule for every output, by what stands at the name: nothing, a file or a link is replaced
// through a temporary file; a character device or a FIFO is written into and stays what it was; a
// read-only file, a directory and a FIFO that nothing reads are refused and left as they were.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "model/output_file.h"
#include "tests/support/session.h"

namespace ineq {
namespace {

namespace fs = std::filesystem;

std::size_t entriesIn(const fs::path& dir) {
    return std::size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// The two ways an output is written: at once, or staged first and committed later (the way a run
// of the tool names its files in order).
const std::pair<const char*, std::function<void(const std::string&, const std::string&)>> kWays[] = {
    {"written at once",
     [](const std::string& path, const std::string& data) {
         FileOps ops;
         writeOutputFile(path, data, ops);
     }},
    {"staged, then committed",
     [](const std::string& path, const std::string& data) {
         FileOps ops;
         commitPuzzle(stageFile(path, data, ops), path, ops);
     }},
};

TEST(OutputFile, WhatStandsAtTheNameDecides) {
    struct Case {
        const char* what;
        bool needsRoot;                 // mknod makes devices for root only
        std::function<void()> make;     // makes "out" (and what it needs) in the current folder
        bool written;                   // the bytes reach "out" (or what reads it)
        fs::file_type after;            // what "out" is afterwards
        std::size_t entries;            // entries in the folder afterwards: no temporary file left
    };
    const Case cases[] = {
        {"nothing", false, [] {}, true, fs::file_type::regular, 1},
        {"a file", false, [] { std::ofstream("out") << "old"; }, true, fs::file_type::regular, 1},
        {"a link to a file", false,
         [] {
             std::ofstream("target") << "old";
             fs::create_symlink("target", "out");
         },
         true, fs::file_type::regular, 2},
        {"a dangling link", false, [] { fs::create_symlink("nowhere", "out"); }, true, fs::file_type::regular, 1},
        {"a read-only file", false,
         [] {
             std::ofstream("out") << "old";
             fs::permissions("out", fs::perms::owner_read | fs::perms::group_read);
         },
         false, fs::file_type::regular, 1},
        {"a directory", false, [] { fs::create_directory("out"); }, false, fs::file_type::directory, 1},
        {"a FIFO that nothing reads", false, [] { ASSERT_EQ(mkfifo("out", 0644), 0); }, false, fs::file_type::fifo, 1},
        {"a null device", true, [] { ASSERT_EQ(mknod("out", S_IFCHR | 0644, makedev(1, 3)), 0); }, true,
         fs::file_type::character, 1},
        {"a full device", true, [] { ASSERT_EQ(mknod("out", S_IFCHR | 0644, makedev(1, 7)), 0); }, false,
         fs::file_type::character, 1},
    };
    for (const auto& [way, write] : kWays)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", " + way);
            if (c.needsRoot && geteuid() != 0) continue;
            test::ScratchDir dir;
            c.make();
            bool written = true;
            try {
                write("out", "new bytes");
            } catch (const SaveFailed& e) {
                written = false;
                EXPECT_EQ(e.name, "out");
            }
            EXPECT_EQ(written, c.written);
            EXPECT_EQ(fs::symlink_status("out").type(), c.after);
            EXPECT_EQ(entriesIn(dir.path()), c.entries);
            if (c.after == fs::file_type::regular) {
                EXPECT_EQ(dir.read("out"), c.written ? "new bytes" : "old");
            }
            if (fs::exists("target")) {
                EXPECT_EQ(dir.read("target"), "old") << "written through the link";
            }
        }
}

TEST(OutputFile, AFifoWithAReaderGetsTheBytes) {
    for (const auto& [way, write] : kWays) {
        SCOPED_TRACE(way);
        test::ScratchDir dir;
        ASSERT_EQ(mkfifo("out", 0644), 0);
        const int reader = ::open("out", O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        write("out", "new bytes");
        char got[32]{};
        EXPECT_EQ(::read(reader, got, sizeof got), 9);
        EXPECT_EQ(std::string(got), "new bytes");
        ::close(reader);
        EXPECT_EQ(fs::symlink_status("out").type(), fs::file_type::fifo);
        EXPECT_EQ(entriesIn(dir.path()), 1u);
    }
}

// A file replaced by a staged one keeps its mode, as one written at once does.
TEST(OutputFile, AFileReplacedKeepsItsMode) {
    for (const auto& [way, write] : kWays) {
        SCOPED_TRACE(way);
        test::ScratchDir dir;
        std::ofstream("out") << "old";
        ASSERT_EQ(chmod("out", 0604), 0);
        write("out", "new bytes");
        struct stat st {};
        ASSERT_EQ(stat("out", &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0604u);
    }
}

}  // namespace
}  // namespace ineq
