// The solver as a whole program: the name dialogue, the first screen, the switch panel, the failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/game_id.h"
#include "tests/solver/solver_run.h"
#include "tests/support/brute_force.h"
#include "tests/support/session.h"

namespace ineq::test {
namespace {

// A puzzle with a solution (the Latin square (2c + r) % 5 + 1), givens, and signs of both kinds in
// both directions.
const std::string kPuzzle = puzzleFile({"10500", "00000", "05040", "00002", "50000",  //
                                        "10200", "00010", "00000", "01000", "00000",  //
                                        "10010", "00100", "02001", "01000", "00000"});
// No givens and no signs: no technique finds anything, so previews leave the board as it is.
const std::string kEmpty = puzzleFile({"00000", "00000", "00000", "00000", "00000",  //
                                       "00000", "00000", "00000", "00000", "00000",  //
                                       "00000", "00000", "00000", "00000", "00000"});

struct PanelLine {
    char key;
    const char* label;
};
const PanelLine kPanel[10] = {{'n', "cc:"}, {'p', "np:"}, {'w', "hp:"}, {'x', "xw:"}, {'c', "ch:"},
                              {'f', "ii:"}, {'u', "lc:"}, {'l', "mc:"}, {'o', "nl:"}, {'v', "ac:"}};

// From column 33 on.
std::string panelText(const Framebuffer& fb, int row) {
    std::string text = textRow(fb, row);
    return text.size() > 32 ? text.substr(32) : "";
}

TEST(SolverStart, ShowsThePanelAndTheBoardSetUpFromTheGivens) {
    // A solvable puzzle, so that the step e takes finds no contradiction.
    ASSERT_GE(countSolutions(puzzleBoard(kPuzzle)), 1);
    ScratchDir dir;
    dir.write("p1.txt", kPuzzle);
    SolverRun s;
    s.backend.line("p1").keys("e");
    s.run();
    ASSERT_FALSE(s.pollsAfterScript);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.backend.beeps(), 0);
    EXPECT_TRUE(s.backend.scriptDone());

    // e ends without drawing the board again, so the screen is still the first one.
    EXPECT_EQ(frameDifference(s.frame(), startFrame(kPuzzle)), "");
    EXPECT_EQ(textRow(s.frame(), 1), "");
    EXPECT_EQ(textRow(s.frame(), 3), "press space for next solutions");
    EXPECT_EQ(panelText(s.frame(), 22), "press e");
    EXPECT_EQ(panelText(s.frame(), 23), "to end");
}

TEST(SolverStart, SwitchKeysToggleThePanel) {
    struct Case {
        const char* keys;
        const char* on;  // the switch keys expected on afterwards
    };
    const Case cases[] = {
        {"", ""},  // the first screen: every switch off
        {"n", "n"},
        {"v", "v"},
        {"nn", ""},
        {"npwxcfulov", "npwxcfulov"},
        {"a", "npwxcfulov"},
        {"aa", ""},
        {"pa", "npwxcfulov"},
        {"ap", "nwxcfulov"},
        {"apa", "npwxcfulov"},
        {"NPAWVE", ""},  // upper case is ignored, E too
        {"zq#9h", ""},  // keys that are no switch, h included
        {"xh", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("keys \"") + c.keys + "\"");
        ScratchDir dir;
        dir.write("p1.txt", kEmpty);
        SolverRun s;
        s.backend.line("p1").keys(c.keys).keys("e");
        s.run();
        ASSERT_FALSE(s.pollsAfterScript);
        EXPECT_EQ(s.status, 0);
        EXPECT_TRUE(s.backend.scriptDone());
        for (int i = 0; i < 10; ++i) {
            int row = 5 + i;
            bool on = std::string(c.on).find(kPanel[i].key) != std::string::npos;
            EXPECT_EQ(panelText(s.frame(), row),
                      std::string(1, kPanel[i].key) + "  " + kPanel[i].label + (on ? "y" : "n"));
            EXPECT_EQ(textColourAt(s.frame(), row, 33), 15) << "row " << row;
            EXPECT_EQ(textColourAt(s.frame(), row, 36), on ? 15 : 8) << "row " << row;
            EXPECT_EQ(textColourAt(s.frame(), row, 39), on ? 15 : 8) << "row " << row;
        }
        // Switches and previews enter nothing: the board is as it was at the start.
        EXPECT_EQ(frameDifference(s.frame(), startFrame(kEmpty), textArea(5, 14, 33)), "");
    }
}

// A puzzle handed to the program (as a shared game ID is) starts where loading its file starts, and
// the keys after it act alike.
TEST(SolverStart, AGivenPuzzleStartsAsItsLoadedFile) {
    Board given;
    parseGameId(gameIdOf(puzzleBoard(kPuzzle)), given);
    for (const char* keys : {"e", "ah ", "x h"}) {
        SCOPED_TRACE(std::string("keys \"") + keys + "\"");
        ScratchDir dir;
        dir.write("p1.txt", kPuzzle);
        SolverRun loaded, handed;
        loaded.backend.line("p1").keys(keys);
        handed.puzzle = &given;
        handed.backend.keys(keys);
        loaded.run();
        handed.run();
        EXPECT_EQ(handed.pollsAfterScript, loaded.pollsAfterScript);
        EXPECT_EQ(handed.status, loaded.status);
        EXPECT_EQ(frameDifference(handed.frame(), loaded.frame()), "");
        EXPECT_EQ(textRow(handed.frame(), 1), "");
    }
}

// The name typed in the dialogue, read back from the message about the missing file it names.
TEST(SolverDialogue, TypedLinesNameTheFile) {
    struct Case {
        std::vector<const char*> lines;  // one per prompt
        const char* echo;                // the last line as shown after "? "
        const char* fileName;
    };
    const Case cases[] = {
        {{"game"}, "game", "game.txt"},
        {{"gamx\be"}, "game", "game.txt"},  // Backspace takes back a character
        {{"  lead,rest"}, "  lead,rest", "lead.txt"},
        {{"\"a,b\" tail"}, "\"a,b\" tail", "a,b.txt"},
        {{"abcd.txt"}, "abcd.txt", "abcd.txt"},
        {{"G1.TXT"}, "G1.TXT", "G1.TXT.txt"},
        {{"abcdefghi", "abcdefgh"}, "abcdefgh", "abcdefgh.txt"},
        {{"toolong.txt", "   much too long", "z"}, "z", "z.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("last line \"") + c.lines.back() + "\"");
        ScratchDir dir;
        SolverRun s;
        for (const char* l : c.lines) s.backend.line(l);
        s.backend.keys("e");
        s.run();
        ASSERT_FALSE(s.pollsAfterScript);
        EXPECT_EQ(s.status, 1);
        int prompts = int(c.lines.size());
        for (int p = 1; p <= prompts; ++p)
            EXPECT_EQ(textRow(s.frame(), 2 * p - 1), "enter filename (max 8 characters):") << "prompt " << p;
        EXPECT_EQ(textRow(s.frame(), 2 * prompts), std::string("? ") + c.echo);
        EXPECT_EQ(textRow(s.frame(), 2 * prompts + 2), std::string("I can't find a file called ") + c.fileName);
    }
}

