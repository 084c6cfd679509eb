// `ineq verify`: the solution count of each file, in plain text and as JSON Lines.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/cli_run.h"
#include "tests/support/session.h"

namespace ineq::test {
namespace {

// The cyclic square with its lower right triangle left out: singles fill it in one way.
const std::string kUnique = puzzle("12340\r\n23400\r\n34000\r\n40000\r\n00000\r\n");
// Row 0 and column 0 given as 1..5: the 56 reduced Latin squares.
const std::string kReduced = puzzle("12345\r\n20000\r\n30000\r\n40000\r\n50000\r\n");
// Nothing is given, so each of the 161280 Latin squares of order 5 is a solution.
const std::string kEmpty = puzzle("00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n");
// Two 1s in the first row: the file can be read, but no square fits it.
const std::string kClash = puzzle("11000\r\n00000\r\n00000\r\n00000\r\n00000\r\n");

// GoogleTest builds a new fixture for each test, so each one starts with its own directory and
// fresh files.
class VerifyCommand : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("unique.txt", kUnique);
        dir.write("reduced.txt", kReduced);
        dir.write("empty.txt", kEmpty);
        dir.write("clash.txt", kClash);
        // One row only and not passed through puzzle(), to serve as a file that exists but cannot
        // be read.
        dir.write("short.txt", "12345\r\n");
    }
    ScratchDir dir;
};

// With a limit of 100, the counts 56, 1 and 0 are exact, while the empty grid stops at 100 and
// reads "at least". A puzzle without a solution is a verdict, not a failure, so the status stays
// 0.
TEST_F(VerifyCommand, PlainVerdictsInArgumentOrder) {
    CliResult r = runIneq("verify --limit 100 reduced.txt unique.txt empty.txt clash.txt");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines(r.out), (std::vector<std::string>{"reduced.txt: 56 solutions", "unique.txt: unique",
                                                      "empty.txt: at least 100 solutions", "clash.txt: no solution"}));
    EXPECT_EQ(r.err, "");
}

// Where the limit falls against the count decides between an exact count and a lower bound.
TEST_F(VerifyCommand, TheLimitBoundsTheCount) {
    struct Case {
        const char* args;
        const char* out;
    };
    // A count that reaches the limit is told as a lower bound. The 56 solutions read "at least 56"
    // at limit 56 and exactly 56 at limit 57. Without --limit the count stops at 2, enough to tell
    // unique from not unique. At limit 1 even the unique puzzle reads "at least 1 solution", but
    // zero is still exact.
    const Case cases[] = {
        {"verify reduced.txt", "reduced.txt: at least 2 solutions\n"},
        {"verify --limit 56 reduced.txt", "reduced.txt: at least 56 solutions\n"},
        {"verify --limit 57 reduced.txt", "reduced.txt: 56 solutions\n"},
        {"verify --limit 1 reduced.txt", "reduced.txt: at least 1 solution\n"},
        {"verify --limit 1 unique.txt", "unique.txt: at least 1 solution\n"},
        {"verify --limit 1 clash.txt", "clash.txt: no solution\n"},
        {"verify --limit 200000 empty.txt", "empty.txt: 161280 solutions\n"},
    };
    for (const Case& c : cases) {
        CliResult r = runIneq(c.args);
        EXPECT_EQ(r.status, 0) << c.args << "\n" << r.err;
        EXPECT_EQ(r.out, c.out) << c.args;
    }
}

// The bad files stand first and third, so a run that stopped at an error would lose a verdict.
// Verdicts go to standard output and errors to standard error, each in argument order.
TEST_F(VerifyCommand, UnreadableFilesAreReportedAndTheRestStillCounted) {
    CliResult r = runIneq("verify missing.txt unique.txt short.txt clash.txt");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(lines(r.out), (std::vector<std::string>{"unique.txt: unique", "clash.txt: no solution"}));
    const auto err = lines(r.err);
    ASSERT_EQ(err.size(), 2u) << r.err;
    EXPECT_NE(err[0].find("missing.txt"), std::string::npos) << r.err;
    EXPECT_NE(err[1].find("short.txt"), std::string::npos) << r.err;
}

TEST_F(VerifyCommand, JsonLinesKeepTheOrderAndTheNamesAsGiven) {
    // Four jobs may finish in another order than the arguments, but the lines must still follow
    // the arguments. The "./" checks that the name is echoed as typed.
    CliResult r = runIneq("verify --json -j 4 --limit 60 ./reduced.txt missing.txt unique.txt empty.txt clash.txt");
    EXPECT_EQ(r.status, 1);
    auto out = lines(r.out);
    ASSERT_EQ(out.size(), 5u) << r.out;
    auto j = [&](std::size_t i) { return nlohmann::json::parse(out[i]); };
    // Whole objects are compared, so an extra or missing field fails too.
    EXPECT_EQ(j(0), nlohmann::json({{"file", "./reduced.txt"}, {"solutions", 56}, {"limit", 60}}));
    EXPECT_EQ(j(1)["file"], "missing.txt");
    ASSERT_TRUE(j(1).contains("error"));
    EXPECT_NE(j(1)["error"].get<std::string>().find("missing.txt"), std::string::npos);
    EXPECT_FALSE(j(1).contains("solutions"));
    EXPECT_EQ(j(2), nlohmann::json({{"file", "unique.txt"}, {"solutions", 1}, {"limit", 60}}));
    // The JSON has no "at least": solutions equal to limit is what marks a count that was cut off.
    EXPECT_EQ(j(3), nlohmann::json({{"file", "empty.txt"}, {"solutions", 60}, {"limit", 60}}));
    EXPECT_EQ(j(4), nlohmann::json({{"file", "clash.txt"}, {"solutions", 0}, {"limit", 60}}));
    // Under --json the unreadable file is told as an object among the results, so standard error
    // stays empty.
    EXPECT_EQ(r.err, "");
}

// Bad arguments exit 2, apart from the 1 for an unreadable file, and print nothing on standard
// output. The file named is a good one, so only the options can cause the error; the last case
// names no file.
TEST_F(VerifyCommand, UsageErrors) {
    const char* const cases[] = {
        "verify --limit 0 unique.txt", "verify --limit -3 unique.txt", "verify --limit many unique.txt",
        "verify -j 0 unique.txt",      "verify",
    };
    for (const char* args : cases) {
        CliResult r = runIneq(args);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.err;
        EXPECT_EQ(r.out, "") << args;
    }
}

}  // namespace
}  // namespace ineq::test
