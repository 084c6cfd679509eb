// `ineq import` and `ineq export`: game IDs to puzzle files and back.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/cli_run.h"
#include "tests/support/fixture_lines.h"
#include "tests/support/session.h"

namespace ineq::test {
namespace {

namespace fs = std::filesystem;

// Checks the built command line program from outside: each test puts IDs or puzzle files in a
// scratch folder, runs the program and compares status, output, error text and file bytes with
// expected values. The constants below pair an ID with the file it stands for, so one pair serves
// both directions. Import turns IDs into files whose names it prints; those names can be fed to
// export, which prints IDs again. Status 0 means all was done, 1 that something failed at run
// time, 2 that the command line was wrong.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every line of a puzzle file is five digits and CR LF; the line end belongs to the constant
// because the comparisons are byte for byte.
const std::string kZeros = "00000\r\n";
// Five empty lines, also used where a block of signs is empty: a file is three such blocks, the
// givens, the signs between columns and the signs between rows.
const std::string kNoGivens = kZeros + kZeros + kZeros + kZeros + kZeros;

// a1 < b1: the only clue.
const std::string kLessId = "5:0,0L,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,";
const std::string kLessFile = kNoGivens + "10000\r\n" + kZeros + kZeros + kZeros + kZeros + kNoGivens;
// 3 in a1 and c2 > c3.
const std::string kDownId = "5:3,0,0,0,0,0,0,0D,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,";
const std::string kDownFile = "30000\r\n" + kZeros + kZeros + kZeros + kZeros + kNoGivens + kZeros +
                              "00200\r\n" + kZeros + kZeros + kZeros;
// b2 holds an unknown letter.
const std::string kBadId = "5:0,0,0,0,0,0,0X,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,";

class GameIdCommands : public ::testing::Test {
protected:
    // The tests mix dir.read and dir.write with plain relative paths, so they count on this folder
    // being the working directory. Each test gets a fresh one, and names such as puzzle.txt can be
    // reused between tests.
    ScratchDir dir;
};

TEST_F(GameIdCommands, SamplePuzzlesExportAndImportBackToTheSameBytes) {
    std::vector<fs::path> samples;
    for (const auto& entry : fs::directory_iterator(INEQ_SOURCE_DIR "/puzzles"))
        if (entry.path().extension() == ".txt") samples.push_back(entry.path());
    // A directory is listed in no fixed order; sorting makes the command line the same on every
    // run.
    std::sort(samples.begin(), samples.end());
    // Without this an empty puzzle folder would leave the loops below with nothing to compare.
    ASSERT_GE(samples.size(), 4u);
    std::string files;
    // The quotes keep a source path with spaces as one argument in the shell.
    for (const fs::path& p : samples) files += " '" + p.string() + "'";

    CliResult exported = runIneq("export" + files);
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.err, "");
    const auto ids = lines(exported.out);
    ASSERT_EQ(ids.size(), samples.size()) << exported.out;

    fs::create_directory("back");
    std::string args;
    for (const std::string& id : ids) args += " '" + id + "'";
    CliResult imported = runIneq("import --out back" + args);
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.err, "");
    const auto written = lines(imported.out);
    // The loop below indexes written by sample, so a short list has to end the test here.
    ASSERT_EQ(written.size(), samples.size()) << imported.out;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        std::string name = std::to_string(i + 1);
        // Pads to four digits: for i = 0 the name is "1", three zeros go before it, and the result
        // is back/0001.txt. The subtraction would wrap round for a number of more than four
        // digits.
        name = "back/" + std::string(4 - name.size(), '0') + name + ".txt";
        EXPECT_EQ(written[i], name);
        EXPECT_EQ(slurp(name), slurp(samples[i])) << samples[i];
    }
}

// The peer's own IDs import, export back to the same bytes, and each is a puzzle with one solution.
TEST_F(GameIdCommands, PeerIdsImportExportUnchangedAndAreUnique) {
    const std::vector<std::string> ids = fixtureLines("peer_ids.txt");
    ASSERT_GE(ids.size(), 40u);
    std::string input;
    // This text is both the input of import and the exact output expected of export, so the order
    // of the IDs is checked along with their spelling.
    for (const std::string& id : ids) input += id + "\n";
    dir.write("ids.txt", input);
    fs::create_directory("d");
    CliResult imported = runIneq("import --out d < ids.txt");
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.err, "");
    const auto written = lines(imported.out);
    ASSERT_EQ(written.size(), ids.size()) << imported.out;
    std::string files;
    for (const std::string& f : written) files += " " + f;

    CliResult exported = runIneq("export" + files);
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.out, input);

    CliResult verified = runIneq("verify" + files);
    EXPECT_EQ(verified.status, 0) << verified.err;
    const auto verdicts = lines(verified.out);
    ASSERT_EQ(verdicts.size(), ids.size()) << verified.out;
    for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(verdicts[i], written[i] + ": unique") << ids[i];
}

