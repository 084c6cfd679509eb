// The generator program on the scripted backend: the result screen, the save question and the save,
// with a bad name and a failed write asking again.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "generate/generate.h"
#include "generator/generator_app.h"
#include "model/puzzle_file.h"
#include "screen/scripted_backend.h"
#include "screen/screen.h"
#include "screen/strokes.h"
#include "tests/support/session.h"

namespace ineq::test {
namespace {

// A seed whose puzzle has givens, signs both ways and a rating with switches both on and off.
constexpr std::uint64_t kSeed = 12;

// The panel of the result screen, top to bottom.
struct PanelLine {
    int row;
    char key;
    const char* label;
    Int Engine::*flag;
};
const PanelLine kPanel[11] = {
    {8, 'n', "cc:", &Engine::useCC},  {9, 'p', "np:", &Engine::useNP},  {10, 'w', "hp:", &Engine::useHP},
    {11, 'x', "xw:", &Engine::useXW}, {12, 'c', "ch:", &Engine::useCH}, {13, 'u', "lc:", &Engine::useLC},
    {14, 'f', "ii:", &Engine::useII}, {15, 'l', "mc:", &Engine::useMC}, {16, 'o', "nl:", &Engine::useNL},
    {17, 'v', "ac:", &Engine::useAC}, {18, '#', "fc:", &Engine::useFC},
};

// What the program makes from kSeed, made again here.
struct Expected {
    Board board;
    Engine rating;
    Expected() {
        SeededRandom random(kSeed);
        generatePuzzle(random, board, rating);
    }
};

// The board part of the result screen as drawn from its description: outlined boxes, the givens on
// their cleared boxes, every sign place drawn (code 0 in colour 0), the top three rows cleared and
// the question on row 1. The panel is left out; it is read as text.
Framebuffer boardScreen(const Board& b) {
    NullBackend none;
    Screen s(none);
    s.setGraphicsMode();
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r) s.box(90 + 18 * c, 55 + 18 * r, 99 + 18 * c, 64 + 18 * r, 7);
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r) {
            s.circle(96 + 18 * c, 57 + 18 * r, 0, 0);
            drawBigDigitOnBlank(s, b.givens[c][r]);
        }
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c) {
            s.circle(103 + 18 * c, 59 + 18 * r, 0, 0);
            drawAcrossSign(s, b.relation[c][r][kAcross], b.relation[c][r][kAcross] != 0 ? "c7" : "c0");
        }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c) {
            s.circle(94 + 18 * c, 68 + 18 * r, 0, 0);
            drawDownSign(s, b.relation[c][r][kDown], b.relation[c][r][kDown] != 0 ? "c7" : "c0");
        }
    s.fillBox(0, 0, 320, 23, 0);
    s.locate(1, 1);
    s.print("do you want to save this?");
    return s.frame();
}

bool inPanel(int x, int y) { return y / 8 + 1 >= 8 && y / 8 + 1 <= 18 && x / 8 + 1 >= 24; }

// The first pixel outside the panel (and, when boardOnly, outside the top rows) that differs.
std::string screenDifference(const Framebuffer& actual, const Framebuffer& expected, bool boardOnly) {
    for (int y = boardOnly ? 55 : 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            if (!inPanel(x, y) && actual.at(x, y) != expected.at(x, y))
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is colour " +
                       std::to_string(actual.at(x, y)) + ", expected " + std::to_string(expected.at(x, y));
    return "";
}

// The first way the panel differs from the rating: text rows 8..18 read "key label y/n" from column
// 24, the label and the y/n in colour 15 when on and 8 when off.
std::string panelFault(const Framebuffer& fb, const Engine& rating) {
    for (const PanelLine& p : kPanel) {
        const bool on = rating.*p.flag == 1;
        const std::string row = "row " + std::to_string(p.row) + ": ";
        // Columns 1..23 hold the board's pixels on these rows.
        const std::string text = textRow(fb, p.row);
        const std::string panel = text.size() > 23 ? text.substr(23) : "";
        const std::string want = std::string(1, p.key) + ' ' + p.label + (on ? 'y' : 'n');
        if (panel != want) return row + "reads \"" + panel + "\" from column 24";
        for (int column = 26; column <= 29; ++column)
            if (textColourAt(fb, p.row, column) != (on ? 15 : 8))
                return row + "column " + std::to_string(column) + " in colour " +
                       std::to_string(textColourAt(fb, p.row, column));
    }
    return "";
}

// One run of the program from kSeed; the script goes into backend first.
struct GeneratorRun {
    ScriptedBackend backend;
    Screen screen{backend};
    int status = -1;
    bool pollsAfterScript = false;

    GeneratorRun& run() {
        SeededRandom random(kSeed);
        try {
            status = runGenerator(screen, random);
        } catch (const ScriptExhausted&) {
            pollsAfterScript = true;
        }
        return *this;
    }
    const Framebuffer& frame() const { return screen.frame(); }
};

// The row (1..25) that reads exactly text, or 0.
int rowReading(const Framebuffer& fb, const std::string& text) {
    for (int row = 1; row <= kTextRows; ++row)
        if (textRow(fb, row) == text) return row;
    return 0;
}

std::set<std::string> filesIn(const ScratchDir& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) names.insert(entry.path().filename());
    return names;
}

