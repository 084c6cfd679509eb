// The position file: the round trip, the refusals with their file and line, the writer that never
// writes over a puzzle, and the folder where a puzzle's position is kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/masks.h"
#include "model/puzzle_file.h"
#include "play/position_file.h"
#include "tests/play/play_fixtures.h"
#include "tests/support/random_puzzle.h"
#include "tests/support/session.h"

namespace ineq::test {
namespace {

namespace fs = std::filesystem;

// Checks position files at three levels: text to position and back, reading and writing files, and
// the store that picks a file for each puzzle. The text tests call parsePosition and positionText
// directly and need no disk, apart from the sample puzzle and the docs. The file tests work in a
// ScratchDir, and the store tests set XDG_STATE_HOME and HOME through EnvironmentVariable, which
// restores them when the test ends. Those variables belong to the whole process, so these tests
// must not run in parallel threads.
const std::string kPairs = std::string(INEQ_SOURCE_DIR) + "/puzzles/pairs.txt";

// The tests depend on this puzzle's cells: a1, b2, c4 and d5 must be empty, because they are given
// entries or marks below.
Board pairsPuzzle() {
    Board b;
    readPuzzle(kPairs, b);
    return b;
}

// Random positions that fit random puzzles survive the text unchanged, the puzzle too.
TEST(PositionFile, RoundTrip) {
    // The fixed seed makes a failure repeatable.
    std::mt19937 rng(3);
    for (int i = 0; i < 300; ++i) {
        const Board puzzle = puzzleFor(randomLatinSquare(rng), rng, 0.3, 0.4);
        Position p;
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r) {
                if (puzzle.givens[c][r] != 0) continue;
                // A cell gets a digit or marks, never both, because the reader refuses marks on a
                // cell with a digit. The mask may come out as 0, which is simply a cell without
                // marks.
                if (rng() % 3 == 0) p.entered[c][r] = Int(1 + rng() % 5);
                else p.marks[c][r] = unsigned(rng()) & kAllDigits;
            }
        // Reaches about 4.29 million million milliseconds, far beyond 32 bits, so a time narrowed
        // on the way through the text would show up here.
        p.elapsedMs = std::int64_t(rng()) * 1000 + rng() % 1000;
        p.hintsUsed = int(rng() % 50);
        const std::string text = positionText(puzzle, p);
        const SavedPosition back = parsePosition(text, "x.position");
        ASSERT_TRUE(back.position == p) << text;
        // The puzzles are compared by their game IDs, the form in which the file holds them.
        ASSERT_EQ(gameIdOf(back.puzzle), gameIdOf(puzzle));
    }
}

// The example under "## Positions" in docs/files.md is a position file as the writer writes it.
TEST(PositionFile, TheDocsExampleIsWhatTheWriterWrites) {
    std::ifstream readme(std::string(INEQ_SOURCE_DIR) + "/docs/files.md");
    std::string text, line;
    bool section = false, inside = false;
    while (std::getline(readme, line)) {
        // Each heading of this level switches the section on or off, so fenced blocks under other
        // headings are passed over.
        if (line.starts_with("## ")) section = line == "## Positions";
        // Ordinary lines are kept only between the fences. The first fence in the section opens
        // the example and the second ends the search, so later blocks do not count.
        if (!section || !line.starts_with("```")) {
            if (inside) text += line + "\n";
            continue;
        }
        if (inside) break;
        inside = true;
    }
    // A moved document or a renamed heading leaves the text empty; stopping here gives that reason
    // instead of a parse error.
    ASSERT_FALSE(text.empty()) << "no example under ## Positions";
    const SavedPosition saved = parsePosition(text, "docs/files.md");
    // Reading and writing again must give the same text, so the example has to keep the writer's
    // line order and spacing too.
    EXPECT_EQ(positionText(saved.puzzle, saved.position), text);
    EXPECT_EQ(gameIdOf(saved.puzzle), gameIdOf(pairsPuzzle()));
    // 754000 ms is 12 minutes 34 seconds.
    EXPECT_EQ(saved.position.elapsedMs, 754000);
    EXPECT_EQ(saved.position.hintsUsed, 2);
    // Nothing entered and no marks: the lists are empty.
    EXPECT_EQ(positionText(saved.puzzle, Position{}),
              "ineq position 1\npuzzle " + gameIdOf(saved.puzzle) + "\nentered\nmarks\ntime 0\nhints 0\n");
}

TEST(PositionFile, ReadsWhatAPersonMightWrite) {
    const Board puzzle = pairsPuzzle();
    // The marks stand before the puzzle line in this text, so checking them against the givens has
    // to wait until the puzzle is known.
    const std::string id = gameIdOf(puzzle);
    // CR LF, blank lines, lines in another order, blanks and tabs around items, lines left out.
    const SavedPosition saved = parsePosition("ineq position 1\r\n\r\nmarks  b2=125\t d5=34 \r\nhints 3\r\npuzzle  " +
                                                  id + " \r\nentered a1=2\r\n",
                                              "hand.position");
    // The text has no time line, so the expected position keeps the default time.
    EXPECT_TRUE(saved.position == [&] {
        Position p = positionOf(puzzle, "a1=2", "b2=125 d5=34");
        p.hintsUsed = 3;
        return p;
    }());
}

TEST(PositionFile, RefusalsNameTheFileAndTheLine) {
    const std::string id = gameIdOf(pairsPuzzle());  // a1 is empty, a5 holds the given 1
    const std::string head = "ineq position 1\npuzzle " + id + "\n";
    struct Case {
        std::string text;
        std::string error;
    };
    // Faults of a single line name that line, while an empty text or a missing puzzle line names
    // only the file. The time of twenty nines is too large for 64 bits and must be refused like
    // any other bad number.
    const Case cases[] = {
        {"", "p.position: empty, not a position file"},
        {"hello\n", "p.position line 1: not a position file (it starts with 'ineq position 1')"},
        {"ineq position 2\npuzzle " + id + "\n",
         "p.position line 1: version '2' of the position file; this program reads version 1"},
        {"ineq position 1\nentered a1=2\n", "p.position: no 'puzzle' line"},
        {"ineq position 1\npuzzle 5:1,2\n", "p.position line 2: "},
        {head + "colour red\n", "p.position line 3: unknown line 'colour'"},
        {head + "entered a1=2\nentered a2=3\n", "p.position line 4: a second 'entered' line (the first is line 3)"},
        {head + "entered a5=2\n", "p.position line 3: a5=2: a5 holds a given"},
        {head + "entered a1=6\n", "p.position line 3: a1=6: the digits must be 1 to 5"},
        {head + "entered a1=0\n", "p.position line 3: a1=0: the digits must be 1 to 5"},
        {head + "entered a1=23\n", "p.position line 3: a1=23: one digit 1 to 5 a cell"},
        {head + "entered a1=2 a1=3\n", "p.position line 3: a1=3: a1 is entered twice"},
        {head + "entered f1=2\n", "p.position line 3: f1=2: no cell 'f1' (cells are a1 to e5)"},
        {head + "entered a1\n", "p.position line 3: a1: not CELL=DIGIT"},
        {head + "entered a1=\n", "p.position line 3: a1=: no digit after '='"},
        {head + "entered a1=2\nmarks a1=34\n", "p.position line 4: a1=34: a1 holds a digit, so it shows no marks"},
        {head + "marks a5=34\n", "p.position line 3: a5=34: a5 holds a digit, so it shows no marks"},
        {head + "marks b2=121\n", "p.position line 3: b2=121: 1 twice"},
        {head + "marks b2=12 b2=3\n", "p.position line 3: b2=3: b2 is listed twice"},
        {head + "marks b2=7\n", "p.position line 3: b2=7: the digits must be 1 to 5"},
        {head + "time -5\n", "p.position line 3: the time must be a whole number of milliseconds"},
        {head + "time 99999999999999999999\n", "p.position line 3: the time must be a whole number of milliseconds"},
        {head + "time 12s\n", "p.position line 3: the time must be a whole number of milliseconds"},
        {head + "hints two\n", "p.position line 3: the hints must be a whole number"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.text);
        try {
            parsePosition(t.text, "p.position");
            // Reached only if the text was accepted. An exception of another type is not caught
            // below and fails the test as well.
            ADD_FAILURE() << "read";
        } catch (const PositionFileError& e) {
            EXPECT_EQ(std::string(e.what()).substr(0, t.error.size()), t.error);
            EXPECT_EQ(e.name, "p.position");
        }
    }
}

TEST(PositionFile, ReaderRefusesWhatIsNoPositionFile) {
    ScratchDir dir;
    // A missing file has an error of its own, so a caller can tell it from a file that is there
    // but cannot be used.
    EXPECT_THROW(readPosition("missing.position"), FileNotFound);
    fs::create_directory("folder.position");
    EXPECT_THROW(readPosition("folder.position"), PositionFileError);
    // The first line is 16 bytes long, so the blank lines bring the file to 16 bytes over the
    // limit.
    dir.write("long.position", "ineq position 1\n" + std::string(kMaxPositionFileBytes, '\n'));
    EXPECT_THROW(readPosition("long.position"), PositionFileError);
    // A puzzle file is no position file.
    fs::copy_file(kPairs, "pairs.position");
    EXPECT_THROW(readPosition("pairs.position"), PositionFileError);
}

TEST(PositionFile, NeverWrittenOverAPuzzle) {
    ScratchDir dir;
    const Board puzzle = pairsPuzzle();
    const Position p = positionOf(puzzle, "a1=2");
    const std::string pairsText = dir.read(kPairs);
    // Not a position file's name.
    EXPECT_THROW(writePosition("game.txt", puzzle, p), SaveFailed);
    // The name is refused before anything is created, so no empty file stays behind.
    EXPECT_FALSE(fs::exists("game.txt"));
    // A puzzle under a position's name stays as it was.
    fs::copy_file(kPairs, "pairs.position");
    // The name is right this time; it is the content already there that must stop the write.
    EXPECT_THROW(writePosition("pairs.position", puzzle, p), SaveFailed);
    EXPECT_EQ(dir.read("pairs.position"), pairsText);
    // A link to a puzzle is replaced by the file; the puzzle it named stays.
    fs::copy_file(kPairs, "pairs.txt");
    fs::create_symlink("pairs.txt", "link.position");
    writePosition("link.position", puzzle, p);
    // Reading through the link also gives a puzzle, yet this write succeeds, because it replaces
    // the link itself and does not follow it to pairs.txt.
    EXPECT_EQ(dir.read("pairs.txt"), pairsText);
    EXPECT_FALSE(fs::is_symlink("link.position"));
    EXPECT_TRUE(readPosition("link.position").position == p);
    // An older position is replaced.
    writePosition("link.position", puzzle, Position{});
    // The empty position differs from the one saved before, so equality shows that the second
    // write took effect.
    EXPECT_TRUE(readPosition("link.position").position == Position{});
}

// Sets an environment variable for the test's span, putting back what was there.
class EnvironmentVariable {
public:
    // A null value unsets the variable. Only the pointer to the name is kept, so the name must
    // outlive the object, as a literal does.
    EnvironmentVariable(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        // The text is copied because a later setenv or unsetenv may invalidate what getenv
        // returned; the check is needed since a string cannot be built from null.
        if (old != nullptr) old_ = old;
        // Tells a variable that was unset from one that was set to nothing, which old_ alone
        // cannot do.
        had_ = old != nullptr;
        if (value != nullptr) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvironmentVariable() {
        if (had_) setenv(name_, old_.c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(PositionStore, TheFolderFromTheEnvironment) {
    struct Case {
        const char* state;
        const char* home;
        const char* folder;
    };
    // An absolute state folder wins and otherwise the home folder is used. With both variables
    // empty or both unset there is no folder, and the result is an empty string.
    const Case cases[] = {
        {"/var/state", "/home/me", "/var/state/ineq/positions/"},
        {"relative", "/home/me", "/home/me/.local/state/ineq/positions/"},  // only an absolute one counts
        {nullptr, "/home/me", "/home/me/.local/state/ineq/positions/"},
        {"", "", ""},
        {nullptr, nullptr, ""},
    };
    for (const Case& t : cases) {
        // A null pointer must not reach std::string, so unset variables are shown by a word.
        SCOPED_TRACE(std::string(t.state ? t.state : "(unset)") + " " + (t.home ? t.home : "(unset)"));
        // Both objects live for one turn of the loop, so each case starts from the real
        // environment.
        EnvironmentVariable state("XDG_STATE_HOME", t.state), home("HOME", t.home);
        EXPECT_EQ(positionFolder(), t.folder);
        // Without a folder there is no path either: it is empty, not a bare file name that would
        // land in the working directory.
        EXPECT_EQ(positionPath(gameIdOf(Board{})).empty(), *t.folder == '\0');
    }
}

TEST(PositionStore, OneFileAPuzzleHoweverItsIdIsWritten) {
    EnvironmentVariable state("XDG_STATE_HOME", "/state");
    const std::string id = gameIdOf(pairsPuzzle());
    const std::string path = positionPath(id);
    // The file name is 16 characters followed by the 9 of ".position", whatever the length of the
    // ID.
    ASSERT_EQ(path.size(), std::string("/state/ineq/positions/").size() + 16 + 9);
    EXPECT_TRUE(path.starts_with("/state/ineq/positions/"));
    EXPECT_TRUE(path.ends_with(".position"));
    // The peer's level in the size, no last comma, blanks around: the same puzzle, the same file.
    std::string other = "  5dx:" + id.substr(2, id.size() - 3) + "\n";
    // The substr above drops the first two characters, the size and its colon, and the last comma.
    // The path must therefore come from the puzzle the ID describes and not from its spelling.
    EXPECT_EQ(positionPath(other), path);
    Board changed = pairsPuzzle();
    changed.givens[4][4] = 2;
    // One changed given is another puzzle and needs a file of its own.
    EXPECT_NE(positionPath(gameIdOf(changed)), path);
    // An ID that cannot be read is an error, so no path is made up for it.
    EXPECT_THROW(positionPath("5:9,"), GameIdError);
}

TEST(PositionStore, SavedAndResumed) {
    ScratchDir dir;
    // The temporary path dies at the end of this statement, which is fine because setenv copies
    // the value.
    EnvironmentVariable state("XDG_STATE_HOME", (dir.path() / "state").c_str());
    const Board puzzle = pairsPuzzle();
    // Nothing saved yet, not even the folder, is the normal start of a puzzle and no error.
    EXPECT_FALSE(loadPosition(puzzle).has_value());
    Position p = positionOf(puzzle, "a1=2 c4=1", "b2=34");
    p.elapsedMs = 61000;
    p.hintsUsed = 1;
    savePosition(puzzle, p);  // the folders are made
    ASSERT_TRUE(fs::is_directory(dir.path() / "state/ineq/positions"));
    const std::optional<Position> back = loadPosition(puzzle);
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(*back == p);
    // A position of another puzzle under this name (two IDs of one hash) is none of this puzzle's.
    Board other = puzzle;
    other.givens[4][4] = 2;
    writePosition(positionPath(gameIdOf(puzzle)), other, Position{});
    // The name matches but the puzzle inside does not, so loading has to compare the puzzle in the
    // file and return nothing when it differs.
    EXPECT_FALSE(loadPosition(puzzle).has_value());
    // A damaged file is told, not taken for a new game.
    dir.write("state/ineq/positions/" + fs::path(positionPath(gameIdOf(puzzle))).filename().string(), "ineq position 1\n");
    // The file has its first line but no puzzle line. Returning nothing here would look like a new
    // game, and the next save could replace what the player had.
    EXPECT_THROW(loadPosition(puzzle), PositionFileError);
}

TEST(PositionStore, SavingWithoutAFolderIsRefused) {
    // HOME has to go as well, or the store would fall back to the folder under it.
    EnvironmentVariable state("XDG_STATE_HOME", nullptr), home("HOME", nullptr);
    // Saving throws, since otherwise the player would believe the position was kept; loading only
    // reports that there is none, so a game can still begin.
    EXPECT_THROW(savePosition(pairsPuzzle(), Position{}), SaveFailed);
    EXPECT_FALSE(loadPosition(pairsPuzzle()).has_value());
}

}  // namespace
}  // namespace ineq::test
