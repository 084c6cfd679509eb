// `ineq generate --level`, `--givens` and `--signs`: every puzzle kept is of the level, within the
// bounds, and has one solution.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "engine/techniques.h"
#include "generate/filter.h"
#include "tests/support/cli_run.h"
#include "tests/support/session.h"
#include "tests/support/technique_case.h"

namespace ineq::test {
namespace {

namespace fs = std::filesystem;

// The rating position of the hardest technique of a record, 0 for none.
int hardestOf(const nlohmann::json& record) {
    int h = 0;
    for (const auto& code : record["techniques"]) h = std::max(h, ratingPositionOf(code.get<std::string>()));
    return h;
}

TEST(GenerateLevels, EachLevelKeepsItsHardestTechniqueAndOneSolution) {
    ScratchDir dir;
    // The levels as the table makes them: each its stretch of the rating order.
    for (const PuzzleLevel& c : kLevels) {
        SCOPED_TRACE(c.name);
        const CliResult r = runIneq(std::string("generate -n 8 --seed 6 --format jsonl --level ") + c.name);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto out = lines(r.out);
        ASSERT_EQ(out.size(), 8u);
        std::string ids;
        for (const std::string& line : out) {
            const auto record = nlohmann::json::parse(line);
            const int h = hardestOf(record);
            EXPECT_GE(h, *c.lowest ? ratingPositionOf(c.lowest) : 0) << line;
            EXPECT_LE(h, *c.highest ? ratingPositionOf(c.highest) : 0) << line;
            ids += record["id"].get<std::string>() + "\n";
        }
        // Unique, by the exhaustive counter.
        const std::string folder = std::string("level-") + c.name;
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
    // A single number bounds the count on both sides.
    for (const auto& [option, key, count] : {std::tuple{"--givens 2", "givens", 2}, std::tuple{"--signs 8", "signs", 8}}) {
        const CliResult exact = runIneq(std::string("generate -n 5 --seed 2 --format jsonl ") + option);
        ASSERT_EQ(exact.status, 0) << option << ": " << exact.err;
        ASSERT_EQ(lines(exact.out).size(), 5u) << option;
        for (const std::string& line : lines(exact.out)) EXPECT_EQ(nlohmann::json::parse(line)[key], count) << line;
    }
    for (const char* bad : {"--givens 5-3", "--givens 26", "--signs 0-41", "--givens -1-2", "--level medium", "--signs 2-",
                            "--givens -3", "--signs 3x", "--givens ''", "--signs 2-3-4"}) {
        const CliResult e = runIneq(std::string("generate -n 1 --format ids ") + bad);
        EXPECT_EQ(e.status, 2) << bad;
        EXPECT_EQ(e.out, "") << bad;
    }
    // A bound no puzzle can meet ends the run with status 1, telling which index ran out of tries.
    const CliResult none = runIneq("generate -n 1 --format ids --givens 25-25 --signs 40-40");
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("index 1"), std::string::npos) << none.err;
}

// A level and --needs that no puzzle can meet together are a usage error naming both, as is the
// trial asked for with another technique (it alone finishes every puzzle); where the level lies
// above the techniques asked for, the puzzles have those and a hardest one of the level.
TEST(GenerateLevels, NeedsAndLevelTogether) {
    ScratchDir dir;
    for (const char* both : {"--needs fc --level hard", "--needs cc --level trivial", "--needs np,mc --level tricky",
                             "--needs tr --level extreme", "--needs cc --level fiendish", "--needs cc,tr"}) {
        const CliResult r = runIneq(std::string("generate -n 1 --format ids ") + both);
        EXPECT_EQ(r.status, 2) << both;
        EXPECT_EQ(r.out, "") << both;
        EXPECT_NE(r.err.find(std::string("ineq: generate: ") + both + ":"), std::string::npos) << r.err;
    }
    // The hardest technique lies in the level's stretch, or without a level is the one asked for.
    struct Case {
        const char* needs;
        const char* level;
    };
    const Case cases[] = {{"cc", "extreme"}, {"np", "hard"}, {"ch", "tricky"}, {"tr", nullptr}, {"tr", "fiendish"}};
    for (const Case& c : cases) {
        const std::string options =
            std::string("--needs ") + c.needs + (c.level ? std::string(" --level ") + c.level : "");
        int lowest = ratingPositionOf(c.needs), highest = lowest;
        if (c.level) {
            const auto level = std::find_if(kLevels.begin(), kLevels.end(),
                                            [&](const PuzzleLevel& l) { return std::string(l.name) == c.level; });
            ASSERT_NE(level, kLevels.end()) << c.level;
            lowest = ratingPositionOf(level->lowest);
            highest = ratingPositionOf(level->highest);
        }
        const CliResult r = runIneq("generate -n 4 --seed 3 --format jsonl " + options);
        ASSERT_EQ(r.status, 0) << options << ": " << r.err;
        ASSERT_EQ(lines(r.out).size(), 4u) << options;
        for (const std::string& line : lines(r.out)) {
            const auto record = nlohmann::json::parse(line);
            const auto& t = record["techniques"];
            EXPECT_NE(std::find(t.begin(), t.end(), c.needs), t.end()) << options << ": " << line;
            EXPECT_GE(hardestOf(record), lowest) << options << ": " << line;
            EXPECT_LE(hardestOf(record), highest) << options << ": " << line;
        }
    }
}

// The records of a run, one JSON object a line.
std::vector<nlohmann::json> records(const std::string& options) {
    const CliResult r = runIneq("generate --format jsonl " + options);
    EXPECT_EQ(r.status, 0) << options << ": " << r.err;
    std::vector<nlohmann::json> out;
    for (const std::string& line : lines(r.out)) out.push_back(nlohmann::json::parse(line));
    return out;
}

// A level's puzzles spread evenly over its techniques: over 300 puzzles of a fixed seed, each
// technique is the hardest one of a share within a band around its even share (a quarter for
// extreme's four, a half for hard's two: three standard deviations of the draw either side).
TEST(GenerateLevels, ALevelSpreadsItsPuzzlesOverItsTechniques) {
    ScratchDir dir;
    const struct {
        const char* level;
        std::vector<const char*> codes;
        int least, most;
    } cases[] = {
        {"extreme", {"mc", "nl", "ac", "fc"}, 52, 98},
        {"hard", {"ii", "lc"}, 124, 176},
    };
    for (const auto& c : cases) {
        const auto made = records(std::string("-n 300 --seed 11 -j 2 --level ") + c.level);
        ASSERT_EQ(made.size(), 300u) << c.level;
        for (const char* code : c.codes) {
            const int n = int(std::count_if(made.begin(), made.end(),
                                            [&](const nlohmann::json& r) { return hardestOf(r) == ratingPosition(code); }));
            EXPECT_GE(n, c.least) << c.level << " " << code;
            EXPECT_LE(n, c.most) << c.level << " " << code;
        }
    }
}

// Directed puzzles carry about as many givens as the generator's own puzzles of the same hardest
// technique (1.6 to 3.0 on average each, by 40,000 of them), not signs alone; --givens 0 asks for
// signs alone, and every puzzle has none.
TEST(GenerateLevels, DirectedPuzzlesCarryGivensUnlessAskedForSignsAlone) {
    ScratchDir dir;
    auto average = [](const std::vector<nlohmann::json>& made) {
        double sum = 0;
        for (const auto& r : made) sum += r["givens"].get<int>();
        return made.empty() ? 0 : sum / double(made.size());
    };
    for (const char* options : {"--needs cc", "--needs hp", "--needs ii", "--needs mc", "--needs fc", "--level tricky"}) {
        const auto made = records(std::string("-n 60 --seed 5 -j 2 ") + options);
        ASSERT_EQ(made.size(), 60u) << options;
        EXPECT_GE(average(made), 1.2) << options;
        EXPECT_LE(average(made), 3.2) << options;
    }
    const auto signsAlone = records("-n 20 --seed 5 -j 2 --needs mc --givens 0");
    ASSERT_EQ(signsAlone.size(), 20u);
    for (const auto& r : signsAlone) {
        EXPECT_EQ(r["givens"], 0) << r;
        const auto& t = r["techniques"];
        EXPECT_NE(std::find(t.begin(), t.end(), "mc"), t.end()) << r;
    }
}

// An empty list of techniques is refused as --techniques '' is, naming the option.
TEST(GenerateLevels, AnEmptyNeedsListIsAUsageError) {
    ScratchDir dir;
    const CliResult r = runIneq("generate -n 1 --format ids --needs ''");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("--needs"), std::string::npos) << r.err;
    EXPECT_EQ(runIneq("check --techniques '' " INEQ_SOURCE_DIR "/puzzles/easy1.txt").status, 2);
}

}  // namespace
}  // namespace ineq::test
