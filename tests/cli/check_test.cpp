// `ineq check`: how far the logic gets on each file, in plain text and as JSON Lines.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/cli_run.h"
#include "tests/support/session.h"

namespace ineq::test {
namespace {

// Solved by singles, which run whatever the techniques.
const std::string kSolvable = puzzle("12340\r\n23400\r\n34000\r\n40000\r\n00000\r\n");
// Row 0 forced by four "<" signs; nothing else given.
const std::string kSignsRow = puzzle("00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n", "11110\r\n");
const std::string kEmpty = puzzle("00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n");
const std::string kClash = puzzle("11000\r\n00000\r\n00000\r\n00000\r\n00000\r\n");
// Every cell given, against the one sign: one candidate a cell, yet no solution.
const std::string kFullAgainstSign = puzzle("12345\r\n23451\r\n34512\r\n45123\r\n51234\r\n", "20000\r\n");

class CheckCommand : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("solved.txt", kSolvable);
        dir.write("signs.txt", kSignsRow);
        dir.write("empty.txt", kEmpty);
        dir.write("clash.txt", kClash);
        dir.write("short.txt", "12345\r\n");
        dir.write("against.txt", kFullAgainstSign);
    }
    ScratchDir dir;
};

TEST_F(CheckCommand, PlainVerdictsInArgumentOrder) {
    CliResult r = runIneq("check solved.txt empty.txt clash.txt signs.txt");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines(r.out), (std::vector<std::string>{"solved.txt: solved", "empty.txt: open (125 candidates)",
                                                      "clash.txt: contradiction", "signs.txt: open (85 candidates)"}));
}

TEST_F(CheckCommand, UnreadableFilesAreReportedAndTheRestStillChecked) {
    CliResult r = runIneq("check missing.txt solved.txt short.txt");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(lines(r.out), (std::vector<std::string>{"solved.txt: solved"}));
    EXPECT_NE(r.err.find("missing.txt"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("short.txt"), std::string::npos) << r.err;
}

TEST_F(CheckCommand, JsonLinesKeepTheOrderAndTheCells) {
    CliResult r = runIneq("check --json -j 4 signs.txt missing.txt solved.txt empty.txt clash.txt");
    EXPECT_EQ(r.status, 1);
    auto out = lines(r.out);
    ASSERT_EQ(out.size(), 5u) << r.out;
    auto j = [&](std::size_t i) { return nlohmann::json::parse(out[i]); };
    EXPECT_EQ(j(0)["file"], "signs.txt");
    EXPECT_EQ(j(0)["status"], "open");
    EXPECT_EQ(j(0)["candidates"], 85);
    ASSERT_EQ(j(0)["cells"].size(), 25u);
    // Row 0 is fixed to 1 2 3 4 5 left to right; row 1 lost the digit above it from every cell.
    for (int c = 0; c < 5; ++c) EXPECT_EQ(j(0)["cells"][c], std::string(1, char('1' + c)));
    EXPECT_EQ(j(0)["cells"][5], "2345");
    EXPECT_EQ(j(0)["cells"][9], "1234");
    EXPECT_EQ(j(1)["file"], "missing.txt");
    EXPECT_TRUE(j(1).contains("error"));
    EXPECT_FALSE(j(1).contains("status"));
    EXPECT_EQ(j(2)["status"], "solved");
    EXPECT_EQ(j(3)["candidates"], 125);
    EXPECT_EQ(j(4)["status"], "contradiction");
}

TEST_F(CheckCommand, TechniqueLists) {
    struct Case {
        const char* args;
        int status;
    };
    const Case cases[] = {
        {"check --techniques none solved.txt", 0},
        {"check --techniques solver solved.txt", 0},
        {"check --techniques all solved.txt", 0},
        {"check --techniques np,hp,xw,fc solved.txt", 0},
        {"check --techniques np,zz solved.txt", 2},
        {"check --techniques '' solved.txt", 2},
        {"check --jobs 0 solved.txt", 2},
        {"check", 2},
    };
    for (const Case& c : cases) {
        CliResult r = runIneq(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        EXPECT_EQ(r.out, c.status == 0 ? "solved.txt: solved\n" : "") << c.args;
    }
}

}  // namespace
}  // namespace ineq::test

namespace ineq::test {
namespace {

// check, rate and verify give one answer on a puzzle without a solution, also where every cell is
// left with one candidate.
TEST_F(CheckCommand, CheckRateAndVerifyAgreeOnNoSolution) {
    for (const char* file : {"clash.txt", "against.txt"}) {
        SCOPED_TRACE(file);
        const std::string name = file;
        EXPECT_EQ(runIneq("check " + name).out, name + ": contradiction\n");
        EXPECT_EQ(runIneq("verify " + name).out, name + ": no solution\n");
        const CliResult rate = runIneq("rate --json " + name);
        ASSERT_EQ(rate.status, 0) << rate.err;
        const auto line = nlohmann::json::parse(rate.out);
        EXPECT_EQ(line["solved"], false);
        EXPECT_EQ(line["status"], "contradiction");
        EXPECT_EQ(runIneq("rate " + name).out, name + ": contradiction: the logic finds no solution\n");
    }
}

}  // namespace
}  // namespace ineq::test
