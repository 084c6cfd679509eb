// The behaviour signature: hashes of what a fixed-seed generate run and a check over the benchmark
// puzzles print and write. A change that moves them changes behaviour; one that is meant to updates
// the figures here in a commit of its own that says why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/cli_run.h"
#include "tests/support/session.h"

namespace ineq::test {
namespace {

namespace fs = std::filesystem;

// FNV-1a over the bytes: any change of any byte shows.
std::uint64_t hashOf(const std::string& bytes, std::uint64_t h = 14695981039346656037ull) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string hex(std::uint64_t h) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

std::vector<std::string> sortedFiles(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The puzzle files of a folder, by name.
std::vector<std::string> puzzleFiles(const fs::path& dir) {
    std::vector<std::string> names;
    for (const std::string& name : sortedFiles(dir))
        if (name.size() > 4 && name.substr(name.size() - 4) == ".txt") names.push_back(name);
    return names;
}

// Last changed: generate's listing gives each puzzle's index and the run's seed as a decimal string
// (it gave a per-puzzle 64-bit seed before); the files and the check did not move.
constexpr const char* kGenerateJson = "03a9874a239856a3";
constexpr const char* kGenerateFiles = "9cc999b1e3a5b89d";
constexpr const char* kCheckJson = "ecd0e1d4ba6a375b";

TEST(BehaviourSignature, GenerateAndCheckPrintWhatTheyDid) {
    ScratchDir dir;
    fs::create_directory("batch");
    const CliResult generated = runIneq("generate -n 2000 --seed 1 --json -j 4 --out batch");
    ASSERT_EQ(generated.status, 0) << generated.err;
    std::uint64_t files = hashOf("");
    for (const std::string& name : sortedFiles("batch")) files = hashOf(name + "\n" + dir.read("batch/" + name), files);

    fs::copy(INEQ_SOURCE_DIR "/bench/puzzles", "fixed");
    std::string list;
    for (const std::string& name : puzzleFiles("fixed")) list += " fixed/" + name;
    const CliResult checked = runIneq("check --json" + list);
    ASSERT_EQ(checked.status, 0) << checked.err;

    EXPECT_EQ(hex(hashOf(generated.out)), kGenerateJson);
    EXPECT_EQ(hex(files), kGenerateFiles);
    EXPECT_EQ(hex(hashOf(checked.out)), kCheckJson);
}

// Last changed: first pinned, with the whole apply runs over all twelve techniques.
constexpr const char* kBenchSignature = "b20a071dad0cd3bf";

// ineq bench makes its puzzles again from the seed rather than reading bench/puzzles; the files must
// be what it makes, and its hash is pinned with the others.
TEST(BehaviourSignature, BenchSolvesTheBenchPuzzlesAsPinned) {
    ScratchDir dir;
    fs::create_directory("made");
    const CliResult made = runIneq("generate -n 200 --seed 2026 --out made");
    ASSERT_EQ(made.status, 0) << made.err;
    const fs::path fixed = INEQ_SOURCE_DIR "/bench/puzzles";
    const std::vector<std::string> fixedTxt = puzzleFiles(fixed);
    ASSERT_EQ(sortedFiles("made"), fixedTxt);
    for (const std::string& name : fixedTxt)
        EXPECT_EQ(dir.read("made/" + name), dir.read((fixed / name).string())) << name;

    const CliResult bench = runIneq("bench --json");
    ASSERT_EQ(bench.status, 0) << bench.err;
    EXPECT_NE(bench.out.find("\"signature\":\"" + std::string(kBenchSignature) + "\""), std::string::npos)
        << bench.out;
    const CliResult text = runIneq("bench");
    EXPECT_NE(text.out.find("signature " + std::string(kBenchSignature)), std::string::npos) << text.out;
}

}  // namespace
}  // namespace ineq::test
