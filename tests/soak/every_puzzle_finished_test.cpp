// The every-puzzle-finished program on a small sample: with every technique each puzzle of one
// solution is finished and counted, without the trial the puzzles that need it are named, and bad
// arguments exit 2.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/tool_run.h"

namespace ineq {
namespace {

const std::string kFixture = INEQ_SOURCE_DIR "/tests/fixtures/beyond_eleven_ids.txt";

test::CliResult finished(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {EVERY_PUZZLE_FINISHED, "--jobs", "2"};
    argv.insert(argv.end(), args.begin(), args.end());
    return test::runTool(argv);
}

TEST(EveryPuzzleFinished, FinishesEachSetAndCountsIt) {
    const test::CliResult r = finished({"--random", "150", "--minimal", "150", "--ids", kFixture, "--seed", "4"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // The fixture's 20 puzzles all need the trial; the random ones seldom, the minimal ones now and then.
    EXPECT_NE(r.out.find(kFixture + ": 20 puzzles, 20 of one solution; finished 20 by the whole runs, 20 along the "
                                    "explained path; 20 left open without the trial;"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("random: 150 puzzles, 150 of one solution; finished 150 by the whole runs, 150 along"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("minimal: 150 puzzles, 150 of one solution; finished 150 by the whole runs, 150 along"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("every puzzle of one solution finished"), std::string::npos) << r.out;
}

TEST(EveryPuzzleFinished, NamesThePuzzlesLeftOpen) {
    const test::CliResult r = finished({"--ids", kFixture, "--techniques", "cc,np,hp,xw,ch,ii,lc,mc,nl,ac,fc"});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("NOT FINISHED: " + kFixture + " puzzle "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("left open by the whole runs: 5:"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("finished 0 by the whole runs, 0 along the explained path"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("NOT every puzzle finished"), std::string::npos) << r.out;
}

TEST(EveryPuzzleFinished, BadArgumentsExitTwo) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {}, {"--random", "-1"}, {"--ids", "/nonexistent/ids.txt"}, {"--random", "5", "--techniques", "zz"}}) {
        const test::CliResult r = finished(args);
        EXPECT_EQ(r.status, 2) << (args.empty() ? "" : args[0]) << r.out << r.err;
    }
}

}  // namespace
}  // namespace ineq
