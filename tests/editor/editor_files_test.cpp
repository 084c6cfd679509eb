// The editor's start, load and save as a whole program: the first screens, a typed puzzle saved byte
// for byte, a loaded puzzle drawn as its first check leaves it, the save asked again after a bad name
// or a failed write, and the load failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "check/check_puzzle.h"
#include "engine/techniques.h"
#include "model/game_id.h"
#include "model/puzzle_file.h"
#include "tests/editor/editor_run.h"
#include "tests/support/board_builder.h"
#include "tests/support/brute_force.h"
#include "tests/support/session.h"

namespace ineq::test {
namespace {

namespace fs = std::filesystem;

std::string repeated(const std::string& line, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += line;
    return text;
}

// The cursor in the top left cell: its large box green, its small boxes red.
bool cursorAtTopLeft(const Framebuffer& fb) {
    for (int i = 0; i <= 18; ++i)
        if (fb.at(i, 25) != 2 || fb.at(i, 43) != 2 || fb.at(0, 25 + i) != 2 || fb.at(18, 25 + i) != 2) return false;
    for (int i = 0; i <= 9; ++i)
        for (int y0 : {25, 118})
            if (fb.at(170 + i, y0) != 4 || fb.at(170 + i, y0 + 9) != 4 || fb.at(170, y0 + i) != 4 ||
                fb.at(179, y0 + i) != 4)
                return false;
    return true;
}

std::set<std::string> entriesOf(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

TEST(EditorStart, AsksForALoadShowsTheEmptyBoardAndSavesFifteenLinesOfZeros) {
    ScratchDir dir;
    EditorRun e;
    // Keys other than y and n are ignored at both questions, upper case included.
    e.script().keys("qYn").keys("e").keys("xNy").line("empty");
    e.run();
    ASSERT_FALSE(e.pollsAfterScript);
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.beeps(), 0);
    EXPECT_TRUE(e.script().scriptDone());

    const Framebuffer& question = e.key(0).frame;
    EXPECT_EQ(textRow(question, 1), "load a puzzle from a file?");
    EXPECT_EQ(textRow(question, 2), "");

    const Framebuffer& start = e.key(3).frame;  // as the first key of the editing loop is read
    EXPECT_EQ(textRow(start, 1), "Type number in box or 0 to clear box.");
    EXPECT_EQ(textRow(start, 2), "Type i to move up, m to move down.");
    EXPECT_EQ(textRow(start, 3), "Type j to move left, k to move right.");
    EXPECT_EQ(rightText(start, 4), "n  cc:y");
    EXPECT_EQ(rightText(start, 14), "#  fc:n");
    EXPECT_EQ(rightText(start, 21), "");
    EXPECT_EQ(rightText(start, 22), "press e");
    EXPECT_EQ(rightText(start, 23), "to end");
    Board all;
    resetCandidates(all);
    EXPECT_EQ(boardDifference(start, all), "");  // 125 blue candidates, both small grids empty
    EXPECT_TRUE(cursorAtTopLeft(start));

    const Framebuffer& save = e.key(4).frame;
    EXPECT_EQ(textRow(save, 1), "do you want to save this?");
    EXPECT_EQ(textRow(save, 2), "");
    EXPECT_EQ(textRow(save, 3), "");
    EXPECT_EQ(boardDifference(save, all), "");

    EXPECT_EQ(dir.read("empty.txt"), repeated("00000\r\n", 15));
    EXPECT_EQ(entriesOf(dir.path()), std::set<std::string>{"empty.txt"});
}

TEST(EditorStart, NoToTheSaveQuestionWritesNothing) {
    ScratchDir dir;
    EditorRun e;
    e.script().keys("n").keys("3k1").keys("e").keys("n");
    e.run();
    ASSERT_FALSE(e.pollsAfterScript);
    EXPECT_EQ(e.status, 0);
    EXPECT_TRUE(e.script().scriptDone());
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// A puzzle whose solution is the Latin square (2c + r) % 5 + 1, typed in with a few changes on the
// way, saved over an older file of the same name (the replace question answered y), which keeps its mode.
TEST(EditorSave, ATypedPuzzleIsSavedByteForByte) {
    struct Edit {
        int x, y;  // lattice position
        char key;
    };
    const Edit edits[] = {
        {1, 0, '2'}, {1, 0, '1'}, {0, 0, '3'}, {0, 0, '0'}, {0, 0, '1'}, {0, 1, '1'}, {4, 0, '5'},
        {5, 0, '2'}, {4, 1, '2'}, {6, 1, '1'}, {7, 2, '1'}, {4, 3, '1'}, {8, 3, '2'}, {2, 4, '5'},
        {6, 4, '4'}, {8, 5, '1'}, {8, 6, '2'}, {3, 6, '1'}, {2, 7, '1'}, {0, 8, '5'}, {7, 8, '1'},
    };
    const std::string expected = puzzleFile({"10500", "00000", "05040", "00002", "50000",  //
                                             "10200", "00010", "00000", "01000", "00010",  //
                                             "10210", "00102", "00001", "01000", "00000"});
    // Every digit typed belongs to a solution of the puzzle, so the check never refuses one.
    ASSERT_GE(countSolutions(puzzleBoard(expected)), 1);
    std::string keys;
    int x = 0, y = 0;
    for (const Edit& ed : edits) keys += pathTo(x, y, ed.x, ed.y) + ed.key;

    ScratchDir dir;
    dir.write("typed.txt", "an older file\r\n");
    fs::permissions(dir.path() / "typed.txt", fs::perms::owner_read | fs::perms::owner_write);
    EditorRun e;
    e.script().keys("n").keys(keys).keys("e").keys("y").line("typed").keys("y");
    e.run();
    ASSERT_FALSE(e.pollsAfterScript);
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.beeps(), 0);
    EXPECT_TRUE(e.script().scriptDone());
    EXPECT_EQ(dir.read("typed.txt"), expected);
    EXPECT_EQ(fs::status(dir.path() / "typed.txt").permissions(), fs::perms::owner_read | fs::perms::owner_write)
        << "the replaced file lost its mode";
    EXPECT_EQ(entriesOf(dir.path()), std::set<std::string>{"typed.txt"});
}

// The Latin square (c + r) % 5 + 1 with five cells of its top left corner blank, and four signs:
// singles alone fill it.
const std::string kSingles = puzzleFile({"00045", "00451", "34512", "45123", "51234",  //
                                         "00000", "00000", "10000", "02000", "00010",  //
                                         "00010", "00000", "00000", "00000", "00000"});

TEST(EditorSave, ABadNameOrAFailedWriteAsksTheQuestionAgain) {
    struct Case {
        const char* what;
        const char* typed;
        const char* echo;  // the name as echoed after "? ", null when it holds a control character
        bool badName;      // else the write fails
        bool taken = false;  // a file has the name: y to the replace question, the message a line lower
    };
    const Case cases[] = {
        {"a name leaving the directory", "../x", "? ../x", true},
        {"a slash", "a/b", "? a/b", true},
        {"a backslash", "a\\b", "? a\\b", true},
        {"a control character", "a\tb", nullptr, true},
        {"nothing typed", "", "?", true},
        {"only blanks", "   ", "?", true},
        {"a directory of that name", "dir", "? dir", false},
        {"a file without any write bit", "ro", "? ro", false, true},
    };
    // A given and a sign, with the cursor left on the gap, so that the redraw has something to show.
    const std::string edits = "3k1";
    const std::string expectedFile = puzzleFile({"30000", "00000", "00000", "00000", "00000",  //
                                                 "10000", "00000", "00000", "00000", "00000",  //
                                                 "00000", "00000", "00000", "00000", "00000"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        fs::create_directory(dir.path() / "dir.txt");
        dir.write("dir.txt/keep", "kept");
        dir.write("ro.txt", "read only");
        fs::permissions(dir.path() / "ro.txt", fs::perms::owner_read | fs::perms::group_read);
        const bool outsideBefore = fs::exists(dir.path().parent_path() / "x.txt");
        EditorRun e;
        e.script().keys("n").keys(edits).keys("e").keys("y").line(c.typed).keys(c.taken ? "y" : "").keys("q e");
        e.script().keys("y").line("good");
        e.run();
        ASSERT_FALSE(e.pollsAfterScript);
        EXPECT_EQ(e.status, 0);
        EXPECT_EQ(e.beeps(), 1);
        EXPECT_TRUE(e.script().scriptDone());

        // The message, as the first key of the wait is read.
        const Seen& wait = e.firstKey('q');
        EXPECT_EQ(wait.beeps, 1);
        const Framebuffer& m = wait.frame;
        if (c.badName) {
            EXPECT_EQ(textRow(m, 1), "bad filename. press e to finish");
        } else {
            EXPECT_EQ(textRow(m, 1), "do you want to save this?");
            const std::string message = std::string("I can't save a file called ") + c.typed + ".txt";
            const int row = c.taken ? 6 : 5;
            if (c.taken) {
                const std::string question = std::string(c.typed) + ".txt exists. replace it?";
                EXPECT_EQ(textRow(m, 4).substr(0, question.size()), question);
            }
            EXPECT_EQ(textRow(m, row).substr(0, message.size()), message);
            EXPECT_EQ(textRow(m, row + 1).substr(0, 17), "press e to finish");
        }
        EXPECT_EQ(textRow(m, 2), "enter filename (max 8 characters):");
        if (c.echo) {
            EXPECT_EQ(textRow(m, 3), c.echo);
        }

        // After e the question comes again on a screen drawn afresh, the same as the first time.
        const std::size_t firstQuestion = 1 + edits.size() + 1;
        ASSERT_EQ(e.key(firstQuestion).key.ch, 'y');
        // The answer y, the name and Enter, y to the replace question, then "q e".
        const Seen& again = e.key(firstQuestion + 1 + std::string(c.typed).size() + 1 + (c.taken ? 1 : 0) + 3);
        EXPECT_EQ(again.key.ch, 'y');
        EXPECT_EQ(textRow(again.frame, 1), "do you want to save this?");
        EXPECT_EQ(frameDifference(again.frame, e.key(firstQuestion).frame), "");

        EXPECT_EQ(dir.read("good.txt"), expectedFile);
        // Nothing else was written, and the directory in the way is untouched.
        EXPECT_EQ(entriesOf(dir.path()), (std::set<std::string>{"dir.txt", "good.txt", "ro.txt"}));
        EXPECT_EQ(dir.read("ro.txt"), "read only");
        EXPECT_TRUE(fs::is_directory(dir.path() / "dir.txt"));
        EXPECT_EQ(entriesOf(dir.path() / "dir.txt"), std::set<std::string>{"keep"});
        EXPECT_EQ(dir.read("dir.txt/keep"), "kept");
        EXPECT_EQ(fs::exists(dir.path().parent_path() / "x.txt"), outsideBefore);
    }
}

// The same with entries no sign can stand on (the last column across, the last row down) set, one
// of them to a 7, which no reader takes for a sign.
const std::string kOddEntries = puzzleFile({"00045", "00451", "34512", "45123", "51234",  //
                                            "00001", "00007", "10000", "02000", "00012",  //
                                            "00010", "00000", "00000", "00000", "20102"});

TEST(EditorLoad, TheFirstCheckIsDrawnBeforeAnyKeyAndTheFileSavesBackUnchanged) {
    struct Case {
        const char* what;
        std::string text;
        std::string crlf;  // the same puzzle with CR LF line ends, which the save writes; "" when the text has them
    };
    const Case cases[] = {
        {"a puzzle singles solve", kSingles, ""},
        {"entries without a neighbour, one a 7", kOddEntries, ""},
        {"LF line ends, saved back with CR LF", std::regex_replace(kSingles, std::regex("\r\n"), "\n"), kSingles},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string& crlf = c.crlf.empty() ? c.text : c.crlf;
        Solution sol;
        ASSERT_EQ(countSolutions(puzzleBoard(crlf), 2, &sol), 1);
        // Every cell down to its digit of the one solution, entered in the lower grid.
        Board solved = puzzleBoard(crlf);
        for (int col = 0; col < 5; ++col)
            for (int row = 0; row < 5; ++row) {
                for (int k = 1; k <= 5; ++k) solved.cand[col][row][k] = k == sol.digit[col][row];
                solved.cand[col][row][0] = Int(sol.digit[col][row]);
            }
        ScratchDir dir;
        dir.write("two.txt", c.text);
        EditorRun e;
        e.script().keys("y").line("two").keys("e").keys("y").line("two").keys("y");
        e.run();
        ASSERT_FALSE(e.pollsAfterScript);
        EXPECT_EQ(e.status, 0);
        EXPECT_EQ(e.beeps(), 0);
        EXPECT_TRUE(e.script().scriptDone());

        const Framebuffer& first = e.firstKey('e').frame;
        EXPECT_EQ(textRow(first, 1), "Type number in box or 0 to clear box.");
        EXPECT_EQ(rightText(first, 21), "");
        EXPECT_EQ(boardDifference(first, solved), "");
        EXPECT_TRUE(cursorAtTopLeft(first));
        EXPECT_EQ(dir.read("two.txt"), crlf);
    }
}

// A name already taken is replaced only once "NAME exists. replace it?" is answered y, and n goes
// back to the name dialogue as it first stood; the name of the file the puzzle came from asks too.
TEST(EditorSave, ATakenNameIsReplacedOnlyWhenTheUserAgrees) {
    struct Save {
        const char* name;
        const char* answer;  // keys typed at the replace question; "" where none comes
    };
    struct Case {
        const char* what;
        bool load;  // edit mine.txt, else a new puzzle
        std::vector<Save> saves;
        const char* savedAs;  // where the edited puzzle ends up
    };
    const Case cases[] = {
        {"a new name saves without asking", false, {{"fresh", ""}}, "fresh.txt"},
        {"y replaces, other keys are ignored", false, {{"mine", "qY\ny"}}, "mine.txt"},
        {"n goes back to the name dialogue", false, {{"mine", "n"}, {"other", ""}}, "other.txt"},
        {"the loaded file's own name, y", true, {{"mine", "y"}}, "mine.txt"},
        {"the loaded file's own name, n, twice", true, {{"mine", "n"}, {"mine", "Nn"}, {"copy", ""}}, "copy.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        dir.write("mine.txt", kSingles);
        // A 1 in the top left cell, which the loaded puzzle's check still allows there.
        Board edited = c.load ? puzzleBoard(kSingles) : Board{};
        edited.givens[0][0] = 1;
        EditorRun e;
        if (c.load)
            e.script().keys("y").line("mine");
        else
            e.script().keys("n");
        e.script().keys("1").keys("e").keys("y");
        std::vector<std::size_t> nameAt;  // the key that starts each name
        std::size_t next = (c.load ? 1 + 5 : 1) + 3;
        for (const Save& save : c.saves) {
            e.script().line(save.name).keys(save.answer);
            nameAt.push_back(next);
            next += std::string(save.name).size() + 1 + std::string(save.answer).size();
        }
        e.run();
        ASSERT_FALSE(e.pollsAfterScript) << "a question came that the script does not answer";
        EXPECT_EQ(e.status, 0);
        EXPECT_EQ(e.beeps(), 0);
        EXPECT_TRUE(e.script().scriptDone());

        EXPECT_EQ(dir.read(c.savedAs), puzzleText(edited));
        EXPECT_EQ(entriesOf(dir.path()), (std::set<std::string>{"mine.txt", c.savedAs}));
        if (std::string(c.savedAs) != "mine.txt") {
            EXPECT_EQ(dir.read("mine.txt"), kSingles);
        }
        for (std::size_t i = 0; i < c.saves.size(); ++i) {
            const std::string name = std::string(c.saves[i].name) + ".txt";
            EXPECT_EQ(e.key(nameAt[i]).key.ch, c.saves[i].name[0]);
            if (i > 0) {
                EXPECT_EQ(frameDifference(e.key(nameAt[i]).frame, e.key(nameAt[0]).frame), "")
                    << "the name dialogue for " << name << " differs from the first";
            }
            if (*c.saves[i].answer == 0) continue;
            const Framebuffer& asked = e.key(nameAt[i] + name.size() - 4 + 1).frame;
            EXPECT_EQ(textRow(asked, 1), "do you want to save this?");
            EXPECT_EQ(textRow(asked, 2), "enter filename (max 8 characters):");
            EXPECT_EQ(textRow(asked, 3), "? " + std::string(c.saves[i].name));
            const std::string question = name + " exists. replace it?";
            EXPECT_EQ(textRow(asked, 4).substr(0, question.size()), question);
        }
    }
}

// A puzzle handed to the editor (as a shared game ID is) skips the load question and is edited as
// the same puzzle loaded from its file: the same screens at every key and the same file saved.
TEST(EditorLoad, AGivenPuzzleIsEditedAsItsLoadedFile) {
    Board given;
    parseGameId(gameIdOf(puzzleBoard(kSingles)), given);
    ScratchDir dir;
    dir.write("two.txt", kSingles);
    EditorRun loaded, handed;
    loaded.script().keys("y").line("two").keys("k0e").keys("y").line("one");
    handed.puzzle = &given;
    handed.script().keys("k0e").keys("y").line("hand");
    loaded.run();
    handed.run();
    ASSERT_FALSE(handed.pollsAfterScript);
    EXPECT_EQ(handed.status, 0);
    EXPECT_TRUE(handed.script().scriptDone());
    EXPECT_EQ(textRow(handed.key(0).frame, 1), "Type number in box or 0 to clear box.");
    for (char key : {'k', '0', 'e'})
        EXPECT_EQ(frameDifference(handed.firstKey(key).frame, loaded.firstKey(key).frame), "") << "at key " << key;
    EXPECT_EQ(dir.read("hand.txt"), dir.read("one.txt"));
    EXPECT_EQ(dir.read("one.txt").size(), kSingles.size());
}

// Toggling switches on a loaded puzzle redraws the candidates as the check with the new switches
// leaves them. The sample needs the forcing extension, which starts off.
TEST(EditorLoad, SwitchesRedrawTheCandidatesTheirCheckLeaves) {
    std::ifstream in(INEQ_SOURCE_DIR "/puzzles/forcing.txt", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty());
    auto checked = [&](const char* switches) {
        Board b = puzzleBoard(text);
        Engine eng;
        std::string unknown;
        EXPECT_TRUE(parseTechniqueList(switches, eng, unknown)) << unknown;
        checkPuzzle(b, eng);
        return b;
    };
    struct Stage {
        const char* key;       // the key that led here, "" for the first check
        const char* switches;  // the switches then on
    };
    const Stage stages[] = {{"", "solver"}, {"#", "all"}, {"a", "fc"}, {"#", "none"}, {"a", "solver"}};
    // The stages must show different boards for the test to mean anything.
    {
        Board a = checked("solver"), b = checked("all"), n = checked("none");
        ASSERT_NE(candidateCount(a), candidateCount(b)) << "the sample no longer needs the forcing extension";
        ASSERT_NE(candidateCount(a), candidateCount(n));
    }
    ScratchDir dir;
    dir.write("forcing.txt", text);
    EditorRun e;
    e.script().keys("y").line("forcing");
    for (const Stage& s : stages) e.script().keys(s.key);
    e.script().keys("e").keys("n");
    e.run();
    ASSERT_FALSE(e.pollsAfterScript);
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.beeps(), 0);
    const std::size_t firstLoopKey = 1 + std::string("forcing").size() + 1;
    for (std::size_t i = 0; i < std::size(stages); ++i) {
        SCOPED_TRACE(std::string("switches ") + stages[i].switches);
        const Framebuffer& fb = e.key(firstLoopKey + i).frame;
        EXPECT_EQ(boardDifference(fb, checked(stages[i].switches)), "");
        EXPECT_TRUE(cursorAtTopLeft(fb));
    }
}

TEST(EditorLoad, FailuresShowAMessageBeepOnceAndWaitForE) {
    const std::string fourteenLines = kSingles.substr(0, 14 * 7);
    auto withGiven = [](const char* line, int at) {
        std::vector<std::string> lines(15, "00000");
        lines[std::size_t(at)] = line;
        std::string text;
        for (const auto& l : lines) text += l + "\r\n";
        return text;
    };
    struct Case {
        const char* what;
        const char* typed;
        const char* fileName;  // written in the directory when set
        std::string content;
        std::vector<std::pair<int, std::string>> rows;  // text rows expected
        bool directory = false;                          // fileName is made a directory
    };
    const Case cases[] = {
        {"missing file", "gone", nullptr, "",
         {{1, "load a puzzle from a file?"}, {2, "enter filename (max 8 characters):"}, {3, "? gone"}, {4, ""},
          {5, "I can't find a file called gone.txt"}, {6, "press e to finish"}, {7, ""}}},
        {"fewer than 15 lines", "short", "short.txt", fourteenLines,
         {{4, ""}, {5, "not a puzzle file: short.txt"}, {6, "press e to finish"}}},
        {"an empty file", "empty", "empty.txt", "", {{5, "not a puzzle file: empty.txt"}, {6, "press e to finish"}}},
        {"a given 6", "six", "six.txt", withGiven("00600", 2),
         {{5, "not a puzzle file: six.txt"}, {6, "press e to finish"}}},
        {"a given 9 in the last line of givens", "nine", "nine.txt", withGiven("00009", 4),
         {{5, "not a puzzle file: nine.txt"}, {6, "press e to finish"}}},
        {"a picture", "pic", "pic.txt", std::string("\x89PNG\r\n\x1a\n", 8) + repeated("00000\r\n", 15),
         {{5, "not a puzzle file: pic.txt"}, {6, "press e to finish"}}},
        {"a text with words", "words", "words.txt", "# notes\r\n" + repeated("12345\r\n", 15),
         {{5, "not a puzzle file: words.txt"}, {6, "press e to finish"}}},
        {"a directory", "sub", "sub.txt", "", {{5, "not a puzzle file: sub.txt"}, {6, "press e to finish"}}, true},
        {"a name leaving the directory", "../x", nullptr, "",
         {{1, "bad filename. press e to finish"}, {2, "enter filename (max 8 characters):"}, {3, "? ../x"},
          {4, ""}, {5, ""}}},
        {"a backslash in the name", "a\\b", nullptr, "", {{1, "bad filename. press e to finish"}, {5, ""}}},
        {"a control character in the name", "a\x01z", nullptr, "", {{1, "bad filename. press e to finish"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        if (c.directory)
            fs::create_directory(dir.path() / c.fileName);
        else if (c.fileName)
            dir.write(c.fileName, c.content);
        EditorRun e;
        e.script().keys("y").line(c.typed).keys("q w").keys("e");
        e.run();
        ASSERT_FALSE(e.pollsAfterScript);
        EXPECT_EQ(e.status, 1);
        EXPECT_EQ(e.beeps(), 1);
        EXPECT_TRUE(e.script().scriptDone());  // every key up to e was read and ignored
        const Framebuffer& fb = e.firstKey('q').frame;
        for (const auto& [row, text] : c.rows) EXPECT_EQ(textRow(fb, row), text) << "row " << row;
        // The program ended without drawing the editor's screen.
        EXPECT_EQ(frameDifference(e.frame(), fb), "");
    }
}

}  // namespace
}  // namespace ineq::test
