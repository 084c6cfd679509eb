// Every number the tool takes has a range: outside it is a usage error with a message, never a long run.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/cli_run.h"
#include "tests/support/session.h"

namespace ineq::test {
namespace {

TEST(Limits, OutOfRangeValuesAreUsageErrors) {
    ScratchDir dir;
    dir.write("p.txt", puzzle("12340\r\n23400\r\n34000\r\n40000\r\n00000\r\n"));
    struct Case {
        const char* args;
        const char* mentions;  // what the message must name
        bool ours = false;     // checked by the tool itself, so the message begins "ineq: "
    };
    const Case cases[] = {
        {"generate -n 0", "count"},
        {"generate -n 1000001", "count"},
        {"generate -n 99999999999999999999", "count"},
        {"generate -n 5 -j 0", "jobs"},
        {"generate -n 5 -j 257", "jobs"},
        {"check -j 0 p.txt", "jobs"},
        {"verify -j 1000 p.txt", "jobs"},
        {"verify --limit 0 p.txt", "limit"},
        {"verify --limit -3 p.txt", "limit"},
        {"show p.txt --png x.png --scale 0", "scale"},
        {"show p.txt --png x.png --scale 17", "scale"},
        {"check --techniques np,zz p.txt", "zz"},
        {"generate -n 1 --seed -1", "--seed", true},
        {"generate -n 1 --seed 18446744073709551616", "--seed", true},
        {"generate -n 1 --seed 99999999999999999999999", "--seed", true},
        {"generate -n 1 --seed 12x", "--seed", true},
        {"generate -n 1 --seed ''", "--seed", true},
    };
    for (const Case& c : cases) {
        CliResult r = runIneq(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << c.args << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << c.args << ": " << r.out;
        if (c.ours) {
            EXPECT_EQ(r.err.rfind("ineq: ", 0), 0u) << c.args << ": " << r.err;
        }
    }
    // The largest seed is still a seed.
    CliResult top = runIneq("generate -n 1 --seed 18446744073709551615");
    EXPECT_EQ(top.status, 0) << top.err;
}

TEST(Limits, EndlessFilesAreRefusedNotRead) {
    // A device with no end is read only up to the bound and reported like any other bad file.
    ScratchDir dir;
    CliResult r = runIneq("check /dev/zero");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("/dev/zero: longer than"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace ineq::test
