// Closing the editor's window: while a puzzle is being edited the close leads to the save question,
// as "e" does; a second close, or a close before there is anything to lose, ends the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/editor/editor_run.h"
#include "tests/support/session.h"

namespace ineq::test {
namespace {

namespace fs = std::filesystem;

const std::string kQuestion = "do you want to save this?";

// A given 3 in the second cell of the top row, nothing else.
const std::string kTypedPuzzle = puzzleFile({"03000", "00000", "00000", "00000", "00000",  //
                                             "00000", "00000", "00000", "00000", "00000",  //
                                             "00000", "00000", "00000", "00000", "00000"});
// A loaded puzzle with a given and a sign of each direction.
const std::string kLoadedPuzzle = puzzleFile({"00000", "00000", "00400", "00000", "00000",  //
                                              "10000", "00000", "00000", "00000", "00000",  //
                                              "00000", "00200", "00000", "00000", "00000"});

std::map<std::string, std::string> filesIn(const ScratchDir& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        if (name != "loaded.txt") files[name] = dir.read(name);
    }
    return files;
}

TEST(EditorClose, EditingEndsInTheSaveQuestionAndASecondCloseEndsTheProgram) {
    struct Case {
        const char* what;
        std::vector<std::string> keys;              // typed keys, the window closed between each two
        bool endedByClose;                          // else runEditor returned 0
        bool asked;                                 // the save question is on the screen at the end
        std::map<std::string, std::string> saved;  // the files written, besides the loaded one
    };
    const Case cases[] = {
        {"closed while editing, then y and a name", {"nkk3", "ykept\n"}, false, true, {{"kept.txt", kTypedPuzzle}}},
        {"closed while editing, then n", {"nkk3", "n"}, false, true, {}},
        {"closed again at the question", {"nkk3", "", ""}, true, true, {}},
        {"closed again in the name dialogue", {"nkk3", "y", ""}, true, true, {}},
        {"closed on a loaded puzzle before any key, then saved", {"yloaded\n", "ycopy\n"}, false, true,
         {{"copy.txt", kLoadedPuzzle}}},
        {"closed at the load question", {"", ""}, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        dir.write("loaded.txt", kLoadedPuzzle);
        EditorRun e;
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            if (i > 0) e.script().close();
            e.script().keys(c.keys[i]);
        }
        e.run();
        ASSERT_FALSE(e.pollsAfterScript);
        EXPECT_TRUE(e.script().scriptDone());
        EXPECT_EQ(e.endedByClose, c.endedByClose);
        if (!c.endedByClose) {
            EXPECT_EQ(e.status, 0);
        }
        if (c.keys.size() > 1 && !c.keys[1].empty()) {
            // The first key after the close answers the question, shown above the board as "e" shows it.
            EXPECT_EQ(textRow(e.key(c.keys[0].size()).frame, 1), kQuestion);
        }
        const bool asked = textRow(e.frame(), 1) == kQuestion;
        EXPECT_EQ(asked, c.asked) << "row 1 at the end: " << textRow(e.frame(), 1);
        EXPECT_EQ(filesIn(dir), c.saved);
    }
}

}  // namespace
}  // namespace ineq::test
