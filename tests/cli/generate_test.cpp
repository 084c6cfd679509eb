// `ineq generate` and `ineq rate`: reproducible files whatever the jobs, JSON Lines, the filter, and
// the rating read back from the files.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "model/puzzle_file.h"
#include "tests/support/cli_run.h"
#include "tests/support/session.h"

namespace ineq::test {
namespace {

namespace fs = std::filesystem;

// The technique codes in the order the rating switches them on.
const std::vector<std::string> kRatingOrder = {"cc", "np", "hp", "xw", "ch", "ii", "lc", "mc", "nl", "ac", "fc"};

std::vector<nlohmann::json> jsonLines(const std::string& text) {
    std::vector<nlohmann::json> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(nlohmann::json::parse(l));
    return out;
}

std::string numbered(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "%04d.txt", i);
    return name;
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Givens and signs in the text of a puzzle file: non-zero digits of lines 1-5 and of lines 6-15.
std::pair<int, int> clueCounts(const std::string& text) {
    int givens = 0, signs = 0, line = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') ++line;
        if (text[i] >= '1' && text[i] <= '9') (line < 5 ? givens : signs) += 1;
    }
    return {givens, signs};
}

// Where a technique code stands in the rating order, or -1.
int ratingPosition(const std::string& code) {
    for (std::size_t i = 0; i < kRatingOrder.size(); ++i)
        if (kRatingOrder[i] == code) return int(i);
    return -1;
}

// The names in a directory that start with a dot: temporary files left behind.
std::vector<std::string> hiddenIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string()[0] == '.') names.push_back(entry.path().filename().string());
    return names;
}

class GenerateCommand : public ::testing::Test {
protected:
    ScratchDir dir;
};

TEST_F(GenerateCommand, SameSeedSameFilesWhateverTheJobsAndRateAgrees) {
    const int n = 40;  // more than one batch of a single job
    CliResult one = runIneq("generate -n 40 --seed 7 -j 1 --json");
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(one.err, "");  // no progress bar when stderr is no terminal
    fs::create_directory(dir.path() / "eight");
    CliResult eight = runIneq("generate -n 40 --seed 7 -j 8 --json --out eight");
    ASSERT_EQ(eight.status, 0) << eight.err;
    const auto a = jsonLines(one.out), b = jsonLines(eight.out);
    ASSERT_EQ(a.size(), std::size_t(n));
    ASSERT_EQ(b.size(), std::size_t(n));

    std::set<std::string> distinct;
    int rated = 0;
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(numbered(i + 1));
        const std::string text = dir.read(numbered(i + 1));
        EXPECT_EQ(text.size(), 15u * 7u);
        EXPECT_EQ(dir.read("eight/" + numbered(i + 1)), text);
        distinct.insert(text);

        EXPECT_EQ(a[i]["file"], numbered(i + 1));
        EXPECT_TRUE(endsWith(b[i]["file"].get<std::string>(), numbered(i + 1))) << b[i]["file"];
        for (const char* key : {"seed", "techniques", "givens", "signs", "attempts"}) EXPECT_EQ(a[i][key], b[i][key]) << key;

        const auto [givens, signs] = clueCounts(text);
        EXPECT_EQ(a[i]["givens"], givens);
        EXPECT_EQ(a[i]["signs"], signs);
        EXPECT_TRUE(a[i]["seed"].is_number_unsigned());
        EXPECT_GE(a[i]["attempts"].get<int>(), 1);
        int last = -1;
        for (const auto& t : a[i]["techniques"]) {
            const int at = ratingPosition(t.get<std::string>());
            EXPECT_GT(at, last) << "techniques out of rating order: " << a[i]["techniques"];
            last = at;
        }
        rated += !a[i]["techniques"].empty();
    }
    EXPECT_GT(int(distinct.size()), n - 3);
    EXPECT_GT(rated, 0);

    // The rating read back from the files, a missing one in the middle and one no technique solves
    // at the end.
    std::string empty;
    for (int i = 0; i < 15; ++i) empty += "00000\r\n";
    dir.write("empty.txt", empty);
    std::string files;
    for (int i = 1; i <= n; ++i) files += " " + numbered(i) + (i == 20 ? " missing.txt" : "");
    CliResult r = runIneq("rate --json" + files + " empty.txt");
    EXPECT_EQ(r.status, 1);
    const auto rates = jsonLines(r.out);
    ASSERT_EQ(rates.size(), std::size_t(n + 2));
    EXPECT_EQ(rates[n + 1]["file"], "empty.txt");
    EXPECT_EQ(rates[n + 1]["solved"], false);
    EXPECT_EQ(rates[n + 1]["techniques"], nlohmann::json::array());
    for (int i = 0, line = 0; i < n; ++i, ++line) {
        if (i == 20) {
            EXPECT_EQ(rates[line]["file"], "missing.txt");
            EXPECT_TRUE(rates[line].contains("error"));
            ++line;
        }
        EXPECT_EQ(rates[line]["file"], numbered(i + 1));
        EXPECT_EQ(rates[line]["solved"], true) << numbered(i + 1);
        EXPECT_EQ(rates[line]["techniques"], a[i]["techniques"]) << numbered(i + 1);
    }
}

