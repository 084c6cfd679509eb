// `ineq solve`: the steps of the solver's space key told in words and as JSON, then the board.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/cli_run.h"
#include "tests/support/session.h"

namespace ineq::test {
namespace {

// A Latin square with its diagonal blank: one step of naked singles solves it.
const std::string kDiagonal =
    "02345\r\n20451\r\n34012\r\n45103\r\n51230\r\n"
    "00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n";
// A Latin square with only a1 blank.
const std::string kOneBlank =
    "02345\r\n23451\r\n34512\r\n45123\r\n51234\r\n"
    "00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n";
// Row 1 forced by four signs across, nothing given.
const std::string kSigns =
    "00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n"
    "11110\r\n00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n";

TEST(SolveCommand, TraceTellsTheStepsThenTheBoard) {
    ScratchDir dir;
    dir.write("d.txt", kDiagonal);
    CliResult r = runIneq("solve --trace d.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto out = lines(r.out);
    ASSERT_EQ(out.size(), 8u) << r.out;
    EXPECT_EQ(out[0], "step 1: naked singles enter 1 in a1, 3 in b2, 5 in c3, 2 in d4, 4 in e5");
    EXPECT_EQ(out[1], "d.txt: solved");
    EXPECT_EQ(out[3], "1      1     2     3     4     5");
    EXPECT_EQ(out[7], "5      5     1     2     3     4");
}

TEST(SolveCommand, ASingleEntryReadsInTheSingular) {
    ScratchDir dir;
    dir.write("one.txt", kOneBlank);
    CliResult r = runIneq("solve --trace one.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto out = lines(r.out);
    ASSERT_GE(out.size(), 2u) << r.out;
    EXPECT_EQ(out[0], "step 1: naked single enters 1 in a1");
    EXPECT_EQ(out[1], "one.txt: solved");
}

// The trace tells a step's events as they happen: the preview's sign pruning before the singles it
// made, so no exclusion is told after its cell has been entered.
TEST(SolveCommand, TraceTellsThePruningBeforeTheSinglesItMade) {
    ScratchDir dir;
    dir.write("s.txt", kSigns);
    CliResult r = runIneq("solve --trace --techniques none s.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto out = lines(r.out);
    ASSERT_GE(out.size(), 5u) << r.out;
    EXPECT_EQ(out[0], "step 1: the signs exclude 5 from a1, 1,5 from b1, 1,2,5 from c1, 1,2,3,5 from d1 and 1,2,3,4 from e1");
    EXPECT_EQ(out[1], "step 1: hidden single enters 1 in a1");
    EXPECT_EQ(out[2], "step 1: naked singles enter 4 in d1, 5 in e1");
    EXPECT_EQ(out[3], "step 1: the signs exclude 3 from b1");
    EXPECT_EQ(out[4], "step 2: naked singles enter 2 in b1, 3 in c1");
}

TEST(SolveCommand, SignsExcludeAndJsonTellsEachStep) {
    ScratchDir dir;
    dir.write("s.txt", kSigns);
    CliResult r = runIneq("solve --json --techniques none s.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto out = lines(r.out);
    ASSERT_GE(out.size(), 2u);
    auto first = nlohmann::json::parse(out[0]);
    EXPECT_EQ(first["step"], 1);
    bool a1LosesFive = false;
    for (const auto& x : first["excluded"])
        if (x["technique"] == "bounds" && x["cell"] == "a1")
            for (int d : x["digits"]) a1LosesFive = a1LosesFive || d == 5;
    EXPECT_TRUE(a1LosesFive) << out[0];
    auto last = nlohmann::json::parse(out.back());
    EXPECT_EQ(last["file"], "s.txt");
    EXPECT_EQ(last["status"], "open");
    EXPECT_EQ(last["cells"][0], "1");
    EXPECT_EQ(last["cells"][4], "5");
    EXPECT_EQ(last["cells"][5], "2345");
}

TEST(SolveCommand, Failures) {
    ScratchDir dir;
    dir.write("d.txt", kDiagonal);
    EXPECT_EQ(runIneq("solve missing.txt").status, 1);
    // Under --json the unreadable file is an error object on standard output, as in the other commands.
    CliResult json = runIneq("solve --json missing.txt");
    EXPECT_EQ(json.status, 1);
    const auto error = nlohmann::json::parse(json.out);
    EXPECT_EQ(error["file"], "missing.txt");
    EXPECT_NE(error["error"].get<std::string>().find("missing.txt"), std::string::npos) << json.out;
    EXPECT_EQ(runIneq("solve --techniques zz d.txt").status, 2);
    EXPECT_EQ(runIneq("solve").status, 2);
}

}  // namespace
}  // namespace ineq::test
