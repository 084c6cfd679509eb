// What every `ineq` command prints: JSON lines that stay valid whatever bytes a name holds, a failed
// write to standard output reported with status 1, usage errors with the tool's prefix, the help
// texts, and counts read with the right noun.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/techniques.h"
#include "tests/support/cli_run.h"
#include "tests/support/session.h"

namespace ineq::test {
namespace {

namespace fs = std::filesystem;

// Drives `ineq` by whole command lines and judges it by exit status, standard output and standard
// error. Each test first makes a ScratchDir, because the commands and the tests name their files
// by relative paths. Commands go through runIneq, which hands back both streams, except in the
// write-failure test, where runIntoFullDevice sends output to a device that refuses it. JSON
// output is parsed line by line, and percentDecoded turns the escaped members back into raw bytes
// for comparison with the names passed in. Expected help lines come partly from the engine's own
// technique table, so a new technique there also needs a help line.
const std::string kSolvable = puzzle("12340\r\n23400\r\n34000\r\n40000\r\n00000\r\n");
// Latin-1 names: the byte E9 alone is not UTF-8.
const std::string kOdd = "caf\xE9.txt";
const std::string kOddMissing = "gone\xE9.txt";
const std::string kOddDir = "out\xE9";

// The bytes a JSON "_bytes" member stands for: %XX is the byte XX, any other character itself.
std::string percentDecoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both hex digits must be present, so a '%' with fewer than two characters after it is
        // copied as it stands. In "caf%E9.txt" the '%' at index 3 gives the byte E9, and i moves
        // on to 5, the last digit, before the loop steps past it.
        if (text[i] == '%' && i + 2 < text.size()) {
            out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

TEST(JsonOutput, NamesThatAreNotUtf8KeepEveryLineValidAndTheBytesRecoverable) {
    ScratchDir dir;
    dir.write("ok.txt", kSolvable);
    dir.write(kOdd, kSolvable);
    fs::create_directory(dir.path() / kOddDir);
    // The quotes keep the shell from touching the odd bytes. A good file comes last, so a command
    // that gave up at the missing one would print too few lines.
    const std::string files = " ok.txt '" + kOdd + "' '" + kOddMissing + "' ok.txt";
    struct Case {
        std::string args;
        int status;
        std::size_t lines;  // at least this many
        std::vector<std::string> oddNames;  // the names, in order, of the lines that hold one
    };
    const Case cases[] = {
        {"check --json -j 2" + files, 1, 4, {kOdd, kOddMissing}},
        {"rate --json" + files, 1, 4, {kOdd, kOddMissing}},
        {"verify --json" + files, 1, 4, {kOdd, kOddMissing}},
        {"export --json" + files, 1, 4, {kOdd, kOddMissing}},
        {"solve --json '" + kOdd + "'", 0, 2, {kOdd}},
        {"generate -n 2 --seed 1 --json --out '" + kOddDir + "'", 0, 2, {kOddDir + "/0001.txt", kOddDir + "/0002.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        CliResult r = runIneq(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        const auto out = lines(r.out);
        ASSERT_GE(out.size(), c.lines) << r.out << r.err;
        std::vector<std::string> odd;
        for (const std::string& line : out) {
            nlohmann::json j;
            ASSERT_NO_THROW(j = nlohmann::json::parse(line)) << line;
            // A line without the bytes member may only be about ok.txt, or name no file at all; an
            // odd name that lost its bytes fails here.
            if (!j.contains("file_bytes")) {
                if (j.contains("file")) {
                    EXPECT_EQ(j["file"], "ok.txt");
                }
                continue;
            }
            const std::string raw = percentDecoded(j["file_bytes"].get<std::string>());
            odd.push_back(raw);
            // The readable member has U+FFFD where the stray byte was.
            std::string shown = raw;
            // Only the first E9 is replaced, which is enough because every odd name here holds
            // exactly one. A decoded name without that byte makes replace throw, which also fails
            // the test.
            shown.replace(shown.find('\xE9'), 1, "\xEF\xBF\xBD");
            EXPECT_EQ(j["file"], shown);
            if (j.contains("error")) {
                ASSERT_TRUE(j.contains("error_bytes")) << line;
                // The error text quotes the file name, so its decoded bytes must contain the same
                // raw name as file_bytes.
                EXPECT_NE(percentDecoded(j["error_bytes"].get<std::string>()).find(raw), std::string::npos) << line;
            }
        }
        // Comparing the whole list catches a line that is missing, doubled or out of order, also
        // when check runs two jobs.
        EXPECT_EQ(odd, c.oddNames);
    }
}

TEST(JsonOutput, OnlyNamesThatAreNotWellFormedUtf8GetTheirBytes) {
    ScratchDir dir;
    struct Case {
        const char* name;
        bool bytes;
    };
    const Case cases[] = {
        {"plain.txt", false},
        {"caf\xC3\xA9.txt", false},          // é
        {"\xE2\x82\xAC.txt", false},         // the euro sign
        {"\xF0\x9F\x98\x80.txt", false},     // a code point beyond the first plane
        {"\xC3", true},                       // cut short at the end
        {"\xE2\x82.txt", true},               // cut short before a dot
        {"\xC0\xAF.txt", true},               // an overlong '/'
        {"\xED\xA0\x80.txt", true},           // a surrogate
        {"\xF4\x90\x80\x80.txt", true},       // above U+10FFFF
        {"\xFF.txt", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // None of these files is created: verify fails with status 1 on each, and its single error
        // line is enough to show how the name is written.
        CliResult r = runIneq(std::string("verify --json '") + c.name + "'");
        EXPECT_EQ(r.status, 1);
        nlohmann::json j;
        ASSERT_NO_THROW(j = nlohmann::json::parse(r.out)) << r.out;
        EXPECT_EQ(j.contains("file_bytes"), c.bytes) << r.out;
        // With stray bytes the name must come back from file_bytes; otherwise the file member must
        // already equal it. A missing file_bytes reads as "", which matches no name.
        EXPECT_EQ(c.bytes ? percentDecoded(j.value("file_bytes", "")) : j["file"].get<std::string>(), c.name) << r.out;
    }
}

// The check writes its lines by hand where a name needs no escaping: every line, whatever the name,
// is what the JSON library itself writes for the same object.
TEST(JsonOutput, CheckLinesAreWhatTheJsonLibraryWrites) {
    ScratchDir dir;
    const std::string names[] = {"plain.txt", "say \"hi\".txt", "back\\slash.txt", "tab\there.txt",
                                 "line\nbreak.txt", "del\x7F.txt", "caf\xC3\xA9.txt", "caf\xE9.txt"};
    std::string args = "check --json -j 2";
    for (const std::string& name : names) {
        dir.write(name, kSolvable);
        args += " '" + name + "'";
    }
    CliResult r = runIneq(args);
    EXPECT_EQ(r.status, 0) << r.err;
    const auto out = lines(r.out);
    ASSERT_EQ(out.size(), std::size(names)) << r.out;
    for (std::size_t i = 0; i < out.size(); ++i) {
        SCOPED_TRACE(names[i]);
        nlohmann::ordered_json j;
        ASSERT_NO_THROW(j = nlohmann::ordered_json::parse(out[i])) << out[i];
        EXPECT_EQ(out[i], j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
        if (!j.contains("file_bytes")) {
            EXPECT_EQ(j["file"], names[i]);
        }
        EXPECT_EQ(j["status"], "solved");
        EXPECT_EQ(j["cells"].size(), 25u);
    }
}

// Two givens 4 in row 1 leave a1 without candidates: every command's JSON gives it as "", the
// check's form, and the text board draws it "-".
TEST(JsonOutput, ACellWithoutCandidatesIsTheEmptyStringInEveryCommand) {
    ScratchDir dir;
    dir.write("two.txt", puzzle("44000\r\n00000\r\n00000\r\n00000\r\n00000\r\n"));
    const std::pair<const char*, const char*> cases[] = {
        {"check --json two.txt", "cells"},
        {"solve --json two.txt", "cells"},
        {"solve --explain --json two.txt", "board"},
        {"hint --json two.txt", "board"},
    };
    for (const auto& [args, member] : cases) {
        SCOPED_TRACE(args);
        const CliResult r = runIneq(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto last = nlohmann::json::parse(lines(r.out).back());
        EXPECT_EQ(last["status"], "contradiction");
        ASSERT_EQ(last[member].size(), 25u);
        EXPECT_EQ(last[member][0], "");
    }
    EXPECT_EQ(lines(runIneq("solve two.txt").out).at(2), "1      -     4  1235  1235  1235");
}

// Runs ineq with standard output on a full device; returns the status, with standard error in err.
int runIntoFullDevice(const std::string& args, std::string& err) {
    const std::string captured = capturePath("err.txt");
    const int raw = std::system(("'" INEQ_CLI "' " + args + " >/dev/full 2>'" + captured + "'").c_str());
    std::ifstream in(captured);
    std::stringstream ss;
    ss << in.rdbuf();
    err = ss.str();
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(WriteFailures, AFullStandardOutputIsReportedInEveryCommand) {
    ScratchDir dir;
    dir.write("ok.txt", kSolvable);
    // Enough lines to fill the output buffer, so that a write fails before the end.
    std::string many;
    for (int i = 0; i < 600; ++i) many += " ok.txt";
    const char* kId = "5:0,0L,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";
    // Short outputs may fail only when the buffer is flushed at the end, the long lists already
    // part-way; both must give the same message and status. Help, version and PNG output are held
    // to this too.
    const std::string cases[] = {
        "check ok.txt",
        "check --json" + many,
        "rate ok.txt",
        "verify" + many,
        "export --json ok.txt",
        "solve --trace ok.txt",
        "generate -n 2 --seed 3",
        std::string("import --out id.txt ") + kId,
        "show ok.txt --png -",
        "--version",
        "check --help",
    };
    for (const std::string& args : cases) {
        SCOPED_TRACE(args);
        std::string err;
        EXPECT_EQ(runIntoFullDevice(args, err), 1);
        EXPECT_NE(err.find("ineq: cannot write to standard output: No space left on device"), std::string::npos) << err;
    }
}

TEST(UsageErrors, CarryTheToolsPrefixAndExitTwo) {
    ScratchDir dir;
    dir.write("ok.txt", kSolvable);
    const char* cases[] = {
        "",
        "paint ok.txt",
        "check",
        "check --bogus ok.txt",
        "show ok.txt",
        "verify --limit x ok.txt",
        "solve --techniques zz ok.txt",
        "check --techniques all,none ok.txt",
        "check --techniques '' ok.txt",
        "hint --png '' ok.txt",
        "show ok.txt --png ''",
        "show ok.txt --svg ''",
    };
    for (const char* args : cases) {
        SCOPED_TRACE(args);
        CliResult r = runIneq(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        ASSERT_FALSE(r.err.empty());
        for (const std::string& line : lines(r.err)) EXPECT_EQ(line.rfind("ineq: ", 0), 0u) << line;
    }
}

// Binary bytes (a PNG, a PDF) are not written to a terminal, as compressors refuse to: the command
// says so and ends as a usage error, having written nothing there. A PNG to a file is still made.
TEST(UsageErrors, BinaryOutputIsNotWrittenToATerminal) {
    ScratchDir dir;
    dir.write("ok.txt", kSolvable);
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string terminal = ptsname(master);
    const std::pair<const char*, int> cases[] = {
        {"show ok.txt --png -", 2},
        {"hint --png - ok.txt", 2},
        {"print ok.txt", 2},
        {"print -o - ok.txt", 2},
        {"show ok.txt --png shot.png", 0},
        {"check ok.txt", 0},
    };
    for (const auto& [args, status] : cases) {
        SCOPED_TRACE(args);
        const std::string err = capturePath("err.txt");
        const int raw = std::system(("'" INEQ_CLI "' " + std::string(args) + " >" + terminal + " 2>'" + err + "'").c_str());
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), status) << readCaptured(err.c_str());
        if (status == 2) {
            EXPECT_NE(readCaptured(err.c_str()).find("not writing a P"), std::string::npos) << readCaptured(err.c_str());
        }
    }
    // What reached the terminal: the check's line alone.
    char got[4096]{};
    const int flags = fcntl(master, F_GETFL);
    fcntl(master, F_SETFL, flags | O_NONBLOCK);
    const long n = read(master, got, sizeof got - 1);
    close(master);
    EXPECT_EQ(std::string(got, n > 0 ? std::size_t(n) : 0), "ok.txt: solved\r\n");
    EXPECT_TRUE(fs::exists("shot.png"));
}

// A first word that is no command, or none, is told as such with the commands there are.
TEST(UsageErrors, AnUnknownCommandIsNamedWithTheCommandsThereAre) {
    ScratchDir dir;
    // The hidden completion command is not among them.
    const std::string commands =
        "(commands: show, check, generate, rate, solve, hint, verify, import, export, print, bench;";
    const std::pair<const char*, std::string> cases[] = {
        {"frobnicate", "ineq: unknown command 'frobnicate' " + commands},
        {"frobnicate check", "ineq: unknown command 'frobnicate' " + commands},
        {"", "ineq: no command given " + commands},
        {"--frob check", "ineq: unknown option '--frob' before the command"},
    };
    for (const auto& [args, said] : cases) {
        SCOPED_TRACE(args);
        const CliResult r = runIneq(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.rfind(said, 0), 0u) << r.err;
    }
}

// The lines of a help text split into blank-separated words.
std::vector<std::vector<std::string>> words(const std::string& text) {
    std::vector<std::vector<std::string>> out;
    for (const std::string& line : lines(text)) {
        std::istringstream in(line);
        std::vector<std::string> w;
        // Extraction skips runs of blanks, so column padding does not matter; a blank line gives
        // an empty word list, which callers must allow for.
        for (std::string s; in >> s;) w.push_back(s);
        out.push_back(w);
    }
    return out;
}

TEST(Help, TechniqueCommandsListEveryCodeWithItsSolverKeyAndName) {
    ScratchDir dir;
    for (const char* command : {"check", "solve", "generate", "rate"}) {
        SCOPED_TRACE(command);
        CliResult r = runIneq(std::string(command) + " --help");
        ASSERT_EQ(r.status, 0) << r.err;
        const auto help = words(r.out);
        for (const Technique& t : kTechniques) {
            // A technique whose solverRow is 0 has no key to show, and its help line must carry
            // "-" in that column.
            const std::string key = t.solverRow != 0 ? std::string(1, t.key) : "-";
            bool found = false;
            for (const auto& w : help) {
                std::string rest;
                // Joins the words from the third on with single blanks, to compare names of
                // several words.
                for (std::size_t i = 2; i < w.size(); ++i) rest += (i > 2 ? " " : "") + w[i];
                // The size check comes first and guards w[0] and w[1]. The name need only begin
                // the rest of the line, so further text may follow it.
                found = found || (w.size() > 2 && w[0] == t.code && w[1] == key && rest.rfind(t.name, 0) == 0);
            }
            EXPECT_TRUE(found) << "no line for " << t.code << "\n" << r.out;
        }
    }
}

TEST(Help, SaysEachDefault) {
    ScratchDir dir;
    const std::string cores = std::to_string(std::max(1u, std::thread::hardware_concurrency()));
    struct Case {
        const char* command;
        std::vector<std::string> mentions;
    };
    const Case cases[] = {
        {"check", {"--techniques TEXT=all", "(the default)", "-j,--jobs INT:INT in [1 - 256]=" + cores}},
        {"solve", {"--techniques TEXT=solver", "solver (the default)", "no forcing extension"}},
        {"hint", {"--techniques TEXT=all", "all (the default)"}},
        {"verify", {"-j,--jobs INT:INT in [1 - 256]=" + cores, "--limit INT:INT in [1 - 2147483647]=2"}},
        {"generate", {"-j defaults to the number of cores (" + cores + " here)"}},
        {"show", {"--scale INT:INT in [1 - 16]=3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        CliResult r = runIneq(std::string(c.command) + " --help");
        ASSERT_EQ(r.status, 0) << r.err;
        for (const std::string& m : c.mentions) EXPECT_NE(r.out.find(m), std::string::npos) << m << "\n" << r.out;
    }
}

TEST(Counts, OneClueReadsInTheSingular) {
    ScratchDir dir;
    fs::create_directory(dir.path() / "json");
    CliResult plain = runIneq("generate -n 3 --seed 1");
    // The same seed gives the same puzzles, so these counts can check the plain listing. The
    // separate folder is needed because generate will not overwrite the first run's files without
    // --force.
    CliResult json = runIneq("generate -n 3 --seed 1 --json --out json");
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(json.status, 0) << json.err;
    const auto p = lines(plain.out), j = lines(json.out);
    ASSERT_EQ(p.size(), 3u);
    ASSERT_EQ(j.size(), 3u);
    // counted(1, "given") is "1 given" and counted(4, "sign") is "4 signs".
    auto counted = [](int n, const std::string& noun) { return std::to_string(n) + " " + noun + (n == 1 ? "" : "s"); };
    bool single = false;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const auto line = nlohmann::json::parse(j[i]);
        const int givens = line["givens"], signs = line["signs"];
        // Records that a singular really occurred; if no count were 1, the comparisons below would
        // pass without ever testing that form.
        single = single || givens == 1 || signs == 1;
        const std::string tail = "(" + counted(givens, "given") + ", " + counted(signs, "sign") + ")";
        // Compares just the end of the line. The min keeps the start from wrapping below zero: a
        // line shorter than the tail is compared whole and fails as a plain mismatch.
        EXPECT_EQ(p[i].substr(p[i].size() - std::min(p[i].size(), tail.size())), tail) << p[i];
    }
    // This seed's first puzzle has a single given.
    EXPECT_TRUE(single);
}

}  // namespace
}  // namespace ineq::test