TEST_F(GameIdCommands, StandardInputGivesOneIdALine) {
    fs::create_directory("d");
    const std::string badLine = "ineq: standard input line 4: game ID '" + kBadId + "': cell 7 (b2): unknown letter 'X'\n";
    struct Case {
        std::string args, input;
        int status;
        std::vector<std::string> written;  // stdout, then each file holds the ID's puzzle in turn
        std::vector<std::string> contents;
        // Cases that leave this out expect nothing at all on standard error.
        std::string err = "";
    };
    const Case cases[] = {
        // Blank lines are skipped and CR LF is a line end; a bad line leaves its file's gap.
        {"import --out d", "\n" + kLessId + "\r\n \t\n" + kBadId + "\n" + kDownId, 1,
         {"d/0001.txt", "d/0003.txt"}, {kLessFile, kDownFile}, badLine},
        {"import -", kDownId + "\n", 0, {"puzzle.txt"}, {kDownFile}},
        {"import --out d --force -", kLessId + "\n\n" + kDownId + "\n", 0, {"d/0001.txt", "d/0002.txt"},
         {kLessFile, kDownFile}},
        {"import", "\n\n", 0, {}, {}},
        // Only the lone "-" reads standard input; among IDs it is one more bad ID.
        {"import --out d - " + kDownId, kLessId + "\n", 1, {"d/0002.txt"}, {kDownFile},
         "ineq: game ID '-': no '5:' at the start\n"},
    };
    for (const Case& k : cases) {
        dir.write("in.txt", k.input);
        CliResult r = runIneq(k.args + " < in.txt");
        EXPECT_EQ(r.status, k.status) << k.args;
        EXPECT_EQ(r.err, k.err) << k.args;
        ASSERT_EQ(lines(r.out), k.written) << k.args;
        for (std::size_t i = 0; i < k.written.size(); ++i) {
            EXPECT_EQ(dir.read(k.written[i]), k.contents[i]) << k.args << " " << k.written[i];
            // The files go after each case, since import numbers on from the highest file in a
            // folder and the next case expects its own numbers from the start.
            fs::remove(k.written[i]);
        }
        // Dot files count as entries too, so this also fails when a temporary file is left behind.
        EXPECT_TRUE(fs::is_empty("d")) << k.args;
    }
}

// Standard input that cannot be read (here a directory) is told as such, not taken for no IDs.
TEST_F(GameIdCommands, AStandardInputThatCannotBeReadIsAnError) {
    for (const char* args : {"import --out d", "print -o q.pdf -"}) {
        // The shell can open a directory for reading; it is the program's first read that fails.
        const CliResult r = runIneq(std::string(args) + " < /");
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_NE(r.err.find("ineq: cannot read standard input: Is a directory"), std::string::npos) << args << ": " << r.err;
        // Import makes a missing output folder, so its absence shows that the input was read
        // before anything was created.
        EXPECT_FALSE(fs::exists("d")) << args;
    }
}

TEST_F(GameIdCommands, ExportReportsUnreadableFilesAndDoesTheRest) {
    dir.write("less.txt", kLessFile);
    // One line in place of fifteen. The good file stands between two bad ones, so an error before
    // it must not stop the run.
    dir.write("short.txt", "12345\r\n");

    CliResult plain = runIneq("export missing.txt less.txt short.txt");
    EXPECT_EQ(plain.status, 1);
    EXPECT_EQ(plain.out, kLessId + "\n");
    EXPECT_NE(plain.err.find("missing.txt"), std::string::npos) << plain.err;
    EXPECT_NE(plain.err.find("short.txt"), std::string::npos) << plain.err;

    // As with check and rate, JSON Lines carry the error in the file's own line.
    CliResult json = runIneq("export --json less.txt missing.txt");
    EXPECT_EQ(json.status, 1);
    auto out = lines(json.out);
    ASSERT_EQ(out.size(), 2u) << json.out;
    // Compares the whole object, so a further field in the line would fail it.
    EXPECT_EQ(nlohmann::json::parse(out[0]), (nlohmann::json{{"file", "less.txt"}, {"id", kLessId}}));
    const auto failed = nlohmann::json::parse(out[1]);
    EXPECT_EQ(failed["file"], "missing.txt");
    EXPECT_NE(failed["error"].get<std::string>().find("missing.txt"), std::string::npos);
    EXPECT_FALSE(failed.contains("id"));
}

TEST_F(GameIdCommands, OneIdGoesToPuzzleTxtOrOutAndExistingFilesNeedForce) {
    CliResult first = runIneq("import " + kLessId);
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, "puzzle.txt\n");
    EXPECT_EQ(dir.read("puzzle.txt"), kLessFile);

    // A different ID from the first, so that an overwritten file would show in the contents.
    CliResult again = runIneq("import " + kDownId);
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.out, "");
    EXPECT_NE(again.err.find("puzzle.txt exists"), std::string::npos) << again.err;
    EXPECT_EQ(dir.read("puzzle.txt"), kLessFile);

    CliResult forced = runIneq("import --force " + kDownId);
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(dir.read("puzzle.txt"), kDownFile);

    CliResult named = runIneq("import --out mine.txt " + kDownId);
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(named.out, "mine.txt\n");
    EXPECT_EQ(dir.read("mine.txt"), kDownFile);
}

