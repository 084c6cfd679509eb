// `ineq generate` and `ineq rate`: reproducible files whatever the jobs, JSON Lines, the filter, the
// rating read back from the files; runs stopped by a signal, concurrent runs, their temporary files,
// and the progress bar on a terminal.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <fcntl.h>
#include <pty.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/names.h"
#include "model/puzzle_file.h"
#include "tests/support/cli_run.h"
#include "tests/support/session.h"
#include "tests/support/technique_case.h"

namespace ineq::test {
namespace {

namespace fs = std::filesystem;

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
        for (const char* key : {"index", "seed", "techniques", "givens", "signs", "attempts"}) EXPECT_EQ(a[i][key], b[i][key]) << key;

        const auto [givens, signs] = clueCounts(text);
        EXPECT_EQ(a[i]["givens"], givens);
        EXPECT_EQ(a[i]["signs"], signs);
        EXPECT_EQ(a[i]["index"], i + 1);
        EXPECT_TRUE(a[i]["seed"].is_string());
        EXPECT_GE(a[i]["attempts"].get<int>(), 1);
        int last = -1;
        for (const auto& t : a[i]["techniques"]) {
            const int at = ratingPositionOf(t.get<std::string>());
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
    for (int i = 1; i <= n; ++i) {
        files += ' ' + numbered(i);
        if (i == 20) files += " missing.txt";
    }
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

// Starts ineq with these arguments in the current directory, its stdout to out and its stderr to err
// (each /dev/null when < 0).
pid_t startIneq(const std::vector<std::string>& args, int out, int err = -1) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const int null = open("/dev/null", O_WRONLY);
    dup2(out < 0 ? null : out, STDOUT_FILENO);
    dup2(err < 0 ? null : err, STDERR_FILENO);
    std::vector<char*> argv{const_cast<char*>(INEQ_CLI)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(INEQ_CLI, argv.data());
    _exit(127);
}

std::size_t entriesIn(const fs::path& dir) {
    return std::size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// The files of a stopped run: whole puzzles numbered from 1 without a gap.
void expectWholeNumberedFiles(const fs::path& dir) {
    std::set<std::uint64_t> indexes;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        std::uint64_t index = 0;
        ASSERT_TRUE(cli::indexOfName(name, index)) << name;
        indexes.insert(index);
        Board b;
        EXPECT_NO_THROW(readPuzzle((dir / name).string(), b)) << name;
    }
    ASSERT_GE(indexes.size(), 1u);
    EXPECT_EQ(*indexes.rbegin(), indexes.size()) << "a gap in the numbers";
}

// The exit status of the child once it has ended, or -1 when it goes on past seconds (it is then
// killed): a bound far above what the run needs, so that only a run that does not stop fails it.
int statusWithin(pid_t pid, int seconds) {
    for (int waited = 0; waited < seconds * 20; ++waited) {
        int status = 0;
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (ended < 0) return -1;
        usleep(50 * 1000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

// Ctrl-C or a termination part-way, into plain or directed constructions: the program ends with
// 128 + the signal, the files written are whole puzzles numbered from 1 without a gap, and no
// temporary file stays behind.
TEST_F(GenerateCommand, StoppedRunLeavesWholeNumberedFilesOnly) {
    const std::vector<std::vector<std::string>> runs = {
        {"-n", "20000", "-j", "4", "--seed", "3"},
        {"-n", "100000", "-j", "4", "--seed", "3", "--needs", "fc"},
    };
    for (const auto& run : runs)
        for (const int sig : {SIGINT, SIGTERM}) {
            SCOPED_TRACE(std::string(strsignal(sig)) + " after -n " + run[1]);
            const fs::path many = dir.path() / ("many" + std::to_string(sig) + "-" + run[1]);
            fs::create_directory(many);
            std::vector<std::string> args = {"generate", "--out", many.string()};
            args.insert(args.end(), run.begin(), run.end());
            const pid_t pid = startIneq(args, -1);
            ASSERT_GT(pid, 0);
            for (int i = 0; i < 600 && entriesIn(many) < 30; ++i) usleep(50 * 1000);
            kill(pid, sig);
            // Bounded far above the milliseconds a stop takes, so that only a run that goes on fails.
            EXPECT_EQ(statusWithin(pid, 60), 128 + sig);
            EXPECT_EQ(hiddenIn(many), std::vector<std::string>{});
            expectWholeNumberedFiles(many);
        }
}

// The reader of the listing goes away (`| head -2`): the run stops as after Ctrl-C.
TEST_F(GenerateCommand, ClosedOutputStopsTheRunCleanly) {
    fs::create_directory(dir.path() / "many");
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    const pid_t pid = startIneq({"generate", "-n", "20000", "-j", "4", "--seed", "3", "--out", "many"}, fds[1]);
    ASSERT_GT(pid, 0);
    close(fds[1]);
    std::string got;
    char buf[256];
    for (long n; std::count(got.begin(), got.end(), '\n') < 2 && (n = read(fds[0], buf, sizeof buf)) > 0;)
        got.append(buf, std::size_t(n));
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGPIPE);
    EXPECT_EQ(hiddenIn(dir.path() / "many"), std::vector<std::string>{});
    expectWholeNumberedFiles(dir.path() / "many");
}

// A write to standard output that fails (a full disk) stops the whole run there, in every format:
// status 1 with one message, the files named so far whole and no temporary file left. Making all
// the puzzles asked for would take minutes, and the files run would leave thousands.
TEST_F(GenerateCommand, FailedOutputStopsTheRun) {
    fs::create_directory("many");
    const std::vector<std::vector<std::string>> runs = {
        {"generate", "-n", "5000", "-j", "2", "--out", "many"},
        {"generate", "-n", "1000000", "-j", "2", "--format", "ids"},
        {"generate", "-n", "1000000", "-j", "2", "--format", "jsonl", "--needs", "fc"},
    };
    for (const auto& args : runs) {
        SCOPED_TRACE(args[5] + " " + args[6]);
        const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
        const int err = open("err.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(full, 0);
        const pid_t pid = startIneq(args, full, err);
        close(full);
        close(err);
        EXPECT_EQ(statusWithin(pid, 120), 1);
        EXPECT_EQ(dir.read("err.txt"), "ineq: cannot write to standard output: No space left on device\n");
    }
    EXPECT_LT(entriesIn("many"), 1000u);
    EXPECT_EQ(hiddenIn("many"), std::vector<std::string>{});
    expectWholeNumberedFiles("many");
}

// True when this machine lets the tests start a process in a PID namespace of its own.
bool pidNamespaces() { return std::system("unshare --pid --fork true >/dev/null 2>&1") == 0; }

// runIneq, the process in a PID namespace of its own.
CliResult runInOwnPidNamespace(const std::string& args) {
    CliResult r;
    const int raw = std::system(("unshare --pid --fork '" INEQ_CLI "' " + args + " >out.txt 2>err.txt").c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = readCaptured("out.txt");
    r.err = readCaptured("err.txt");
    return r;
}

// The name of a run's lock file and of one of its temporary files.
std::string lockOf(const std::string& run) { return ".ineq-generate." + run + ".lock"; }
std::string tempOf(const std::string& run, const std::string& six) { return ".ineq-generate." + run + "-" + six; }

// A run killed outright leaves its lock file and temporaries; the next run into the folder (in a PID
// namespace of its own where the machine allows) removes them and those of any run that holds no lock, and only them:
// the files of a run whose lock is held stay, and so do names that merely look alike.
TEST_F(GenerateCommand, NextRunRemovesTheFilesOfRunsThatHoldNoLock) {
    const fs::path many = dir.path() / "many";
    fs::create_directory(many);
    const pid_t pid = startIneq({"generate", "-n", "20000", "-j", "4", "--seed", "3", "--out", "many"}, -1);
    ASSERT_GT(pid, 0);
    for (int i = 0; i < 600 && entriesIn(many) < 30; ++i) usleep(50 * 1000);
    // Held still until some temporary file is there to be left behind.
    std::vector<std::string> left;
    for (int i = 0; i < 500; ++i) {
        kill(pid, SIGSTOP);
        usleep(2000);
        if ((left = hiddenIn(many)).size() >= 2) break;
        kill(pid, SIGCONT);
        usleep(3000);
    }
    kill(pid, SIGKILL);
    ASSERT_EQ(waitpid(pid, nullptr, 0), pid);
    left = hiddenIn(many);
    ASSERT_GE(left.size(), 2u);
    // One lock file, and temporaries of the same run.
    std::sort(left.begin(), left.end());
    const std::string& lock = left.back();
    ASSERT_EQ(lock.size(), lockOf("RRRRRR").size()) << lock;
    const std::string dead = lock.substr(std::string(".ineq-generate.").size(), 6);
    ASSERT_EQ(lock, lockOf(dead));
    for (std::size_t i = 0; i + 1 < left.size(); ++i) {
        ASSERT_EQ(left[i].size(), tempOf(dead, "XXXXXX").size()) << left[i];
        ASSERT_EQ(left[i].compare(0, tempOf(dead, "").size(), tempOf(dead, "")), 0) << left[i];
    }

    // A live run, as far as anyone can tell: its lock file locked, by this process.
    dir.write("many/" + lockOf("live01"), "");
    dir.write("many/" + tempOf("live01", "abcdef"), "x");
    const int held = open(("many/" + lockOf("live01")).c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    // A run gone without its lock being held, and a temporary whose lock file is gone too.
    dir.write("many/" + lockOf("gone01"), "");
    dir.write("many/" + tempOf("gone01", "abcdef"), "x");
    dir.write("many/" + tempOf("gone02", "abcdef"), "x");
    const std::vector<std::string> alike = {
        ".ineq-generate-" + std::to_string(getpid()) + "-abcdef",  // the files of earlier builds
        tempOf("gone01", "abcde"), tempOf("gone01", "abcdef.txt"), tempOf("gone0", "abcdef"), tempOf("gone01", "abc-ef"),
        ".ineq-generate.gone01.lock.txt", ".ineq-generate.-abcdef", ".0001.txt.abcdef",
    };
    for (const std::string& name : alike) dir.write("many/" + name, "x");
    fs::create_directory(many / tempOf(dead, "ghijkl"));

    const char* const sweep = "generate -n 2 --force --out many";
    const CliResult r = pidNamespaces() ? runInOwnPidNamespace(sweep) : runIneq(sweep);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> expected = alike;
    for (const std::string& name : {tempOf(dead, "ghijkl"), lockOf("live01"), tempOf("live01", "abcdef")})
        expected.push_back(name);
    std::vector<std::string> after = hiddenIn(many);
    std::sort(expected.begin(), expected.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, expected);
    close(held);
}

// Two runs into one folder, the second in another PID namespace (as in a container), where the
// first's process number means nothing: the second removes none of the first's files, so the first
// goes on until it is stopped.
TEST_F(GenerateCommand, ARunInAnotherPidNamespaceLeavesALiveRunsFiles) {
    if (!pidNamespaces()) GTEST_SKIP() << "unshare --pid is not allowed here";
    fs::create_directory("shared");
    const pid_t first = startIneq({"generate", "-n", "200000", "-j", "4", "--seed", "9", "--needs", "fc", "--out", "shared"}, -1);
    ASSERT_GT(first, 0);
    for (int i = 0; i < 600 && entriesIn("shared") < 30; ++i) usleep(50 * 1000);
    int status = 0;
    for (int i = 0; i < 30; ++i) {
        const CliResult second =
            runInOwnPidNamespace("generate -n 2 --first " + std::to_string(900001 + 2 * i) + " --out shared");
        EXPECT_EQ(second.status, 0) << second.err;
        usleep(20 * 1000);
        if (waitpid(first, &status, WNOHANG) == first)
            FAIL() << "the first run ended by itself, with status " << WEXITSTATUS(status);
    }
    kill(first, SIGTERM);
    EXPECT_EQ(statusWithin(first, 60), 128 + SIGTERM) << "the first run stopped before its termination";
    EXPECT_EQ(hiddenIn("shared"), std::vector<std::string>{});
}

// A filter that keeps about one candidate in sixty: the 200 puzzles take more than 10,000 tries,
// more than the four digits of the names can number.
TEST_F(GenerateCommand, TriesPastTheNameWidthStillFinishTheRun) {
    fs::create_directory(dir.path() / "x");
    CliResult r = runIneq("generate -n 200 --needs fc -j 4 --seed 1 --out x");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines(r.out).size(), 200u);
    EXPECT_EQ(entriesIn(dir.path() / "x"), 200u);
    EXPECT_TRUE(fs::exists(dir.path() / "x" / numbered(200)));
}

// Two runs into one folder: each name goes to one run, which lists it and wrote what it holds; the
// later run to reach a taken name stops with status 1.
TEST_F(GenerateCommand, TwoRunsIntoOneFolderNeverOverwriteEachOther) {
    for (const char* d : {"shared", "ref1", "ref2"}) fs::create_directory(dir.path() / d);
    const int n = 300;
    const int outA = open("a.jsonl", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int outB = open("b.jsonl", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const pid_t a = startIneq({"generate", "-n", std::to_string(n), "-j", "2", "--seed", "1", "--json", "--out", "shared"}, outA);
    const pid_t b = startIneq({"generate", "-n", std::to_string(n), "-j", "2", "--seed", "2", "--json", "--out", "shared"}, outB);
    close(outA);
    close(outB);
    int statusA = 0, statusB = 0;
    ASSERT_EQ(waitpid(a, &statusA, 0), a);
    ASSERT_EQ(waitpid(b, &statusB, 0), b);
    ASSERT_TRUE(WIFEXITED(statusA) && WIFEXITED(statusB));
    EXPECT_LE(WEXITSTATUS(statusA), 1);
    EXPECT_LE(WEXITSTATUS(statusB), 1);
    EXPECT_NE(WEXITSTATUS(statusA) + WEXITSTATUS(statusB), 0) << "both runs claim to have written every name";

    ASSERT_EQ(runIneq("generate -n " + std::to_string(n) + " --seed 1 --out ref1").status, 0);
    ASSERT_EQ(runIneq("generate -n " + std::to_string(n) + " --seed 2 --out ref2").status, 0);
    std::set<std::string> listed;
    for (const auto& [jsonl, ref] : {std::pair{"a.jsonl", "ref1/"}, std::pair{"b.jsonl", "ref2/"}})
        for (const auto& line : jsonLines(dir.read(jsonl))) {
            const std::string file = line["file"];
            const std::string name = fs::path(file).filename().string();
            EXPECT_TRUE(listed.insert(name).second) << name << " listed by both runs";
            EXPECT_TRUE(dir.read(file) == dir.read(ref + name)) << jsonl << ": " << file << " holds another run's puzzle";
        }
    EXPECT_EQ(listed.size(), entriesIn(dir.path() / "shared"));
    EXPECT_EQ(hiddenIn(dir.path() / "shared"), std::vector<std::string>{});
}

TEST_F(GenerateCommand, OutDirectoryIsCreatedWithItsParents) {
    CliResult r = runIneq("generate -n 2 --seed 5 --out a/b/c");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines(r.out).size(), 2u);
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "a/b/c/0002.txt"));

    dir.write("plain", "not a folder");
    for (const char* out : {"plain", "plain/sub"}) {
        CliResult bad = runIneq(std::string("generate -n 1 --out ") + out);
        EXPECT_EQ(bad.status, 1) << out;
        EXPECT_NE(bad.err.find(out), std::string::npos) << bad.err;
        EXPECT_EQ(dir.read("plain"), "not a folder");
    }
}

// What a terminal shows of raw output, line by line: CR returns to the start of the line, ESC [ K
// clears from there to its end, and every other character overwrites the one under the cursor.
std::vector<std::string> screenLines(const std::string& raw) {
    std::vector<std::string> shown(1);
    std::size_t column = 0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        std::string& line = shown.back();
        if (raw[i] == '\n') {
            shown.emplace_back();
            column = 0;
        } else if (raw[i] == '\r') {
            column = 0;
        } else if (raw.compare(i, 3, "\033[K") == 0) {
            line.resize(std::min(line.size(), column));
            i += 2;
        } else {
            if (line.size() <= column) line.resize(column + 1, ' ');
            line[column++] = raw[i];
        }
    }
    return shown;
}

// On a terminal the progress bar and the listing share the screen: each listing line stands alone
// on its line, and the bar is drawn at most ten times a second (the first and last draws besides).
TEST_F(GenerateCommand, ProgressBarLeavesTheListingReadableOnATerminal) {
    fs::create_directory(dir.path() / "bar");
    int master = -1;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl(INEQ_CLI, INEQ_CLI, "generate", "-n", "300", "-j", "4", "--seed", "4", "--out", "bar",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string raw;
    char buf[4096];
    for (long n; (n = read(master, buf, sizeof buf)) > 0;) raw.append(buf, std::size_t(n));
    close(master);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << raw;

    int listed = 0, garbled = 0;
    std::string last, firstGarbled;
    for (const std::string& line : screenLines(raw)) {
        if (line.find(".txt:") != std::string::npos) {
            ++listed;
            if (line.compare(0, 4, "bar/") != 0 && garbled++ == 0) firstGarbled = line;
        }
        if (!line.empty()) last = line;
    }
    EXPECT_EQ(listed, 300);
    EXPECT_EQ(garbled, 0) << "listing lines drawn over, the first: " << firstGarbled;
    EXPECT_NE(last.find("300/300"), std::string::npos) << "the bar does not end full: " << last;
    std::size_t draws = 0;
    for (std::size_t at = 0; (at = raw.find("\r[", at)) != std::string::npos; ++at) ++draws;
    EXPECT_GE(draws, 1u);
    EXPECT_LE(double(draws), 10 * seconds + 3) << seconds << " s";
}

}  // namespace
}  // namespace ineq::test
