// `ineq generate` for setters in bulk: game IDs and JSON lines on standard output, and runs in shards
// by --first that join into exactly one longer run, also through GNU parallel.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/names.h"
#include "tests/support/cli_run.h"
#include "tests/support/session.h"

namespace ineq::test {
namespace {

namespace fs = std::filesystem;

// Runs a shell command line, returning what it printed on standard output.
std::string shellOutput(const std::string& command, int& status) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    status = pclose(pipe);
    return out;
}

TEST(GenerateShards, RunsFromFirstJoinIntoOneRunWhateverTheJobs) {
    ScratchDir dir;
    struct Case {
        const char* options;
        int count, shard;
    };
    const Case cases[] = {
        {"--format ids --seed 3", 60, 15},
        {"--format jsonl --seed 18446744073709551615", 40, 10},
        {"--format ids --seed 11 --needs hp", 12, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const CliResult whole = runIneq("generate -j 1 -n " + std::to_string(c.count) + " " + c.options);
        ASSERT_EQ(whole.status, 0) << whole.err;
        EXPECT_EQ(lines(whole.out).size(), std::size_t(c.count));
        std::string joined;
        for (int first = 1; first <= c.count; first += c.shard) {
            const CliResult part = runIneq("generate -j 3 -n " + std::to_string(c.shard) + " --first " +
                                           std::to_string(first) + " " + c.options);
            ASSERT_EQ(part.status, 0) << part.err;
            joined += part.out;
        }
        EXPECT_EQ(joined, whole.out);
    }
}

// The names in a directory, sorted.
std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Shards on both sides of 9999/10000 name and fill their files as one run does.
TEST(GenerateShards, FilesAreNamedByIndexAloneAcrossAWiderIndex) {
    ScratchDir dir;
    for (const char* d : {"whole", "shards"}) fs::create_directory(d);
    ASSERT_EQ(runIneq("generate -n 6 --first 9995 --seed 4 --out whole").status, 0);
    ASSERT_EQ(runIneq("generate -n 3 --first 9998 --seed 4 --out shards").status, 0);
    ASSERT_EQ(runIneq("generate -n 3 --first 9995 --seed 4 --out shards").status, 0);
    const std::vector<std::string> expected = {"10000.txt", "9995.txt", "9996.txt", "9997.txt", "9998.txt", "9999.txt"};
    EXPECT_EQ(namesIn("whole"), expected);
    ASSERT_EQ(namesIn("shards"), expected);
    for (const std::string& name : expected) EXPECT_EQ(dir.read("shards/" + name), dir.read("whole/" + name)) << name;
    // The listing names each file with its index and the run's seed, as a decimal string.
    const CliResult r = runIneq("generate -n 2 --first 7 --seed 4 --out shards --json");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto out = lines(r.out);
    ASSERT_EQ(out.size(), 2u);
    const auto second = nlohmann::json::parse(out[1]);
    EXPECT_EQ(second["file"], "shards/0008.txt");
    EXPECT_EQ(second["index"], 8);
    EXPECT_EQ(second["seed"], "4");
}

TEST(NumberedNames, GoOneToOneWithTheIndexes) {
    const struct {
        std::uint64_t index;
        const char* name;
    } cases[] = {
        {1, "0001.txt"}, {42, "0042.txt"}, {9999, "9999.txt"}, {10000, "10000.txt"},
        {18446744073709551615ull, "18446744073709551615.txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cli::numberedName(c.index), c.name);
        std::uint64_t index = 0;
        EXPECT_TRUE(cli::indexOfName(c.name, index)) << c.name;
        EXPECT_EQ(index, c.index) << c.name;
    }
    // Names that no index has: other padding, no digits or other characters, no ".txt", 0, past 64 bits.
    for (const char* name : {"00001.txt", "001.txt", "1.txt", "09999.txt", "0000.txt", "+001.txt", "00a1.txt",
                             "0001.TXT", "0001", ".txt", "0001.txt.XXXXXX", "18446744073709551616.txt",
                             "99999999999999999999.txt"}) {
        std::uint64_t index = 7;
        EXPECT_FALSE(cli::indexOfName(name, index)) << name;
        EXPECT_EQ(index, 7u) << name;
    }
}

// The IDs are the peer's form: ineq import reads them back to the very files that the files format
// writes; each JSON line holds the ID with the rating and the clue counts of the same puzzle.
TEST(GenerateShards, IdsAndJsonLinesDescribeThePuzzlesOfTheFiles) {
    ScratchDir dir;
    for (const char* d : {"files", "imported"}) fs::create_directory(d);
    ASSERT_EQ(runIneq("generate -n 5 --seed 8 --out files --json").status, 0);
    const auto listing = lines(runIneq("generate -n 5 --seed 8 --out files --json --force").out);
    const CliResult ids = runIneq("generate -n 5 --seed 8 --format ids");
    ASSERT_EQ(ids.status, 0) << ids.err;
    dir.write("ids.txt", ids.out);
    ASSERT_EQ(runIneq("import --out imported < ids.txt").status, 0);
    const auto records = lines(runIneq("generate -n 5 --seed 8 --format jsonl").out);
    ASSERT_EQ(records.size(), 5u);
    ASSERT_EQ(listing.size(), 5u);
    const auto idLines = lines(ids.out);
    for (int i = 1; i <= 5; ++i) {
        const std::string name = "000" + std::to_string(i) + ".txt";
        EXPECT_EQ(dir.read("imported/" + name), dir.read("files/" + name)) << name;
        const auto record = nlohmann::json::parse(records[std::size_t(i - 1)]);
        const auto listed = nlohmann::json::parse(listing[std::size_t(i - 1)]);
        EXPECT_EQ(record["id"], idLines[std::size_t(i - 1)]);
        EXPECT_EQ(record["index"], i);
        EXPECT_EQ(record["seed"], "8");
        for (const char* key : {"techniques", "givens", "signs", "attempts"}) EXPECT_EQ(record[key], listed[key]) << key;
    }
    // No file comes of the other formats, and the options of files go with files alone.
    EXPECT_EQ(runIneq("generate -n 2 --format ids --out files").status, 2);
    EXPECT_EQ(runIneq("generate -n 2 --format jsonl --json").status, 2);
    EXPECT_EQ(runIneq("generate -n 2 --format csv").status, 2);
    EXPECT_EQ(runIneq("generate -n 2 --first 0").status, 2);
}

// The index is a JSON number, so the indexes stop at 2^53 - 1, the last that every JSON reader
// (JavaScript's too) holds exactly; a run that would go past it is a usage error.
TEST(GenerateShards, IndexesEndWhereJsonNumbersStayExact) {
    ScratchDir dir;
    const CliResult last = runIneq("generate -n 2 --first 9007199254740990 --format jsonl");
    ASSERT_EQ(last.status, 0) << last.err;
    const auto records = lines(last.out);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_NE(records[1].find("\"index\":9007199254740991,"), std::string::npos) << records[1];
    for (const char* past : {"-n 3 --first 9007199254740990", "-n 1 --first 9007199254740992",
                             "-n 1000000 --first 9007199254000000", "-n 1 --first 4611686018427387903"}) {
        const CliResult r = runIneq(std::string("generate --format jsonl ") + past);
        EXPECT_EQ(r.status, 2) << past;
        EXPECT_EQ(r.out, "") << past;
        EXPECT_NE(r.err.find("ineq: "), std::string::npos) << past;
    }
}

TEST(GenerateShards, FourShardsThroughGnuParallelMakeOneRun) {
    ScratchDir dir;
    int status = -1;
    const std::string cli = INEQ_CLI;
    const std::string whole = shellOutput("'" + cli + "' generate -n 100 --seed 21 --format jsonl -j 2", status);
    ASSERT_EQ(status, 0);
    const std::string shards = shellOutput("parallel -k -j 4 '" + cli +
                                               "' generate -n 25 --seed 21 --format jsonl -j 1 --first {} ::: 1 26 51 76",
                                           status);
    ASSERT_EQ(status, 0) << "GNU parallel (Debian package parallel) must be installed";
    EXPECT_EQ(lines(whole).size(), 100u);
    EXPECT_EQ(shards, whole);
}

}  // namespace
}  // namespace ineq::test