class GeneratorSession : public ::testing::Test {
protected:
    static void SetUpTestSuite() { expected = new Expected; }
    static void TearDownTestSuite() {
        delete expected;
        expected = nullptr;
    }
    static Expected* expected;
    ScratchDir dir;
};
Expected* GeneratorSession::expected = nullptr;

TEST_F(GeneratorSession, ResultScreenShowsThePuzzleAndItsRating) {
    const Board& b = expected->board;
    int givens = 0, across = 0, down = 0, on = 0;
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r) {
            givens += b.givens[c][r] != 0;
            across += b.relation[c][r][kAcross] != 0;
            down += b.relation[c][r][kDown] != 0;
        }
    for (const PanelLine& p : kPanel) on += expected->rating.*p.flag;
    ASSERT_GT(givens, 0);
    ASSERT_GT(across, 0);
    ASSERT_GT(down, 0);
    ASSERT_GE(on, 2);
    ASSERT_LT(on, 11);

    GeneratorRun s;
    s.backend.keys("n");
    s.run();
    ASSERT_FALSE(s.pollsAfterScript);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.backend.beeps(), 0);
    EXPECT_TRUE(filesIn(dir).empty());

    EXPECT_EQ(textRow(s.frame(), 1), "do you want to save this?");
    EXPECT_EQ(textRow(s.frame(), 2), "");
    EXPECT_EQ(textRow(s.frame(), 3), "");
    EXPECT_EQ(screenDifference(s.frame(), boardScreen(b), false), "");
    EXPECT_EQ(panelFault(s.frame(), expected->rating), "");
    // The key letters are white whether their switch is on or off.
    std::string notWhite;
    for (const PanelLine& p : kPanel)
        if (textColourAt(s.frame(), p.row, 24) != 15)
            notWhite += std::string(notWhite.empty() ? "" : ", ") + p.key + (expected->rating.*p.flag == 1 ? " (on)" : " (off)") +
                        " in colour " + std::to_string(textColourAt(s.frame(), p.row, 24));
    EXPECT_EQ(notWhite, "");
}

TEST_F(GeneratorSession, OnlyLowerCaseYAndNAnswer) {
    GeneratorRun s;
    s.backend.keys("Y").keys("N").keys("x").keys("\n").keys("n");
    s.run();
    ASSERT_FALSE(s.pollsAfterScript) << "a key other than y or n was taken as an answer";
    EXPECT_EQ(s.status, 0);
    EXPECT_TRUE(s.backend.scriptDone());
    EXPECT_TRUE(filesIn(dir).empty());
}

TEST_F(GeneratorSession, YesSavesTheShownPuzzle) {
    GeneratorRun s;
    s.backend.keys("Y").keys("y").line("gen1");
    s.run();
    ASSERT_FALSE(s.pollsAfterScript);
    EXPECT_EQ(s.status, 0);
    EXPECT_TRUE(s.backend.scriptDone());
    EXPECT_EQ(filesIn(dir), std::set<std::string>{"gen1.txt"});
    EXPECT_EQ(dir.read("gen1.txt"), puzzleText(expected->board));
    EXPECT_EQ(textRow(s.frame(), 2), "enter filename (max 8 characters):");
}

// A run that stops where the program next waits for a key, to see what it shows there.
struct Checkpoint {
    const char* name;
    std::function<void(ScriptedBackend&)> script;
    std::vector<std::string> rows;  // texts that must each stand on a row, the first on row first
    int first;                      // row of the first text, 0 = any; the others follow on the next rows
};

TEST_F(GeneratorSession, SaveFailuresWaitForEThenAskAgain) {
    std::filesystem::create_directory(dir.path() / "d.txt");  // a file name that cannot be written
    const std::vector<Checkpoint> points = {
        {"bad name", [](ScriptedBackend& k) { k.keys("y").line("a/b"); }, {"bad filename. press e to finish"}, 1},
        {"bad name, keys other than e",
         [](ScriptedBackend& k) { k.keys("y").line("a/b").keys("xE\n"); },
         {"bad filename. press e to finish"},
         1},
        {"bad name, then e", [](ScriptedBackend& k) { k.keys("y").line("a/b").keys("e"); },
         {"do you want to save this?"}, 1},
        {"failed write",
         [](ScriptedBackend& k) { k.keys("y").line("d"); },
         {"I can't save a file called d.txt", "press e to finish"},
         0},
        {"failed write, keys other than e",
         [](ScriptedBackend& k) { k.keys("y").line("d").keys("nyE"); },
         {"I can't save a file called d.txt", "press e to finish"},
         0},
        {"failed write, then e", [](ScriptedBackend& k) { k.keys("y").line("d").keys("e"); },
         {"do you want to save this?"}, 1},
    };
    const Framebuffer result = boardScreen(expected->board);
    for (const Checkpoint& p : points) {
        SCOPED_TRACE(p.name);
        GeneratorRun s;
        p.script(s.backend);
        s.run();
        ASSERT_TRUE(s.pollsAfterScript) << "the program ended with status " << s.status;
        EXPECT_EQ(s.backend.beeps(), 0);
        const int row = p.first != 0 ? p.first : rowReading(s.frame(), p.rows[0]);
        ASSERT_GT(row, 0) << "no row reads \"" << p.rows[0] << "\"";
        for (std::size_t i = 0; i < p.rows.size(); ++i) EXPECT_EQ(textRow(s.frame(), row + int(i)), p.rows[i]);
        // The board and the panel stay as on the result screen throughout.
        EXPECT_EQ(screenDifference(s.frame(), result, true), "");
        EXPECT_EQ(panelFault(s.frame(), expected->rating), "");
        EXPECT_EQ(filesIn(dir), std::set<std::string>{"d.txt"});
        EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "d.txt"));
    }
}