TEST_F(GenerateCommand, ExistingFilesAreKeptUnlessForced) {
    dir.write("0002.txt", "keep me");
    CliResult kept = runIneq("generate -n 3 --seed 5");
    EXPECT_EQ(kept.status, 1);
    EXPECT_NE(kept.err.find("0002.txt"), std::string::npos) << kept.err;
    EXPECT_EQ(dir.read("0002.txt"), "keep me");

    CliResult forced = runIneq("generate -n 3 --seed 5 --force");
    EXPECT_EQ(forced.status, 0) << forced.err;
    fs::create_directory(dir.path() / "fresh");
    ASSERT_EQ(runIneq("generate -n 3 --seed 5 --out fresh").status, 0);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(dir.read(numbered(i)), dir.read("fresh/" + numbered(i))) << numbered(i);
}

TEST_F(GenerateCommand, NeedsKeepsOnlyPuzzlesRatedWithEveryListedTechnique) {
    CliResult bad = runIneq("generate -n 2 --needs mc,zz");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("zz"), std::string::npos) << bad.err;
    EXPECT_EQ(bad.out, "");
    EXPECT_FALSE(fs::exists(dir.path() / numbered(1)));

    CliResult r = runIneq("generate -n 2 --seed 9 --needs ch,cc --json");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = jsonLines(r.out);
    ASSERT_EQ(lines.size(), 2u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& t = lines[i]["techniques"];
        EXPECT_NE(std::find(t.begin(), t.end(), "cc"), t.end()) << t;
        EXPECT_NE(std::find(t.begin(), t.end(), "ch"), t.end()) << t;
        EXPECT_EQ(lines[i]["file"], numbered(int(i) + 1));
    }
    EXPECT_TRUE(fs::exists(dir.path() / numbered(2)));
    EXPECT_FALSE(fs::exists(dir.path() / numbered(3)));
    // Kept candidates made beyond the count were written ahead; they must not stay behind.
    EXPECT_EQ(hiddenIn(dir.path()), std::vector<std::string>{});
}

// Ctrl-C part-way: the program ends with 130, the files written are whole puzzles numbered from 1
// without a gap, and no temporary file stays behind.
TEST_F(GenerateCommand, InterruptedRunLeavesWholeNumberedFilesOnly) {
    fs::create_directory(dir.path() / "many");
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execl(INEQ_CLI, INEQ_CLI, "generate", "-n", "20000", "-j", "4", "--seed", "3", "--out", "many",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    auto count = [&] {
        return std::distance(fs::directory_iterator(dir.path() / "many"), fs::directory_iterator());
    };
    for (int i = 0; i < 600 && count() < 30; ++i) usleep(50 * 1000);
    kill(pid, SIGINT);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130);
    EXPECT_EQ(hiddenIn(dir.path() / "many"), std::vector<std::string>{});
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path() / "many")) names.insert(entry.path().filename().string());
    ASSERT_GE(names.size(), 1u);
    int i = 0;
    for (const std::string& name : names) {
        char expected[16];
        std::snprintf(expected, sizeof expected, "%05d.txt", ++i);
        ASSERT_EQ(name, expected);
        Board b;
        EXPECT_NO_THROW(readPuzzle((dir.path() / "many" / name).string(), b)) << name;
    }
}

}  // namespace
}  // namespace ineq::test
