// The soak program itself: a clean run exits 0, a run whose boards lose a true candidate is reported
// with the puzzle text and a re-run line that finds the same fault alone, and bad bounds exit 2.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "model/puzzle_file.h"
#include "tests/support/soundness.h"

namespace ineq {
namespace {

struct SoakRun {
    int status = -1;
    std::string out;
};

// Runs a shell command line, keeping its standard output; stderr (the progress) is dropped.
SoakRun shell(const std::string& command) {
    // One file per process: ctest runs the cases of this file at the same time.
    const std::string outFile = testing::TempDir() + "oracle_soak_out." + std::to_string(getpid()) + ".txt";
    const int raw = std::system((command + " >'" + outFile + "' 2>/dev/null").c_str());
    SoakRun r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(outFile, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    r.out = ss.str();
    std::remove(outFile.c_str());
    return r;
}

SoakRun soak(const std::string& args) { return shell("'" ORACLE_SOAK "' " + args); }

TEST(OracleSoak, CleanRunExitsZero) {
    const SoakRun r = soak("--puzzles 300 --jobs 3 --seed 5");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("300 of 300 puzzles"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("no violation"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("VIOLATION"), std::string::npos) << r.out;
}

// A true candidate dropped after each run of one stage must be reported as lost in that stage.
TEST(OracleSoak, LostCandidateIsReportedWithThePuzzleAndARerun) {
    const struct {
        const char* stage;
        const char* where;
    } cases[] = {{"preview", "preview run of step 1"}, {"apply", "apply run of step 1"}, {"check", "checkPuzzle"}};
    const std::regex header("VIOLATION in puzzle ([0-9]+) of seed 11 \\([0-9]+ solutions?\\): (.*)");
    const std::regex rerunLine("re-run alone: (.*)");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        const SoakRun r = soak(std::string("--puzzles 40 --jobs 2 --seed 11 --max-violations 3 --tamper ") + c.stage);
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find("3 violations, stopped at the limit"), std::string::npos) << r.out;

        std::smatch m;
        ASSERT_TRUE(std::regex_search(r.out, m, header)) << r.out;
        const std::uint64_t index = std::stoull(m[1]);
        const std::string what = m[2];
        EXPECT_EQ(what.rfind(c.where, 0), 0u) << what;
        EXPECT_NE(what.find("lost "), std::string::npos) << what;
        // The text printed is the puzzle that index stands for, in the file format.
        const std::string text = puzzleText(test::soundnessCase(11, index).puzzle);
        EXPECT_NE(r.out.find("puzzle file:\n" + text), std::string::npos) << r.out;

        // The re-run line finds the same violation on that puzzle alone.
        ASSERT_TRUE(std::regex_search(r.out, m, rerunLine)) << r.out;
        const SoakRun again = shell(m[1]);
        EXPECT_EQ(again.status, 1) << again.out;
        EXPECT_NE(again.out.find("VIOLATION in puzzle " + std::to_string(index) + " of seed 11"), std::string::npos);
        EXPECT_NE(again.out.find(what), std::string::npos) << again.out;
        EXPECT_NE(again.out.find("1 of 1 puzzles"), std::string::npos) << again.out;
    }
}

TEST(OracleSoak, OutOfBoundsArgumentsExitTwo) {
    // A bound let through would stop at the first (tampered) violation with 1 instead of running long.
    for (const char* args : {"--puzzles 0", "--puzzles 1000000001 --tamper apply --max-violations 1", "--jobs 0",
                             "--jobs 257 --tamper apply --max-violations 1", "--tamper nowhere",
                             "--seed -1 --tamper apply --max-violations 1", "--first -3 --tamper apply --max-violations 1",
                             "--max-violations 0 --puzzles 20", "--frobnicate"}) {
        SCOPED_TRACE(args);
        const SoakRun r = soak(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out.find("VIOLATION"), std::string::npos);
    }
}

}  // namespace
}  // namespace ineq
