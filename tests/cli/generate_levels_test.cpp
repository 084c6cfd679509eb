// `ineq generate --level`, `--givens` and `--signs`: every puzzle kept is of the level, within the
// bounds, and has one solution.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/techniques.h"
#include "tests/support/cli_run.h"
#include "tests/support/session.h"

namespace ineq::test {
namespace {

namespace fs = std::filesystem;

// Looks the code up in the engine's own table, so the test follows the rating order in use there.
// An unknown code gives -1, which the maximum in hardestOf, starting from 0, passes over.
int ratingPosition(const std::string& code) {
    for (const Technique& t : kTechniques)
        if (t.code == code) return t.ratingOrder;
    return -1;
}

// The rating position of the hardest technique of a record, 0 for none.
int hardestOf(const nlohmann::json& record) {
    int h = 0;
    for (const auto& code : record["techniques"]) h = std::max(h, ratingPosition(code.get<std::string>()));
    return h;
}

TEST(GenerateLevels, EachLevelKeepsItsHardestTechniqueAndOneSolution) {
    ScratchDir dir;
    struct Case {
        const char* level;
        const char* lowest;
        const char* highest;
    };
    // Each level is a closed range of rating positions, given by the codes at its two ends. The
    // empty codes of trivial turn both bounds into 0, so its puzzles may list no technique with a
    // position above 0.
    const Case cases[] = {
        {"trivial", "", ""}, {"easy", "cc", "hp"}, {"tricky", "xw", "ch"}, {"hard", "ii", "lc"}, {"extreme", "mc", "fc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const CliResult r = runIneq(std::string("generate -n 8 --seed 6 --format jsonl --level ") + c.level);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto out = lines(r.out);
        ASSERT_EQ(out.size(), 8u);
        std::string ids;
        for (const std::string& line : out) {
            const auto record = nlohmann::json::parse(line);
            const int h = hardestOf(record);
            EXPECT_GE(h, *c.lowest ? ratingPosition(c.lowest) : 0) << line;
            EXPECT_LE(h, *c.highest ? ratingPosition(c.highest) : 0) << line;
            ids += record["id"].get<std::string>() + "\n";
        }
        // Unique, by the exhaustive counter.
        const std::string folder = std::string("level-") + c.level;
        // One folder a level, because import numbers from 0001 in every run and refuses files that
        // exist. It also keeps ids.txt out of the *.txt pattern given to verify.
        fs::create_directory(folder);
        dir.write("ids.txt", ids);
        ASSERT_EQ(runIneq("import --out " + folder + " < ids.txt").status, 0);
        const auto verdicts = lines(runIneq("verify --json " + folder + "/*.txt").out);
        ASSERT_EQ(verdicts.size(), 8u);
        for (const std::string& v : verdicts) EXPECT_EQ(nlohmann::json::parse(v)["solutions"], 1) << v;
    }
}

TEST(GenerateLevels, ClueBoundsHoldAndBadValuesAreUsageErrors) {
    ScratchDir dir;
    const CliResult r = runIneq("generate -n 10 --seed 2 --format jsonl --givens 0-1 --signs 10-12");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const std::string& line : lines(r.out)) {
        const auto record = nlohmann::json::parse(line);
        EXPECT_LE(record["givens"].get<int>(), 1) << line;
        EXPECT_GE(record["signs"].get<int>(), 10) << line;
        EXPECT_LE(record["signs"].get<int>(), 12) << line;
    }
    // Covers a reversed range, a single number, a negative start, an unknown level and an open
    // end. 0-41 is one too many: a 5x5 board has 5 * 4 neighbour pairs across and 5 * 4 down, 40
    // in all.
    for (const char* bad : {"--givens 5-3", "--givens 3", "--signs 0-41", "--givens -1-2", "--level medium", "--signs 2-"}) {
        // The rest of the command is valid, so status 2 can only come from the option under test.
        const CliResult e = runIneq(std::string("generate -n 1 --format ids ") + bad);
        EXPECT_EQ(e.status, 2) << bad;
        EXPECT_EQ(e.out, "") << bad;
    }
    // A bound no puzzle can meet ends the run with status 1, telling which index ran out of tries.
    const CliResult none = runIneq("generate -n 1 --format ids --givens 25-25 --signs 40-40");
    // 25 givens and 40 signs are within the limits of the board, so this is a failed run with
    // status 1 and not a usage error with status 2.
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("index 1"), std::string::npos) << none.err;
}

}  // namespace
}  // namespace ineq::test