TEST(SolverFailures, MessageBeepAndWaitForE) {
    struct Case {
        const char* what;
        const char* typed;
        const char* fileName;  // written in the directory when content is set
        std::string content;
        std::vector<std::pair<int, std::string>> rows;  // text rows expected
    };
    std::string fourteenLines = kPuzzle.substr(0, 14 * 7);
    const Case cases[] = {
        {"missing file", "gone", nullptr, "",
         {{1, "enter filename (max 8 characters):"}, {2, "? gone"}, {3, ""},
          {4, "I can't find a file called gone.txt"}, {5, "press e to finish"}}},
        {"a file in another directory", "sub", nullptr, "",
         {{4, "I can't find a file called sub.txt"}, {5, "press e to finish"}}},
        {"fewer than 15 lines", "short", "short.txt", fourteenLines,
         {{3, ""}, {4, "not a puzzle file: short.txt"}, {5, "press e to finish"}}},
        {"empty file", "empty", "empty.txt", "",
         {{4, "not a puzzle file: empty.txt"}, {5, "press e to finish"}}},
        {"a given above 5", "six", "six.txt",
         puzzleFile({"00000", "00000", "00600", "00000", "00000", "00000", "00000", "00000", "00000", "00000",
                     "00000", "00000", "00000", "00000", "00000"}),
         {{4, "not a puzzle file: six.txt"}, {5, "press e to finish"}}},
        {"a given of 9 in the last given line", "nine", "nine.txt",
         puzzleFile({"00000", "00000", "00000", "00000", "00009", "00000", "00000", "00000", "00000", "00000",
                     "00000", "00000", "00000", "00000", "00000"}),
         {{4, "not a puzzle file: nine.txt"}, {5, "press e to finish"}}},
        {"name leaving the directory", "../x", nullptr, "",
         {{1, "bad filename. press e to finish"}, {2, "? ../x"}, {3, ""}, {4, ""}}},
        {"backslash in the name", "a\\b", nullptr, "", {{1, "bad filename. press e to finish"}, {4, ""}}},
        {"control character in the name", "a\tb", nullptr, "", {{1, "bad filename. press e to finish"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        if (c.fileName) dir.write(c.fileName, c.content);
        // A puzzle in a subdirectory must not be found from the current one.
        std::filesystem::create_directory(dir.path() / "d");
        dir.write("d/sub.txt", kPuzzle);
        SolverRun s;
        s.backend.line(c.typed).keys("xq ").keys("e");
        s.run();
        ASSERT_FALSE(s.pollsAfterScript);
        EXPECT_EQ(s.status, 1);
        EXPECT_EQ(s.backend.beeps(), 1);
        // Every key up to e was read and ignored.
        EXPECT_TRUE(s.backend.scriptDone());
        for (const auto& [row, text] : c.rows) EXPECT_EQ(textRow(s.frame(), row), text) << "row " << row;
    }
}

}  // namespace
}  // namespace ineq::test