TEST_F(GameIdCommands, ABadIdIsNamedAndTheOthersStillImported) {
    fs::create_directory("batch");
    CliResult r = runIneq("import --out batch " + kLessId + " " + kBadId + " " + kDownId);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "batch/0001.txt\nbatch/0003.txt\n");
    // An ID given as an argument is named without a line number, unlike one from standard input.
    // Cells count along the rows: five in row 1, then a2 and b2, which makes b2 cell 7.
    EXPECT_EQ(r.err, "ineq: game ID '" + kBadId + "': cell 7 (b2): unknown letter 'X'\n");
    EXPECT_EQ(dir.read("batch/0001.txt"), kLessFile);
    EXPECT_FALSE(fs::exists("batch/0002.txt"));
    EXPECT_EQ(dir.read("batch/0003.txt"), kDownFile);
}

TEST_F(GameIdCommands, WhereSeveralIdsGo) {
    fs::create_directory("d");
    dir.write("taken.txt", kLessFile);
    struct Case {
        std::string args;
        int status;
        std::vector<std::string> written;  // the files stdout lists, each holding kDownFile
    };
    // A single ID takes --out as a file name unless it is a folder or ends in a slash; several IDs
    // need a folder, so an existing plain file is refused.
    const Case cases[] = {
        {"import " + kDownId + " " + kDownId, 0, {"0001.txt", "0002.txt"}},
        {"import --out d " + kDownId, 0, {"d/0001.txt"}},
        {"import --out taken.txt " + kDownId + " " + kDownId, 1, {}},
        // A folder that is not there yet is made, its parents too.
        {"import --out new/folder " + kDownId + " " + kDownId, 0, {"new/folder/0001.txt", "new/folder/0002.txt"}},
        {"import --out one/ " + kDownId, 0, {"one/0001.txt"}},
    };
    for (const Case& k : cases) {
        CliResult r = runIneq(k.args);
        EXPECT_EQ(r.status, k.status) << k.args << "\n" << r.err;
        EXPECT_EQ(lines(r.out), k.written) << k.args;
        for (const std::string& f : k.written) EXPECT_EQ(dir.read(f), kDownFile) << k.args << " " << f;
        if (k.status != 0) {
            EXPECT_NE(r.err.find("not a directory"), std::string::npos) << k.args << "\n" << r.err;
        }
        for (const std::string& f : k.written) fs::remove(f);
    }
    EXPECT_EQ(dir.read("taken.txt"), kLessFile);
}

// A second batch into a folder goes on from the highest number there (a gap stays a gap); --first
// numbers from where it says, and a name it finds taken is skipped as ever.
TEST_F(GameIdCommands, ASecondBatchFollowsTheFirst) {
    struct Step {
        std::string args;
        int status;
        std::vector<std::string> written;
    };
    // The steps build on each other and nothing is removed between them. With --first 3 the two
    // IDs get numbers 3 and 4: 0003 is taken, which gives status 1, and 0004 is still written.
    const Step steps[] = {
        {"import --out batch " + kDownId + " " + kLessId, 0, {"batch/0001.txt", "batch/0002.txt"}},
        {"import --out batch " + kLessId, 0, {"batch/0003.txt"}},
        {"import --out batch --first 10 " + kDownId, 0, {"batch/0010.txt"}},
        {"import --out batch " + kDownId + " " + kDownId, 0, {"batch/0011.txt", "batch/0012.txt"}},
        {"import --out batch --first 3 " + kDownId + " " + kDownId, 1, {"batch/0004.txt"}},
        {"import --out single.txt --first 2 " + kDownId, 2, {}},
    };
    for (const Step& step : steps) {
        const CliResult r = runIneq(step.args);
        EXPECT_EQ(r.status, step.status) << step.args << "\n" << r.err;
        EXPECT_EQ(lines(r.out), step.written) << step.args;
    }
    EXPECT_EQ(dir.read("batch/0002.txt"), kLessFile);
    // The step with --first 3 offered the other puzzle for this name, so the old contents show
    // that it was not overwritten.
    EXPECT_EQ(dir.read("batch/0003.txt"), kLessFile);
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator("batch")) files += entry.is_regular_file();
    // Numbers 1 to 4 and 10 to 12.
    EXPECT_EQ(files, 7u);
}

TEST_F(GameIdCommands, UsageErrors) {
    // Export without files is an error, whereas import without IDs reads standard input and so is
    // not listed here.
    for (const char* args : {"export", "export --json", "import --out", "import --bogus"}) {
        CliResult r = runIneq(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.out, "") << args;
    }
}

}  // namespace
}  // namespace ineq::test
