// check, rate and verify over many files at once: the listing, the errors and the status are the
// same whatever the number of jobs, and the errors come in the order of the files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/cli_run.h"
#include "tests/support/fixture_lines.h"
#include "tests/support/session.h"

namespace ineq::test {
namespace {

namespace fs = std::filesystem;

// The peer's puzzles of every level as files, the sample puzzles, and among them, again and again,
// files that cannot be read: a missing one, a folder, a short one, one with a letter. Returns the
// arguments in order; bad gets the names of the unreadable ones in the same order.
std::vector<std::string> makeFiles(const ScratchDir& dir, std::vector<std::string>& bad) {
    std::string ids;
    for (const std::string& id : fixtureLines("peer_ids.txt")) ids += " '" + id + "'";
    const CliResult imported = runIneq("import --out peers/" + ids);
    EXPECT_EQ(imported.status, 0) << imported.err;
    std::vector<fs::path> good;
    for (const auto& entry : fs::directory_iterator(dir.path() / "peers")) good.push_back(entry.path());
    for (const auto& entry : fs::directory_iterator(INEQ_SOURCE_DIR "/puzzles"))
        if (entry.path().extension() == ".txt") good.push_back(entry.path());
    std::sort(good.begin(), good.end());
    EXPECT_GE(good.size(), 40u);

    fs::create_directory(dir.path() / "folder.txt");
    dir.write("short.txt", "12345\r\n");
    dir.write("letter.txt", puzzle("12345\r\n0000x\r\n00000\r\n00000\r\n00000\r\n"));
    const std::vector<std::string> unreadable = {"missing.txt", "folder.txt", "short.txt", "letter.txt"};
    std::vector<std::string> args;
    for (int round = 0; round < 6; ++round)
        for (std::size_t i = 0; i < good.size(); ++i) {
            args.push_back(good[i].string());
            // A bad file at a different place in each round.
            if (i % 13 == std::size_t(round) % 13) {
                args.push_back(unreadable[std::size_t(round) % unreadable.size()]);
                bad.push_back(args.back());
            }
        }
    return args;
}

TEST(BulkCommands, TheSameListingAndErrorsInFileOrderAtEveryNumberOfJobs) {
    ScratchDir dir;
    std::vector<std::string> bad;
    const std::vector<std::string> files = makeFiles(dir, bad);
    ASSERT_GE(files.size(), 250u);
    std::string list;
    for (const std::string& f : files) list += " '" + f + "'";

    for (const char* command : {"check", "check --json", "check --techniques solver", "rate", "rate --json",
                                "verify"}) {
        SCOPED_TRACE(command);
        const CliResult one = runIneq(std::string(command) + " -j 1" + list);
        EXPECT_EQ(one.status, 1) << one.err;
        EXPECT_EQ(lines(one.out).size() + (std::string(command).find("--json") == std::string::npos ? bad.size() : 0),
                  files.size());
        // Outside JSON each unreadable file is one line on standard error, in the order of the files.
        if (std::string(command).find("--json") == std::string::npos) {
            const std::vector<std::string> errors = lines(one.err);
            ASSERT_EQ(errors.size(), bad.size()) << one.err;
            for (std::size_t i = 0; i < bad.size(); ++i)
                EXPECT_EQ(errors[i].rfind("ineq: " + bad[i] + ": ", 0), 0u) << errors[i];
        }
        for (int jobs : {2, 4, 7}) {
            const CliResult many = runIneq(std::string(command) + " -j " + std::to_string(jobs) + list);
            EXPECT_EQ(many.status, one.status) << jobs;
            EXPECT_EQ(many.out, one.out) << jobs;
            EXPECT_EQ(many.err, one.err) << jobs;
        }
    }
}

}  // namespace
}  // namespace ineq::test