TEST_F(GeneratorSession, BadNameThenAGoodOneSaves) {
    GeneratorRun s;
    s.backend.keys("y").line("a/b").keys("xe").keys("y").line("good");
    s.run();
    ASSERT_FALSE(s.pollsAfterScript);
    EXPECT_EQ(s.status, 0);
    EXPECT_TRUE(s.backend.scriptDone());
    EXPECT_EQ(s.backend.beeps(), 0);
    EXPECT_EQ(filesIn(dir), std::set<std::string>{"good.txt"});
    EXPECT_EQ(dir.read("good.txt"), puzzleText(expected->board));
}

// A name already taken is replaced only once "NAME exists. replace it?" is answered y (other keys
// are ignored there); n goes back to the name dialogue as it first stood; a new name saves at once.
TEST_F(GeneratorSession, ATakenNameIsReplacedOnlyWhenTheUserAgrees) {
    const std::string older = "an older file\r\n";
    struct Case {
        const char* what;
        std::function<void(ScriptedBackend&)> script;
        const char* savedAs;  // where the puzzle ends up
    };
    const Case cases[] = {
        {"a new name", [](ScriptedBackend& k) { k.keys("y").line("fresh"); }, "fresh.txt"},
        {"y replaces", [](ScriptedBackend& k) { k.keys("y").line("old").keys("Nx\ny"); }, "old.txt"},
        {"n, then a new name", [](ScriptedBackend& k) { k.keys("y").line("old").keys("n").line("other"); }, "other.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir scratch;
        scratch.write("old.txt", older);
        GeneratorRun s;
        c.script(s.backend);
        s.run();
        ASSERT_FALSE(s.pollsAfterScript) << "a question came that the script does not answer";
        EXPECT_EQ(s.status, 0);
        EXPECT_TRUE(s.backend.scriptDone());
        EXPECT_EQ(filesIn(scratch), (std::set<std::string>{"old.txt", c.savedAs}));
        EXPECT_EQ(scratch.read(c.savedAs), puzzleText(expected->board));
        if (std::string(c.savedAs) != "old.txt") {
            EXPECT_EQ(scratch.read("old.txt"), older);
        }
    }

    // Where the program waits: at the question, and back in the dialogue after n.
    auto waiting = [](const std::function<void(ScriptedBackend&)>& script) {
        GeneratorRun s;
        script(s.backend);
        s.run();
        EXPECT_TRUE(s.pollsAfterScript);
        return s.frame();
    };
    dir.write("old.txt", older);
    const Framebuffer asked = waiting([](ScriptedBackend& k) { k.keys("y").line("old"); });
    EXPECT_EQ(textRow(asked, 1), "do you want to save this?");
    EXPECT_EQ(textRow(asked, 2), "enter filename (max 8 characters):");
    EXPECT_EQ(textRow(asked, 3), "? old");
    EXPECT_EQ(textRow(asked, 4), "old.txt exists. replace it?");
    EXPECT_EQ(screenDifference(asked, boardScreen(expected->board), true), "");
    const Framebuffer firstDialogue = waiting([](ScriptedBackend& k) { k.keys("y"); });
    const Framebuffer again = waiting([](ScriptedBackend& k) { k.keys("y").line("old").keys("n"); });
    EXPECT_EQ(textRow(again, 2), "enter filename (max 8 characters):");
    EXPECT_EQ(screenDifference(again, firstDialogue, false), "");
    EXPECT_EQ(panelFault(again, expected->rating), "");
    EXPECT_EQ(dir.read("old.txt"), older);
}

TEST_F(GeneratorSession, FailedWriteThenNoEnds) {
    std::filesystem::create_directory(dir.path() / "d.txt");
    GeneratorRun s;
    s.backend.keys("y").line("d").keys("e").keys("n");
    s.run();
    ASSERT_FALSE(s.pollsAfterScript);
    EXPECT_EQ(s.status, 0);
    EXPECT_TRUE(s.backend.scriptDone());
    EXPECT_EQ(s.backend.beeps(), 0);
    // Nothing written, no temporary file left behind, the directory untouched.
    EXPECT_EQ(filesIn(dir), std::set<std::string>{"d.txt"});
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "d.txt"));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "d.txt"));
}

}  // namespace
}  // namespace ineq::test
