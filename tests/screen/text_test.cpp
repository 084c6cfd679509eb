/*
 * Checks Screen's text output, line input and key polling by driving it with a ScriptedBackend and
 * reading the frame back as characters, colours and single pixels. Text sits in cells of 8 by 8
 * pixels, with rows and columns counted from 1. Keys are queued on the backend before the Screen
 * call that reads them, because a poll past the end of the script throws ScriptExhausted instead
 * of waiting. GoogleTest builds a new fixture for each test, so no cursor, colour or leftover key
 * passes from one to the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "screen/scripted_backend.h"
#include "screen/screen.h"
#include "tests/support/session.h"

namespace ineq {
namespace {

using test::textColourAt;
using test::textRow;

class TextGrid : public ::testing::Test {
protected:
    // The tests below rely on this start: a frame all in colour 0, the cursor at (1,1) and text
    // colour 15.
    void SetUp() override { screen.setGraphicsMode(); }

    // The number of pixels of a text cell that are not colour 0.
    int litInCell(int row, int column) const {
        int lit = 0;
        // Cells count from 1 and pixels from 0: cell (3,5) covers y 16 to 23 and x 32 to 39. The
        // result runs from 0 to 64.
        for (int y = (row - 1) * 8; y < row * 8; ++y)
            for (int x = (column - 1) * 8; x < column * 8; ++x) lit += screen.frame().at(x, y) != 0;
        return lit;
    }

    // Must stay declared before screen, which is constructed with a reference to it; members are
    // built in declaration order.
    ScriptedBackend backend;
    Screen screen{backend};
};

TEST_F(TextGrid, PrintPlacesTextAtTheCursorInTheTextColour) {
    screen.locate(3, 5);
    screen.setTextColour(12);
    screen.print("Fatal");
    // The expected text keeps the four leading blanks but has none after the word, so textRow
    // drops trailing blanks and gives "" for a blank row.
    EXPECT_EQ(textRow(screen.frame(), 3), "    Fatal");
    EXPECT_EQ(textColourAt(screen.frame(), 3, 5), 12);
    // Five letters from column 5 end in column 9, which leaves the cursor at 10.
    EXPECT_EQ(textColourAt(screen.frame(), 3, 9), 12);
    EXPECT_EQ(screen.cursorRow(), 3);
    EXPECT_EQ(screen.cursorColumn(), 10);
    for (int row : {2, 4}) EXPECT_EQ(textRow(screen.frame(), row), "") << "row " << row;
}

TEST_F(TextGrid, BlanksOverTextLeaveNoPixelOfIt) {
    screen.locate(3, 5);
    screen.print("Fatal");
    screen.locate(3, 5);
    screen.print("     ");
    for (int column = 5; column <= 9; ++column) EXPECT_EQ(litInCell(3, column), 0) << "column " << column;
}

TEST_F(TextGrid, CharacterReplacesTheWholeCellAndNothingElse) {
    // Cells (2,2) and its neighbours painted over, then one character printed in the middle one.
    screen.fillBox(0, 8, 23, 15, 5);
    screen.locate(2, 2);
    screen.print("A");
    EXPECT_EQ(textRow(screen.frame(), 2).substr(1, 1), "A");
    EXPECT_EQ(textColourAt(screen.frame(), 2, 2), 15);
    // The letter's own pixels have colour 15, so litInCell could not tell them from leftovers;
    // counting colour 5 finds just what remains of the box.
    int fives = 0;
    for (int y = 8; y < 16; ++y)
        for (int x = 8; x < 16; ++x) fives += screen.frame().at(x, y) == 5;
    EXPECT_EQ(fives, 0);
    // 64 is a full cell of 8 by 8, so the neighbours lost no pixel to the letter.
    EXPECT_EQ(litInCell(2, 1), 64);
    EXPECT_EQ(litInCell(2, 3), 64);
}

TEST_F(TextGrid, EndLineGoesToTheFirstColumnOfTheNextRow) {
    screen.locate(4, 20);
    screen.print("ab");
    screen.endLine();
    EXPECT_EQ(screen.cursorRow(), 5);
    EXPECT_EQ(screen.cursorColumn(), 1);
    screen.print("cd");
    EXPECT_EQ(textRow(screen.frame(), 5), "cd");
}

TEST_F(TextGrid, PrintPastColumnFortyWraps) {
    const std::string text = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHI";  // 45 characters
    screen.locate(2, 1);
    screen.print(text);
    // The first 40 characters fill row 2 and the other five, "EFGHI", start row 3, which puts the
    // cursor in column 6.
    EXPECT_EQ(textRow(screen.frame(), 2), text.substr(0, 40));
    EXPECT_EQ(textRow(screen.frame(), 3), text.substr(40));
    EXPECT_EQ(screen.cursorRow(), 3);
    EXPECT_EQ(screen.cursorColumn(), 6);
}

TEST_F(TextGrid, EndLineOnTheLastRowScrollsThePictureUp) {
    screen.print("top");
    screen.locate(2, 1);
    screen.print("second");
    // A lone pixel outside the text shows that the whole picture scrolls: one text row is 8
    // pixels, so y 100 becomes 92.
    screen.frame().pset(100, 100, 9);
    screen.locate(25, 1);
    screen.print("bottom");
    screen.endLine();
    EXPECT_EQ(screen.cursorRow(), 25);
    EXPECT_EQ(screen.cursorColumn(), 1);
    EXPECT_EQ(textRow(screen.frame(), 1), "second");
    EXPECT_EQ(textRow(screen.frame(), 24), "bottom");
    EXPECT_EQ(textRow(screen.frame(), 25), "");
    EXPECT_EQ(screen.frame().at(100, 92), 9);
    EXPECT_EQ(screen.frame().at(100, 100), 0);
    screen.print("new");
    EXPECT_EQ(textRow(screen.frame(), 25), "new");
}

TEST_F(TextGrid, WrapOnTheLastRowScrollsToo) {
    screen.locate(25, 39);
    screen.print("wxyz");
    // "wx" fills columns 39 and 40 of row 25, then the wrap scrolls it to row 24 before "yz" is
    // written.
    EXPECT_EQ(textRow(screen.frame(), 24), std::string(38, ' ') + "wx");
    EXPECT_EQ(textRow(screen.frame(), 25), "yz");
}

TEST_F(TextGrid, GraphicsModeClearsAndResetsCursorAndColour) {
    screen.setTextColour(3);
    screen.locate(10, 10);
    screen.print("text");
    // Covers all 320 by 200 pixels, so one that is not cleared shows up in the count.
    screen.fillBox(0, 0, 319, 199, 6);
    screen.setGraphicsMode();
    int lit = 0;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) lit += screen.frame().at(x, y) != 0;
    EXPECT_EQ(lit, 0);
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 1);
    EXPECT_EQ(screen.textColour(), 15);
}

TEST_F(TextGrid, ReadLineEchoesEditsAndEndsOnTheNextLine) {
    struct Case {
        const char* name;
        bool typed;  // keys with a pause before each (keys()), else a line already typed (line())
        const char* input;
        const char* result;
        const char* shown;
    };
    const Case cases[] = {
        {"typed line", false, "hello", "hello", "? hello"},
        {"empty line", false, "", "", "?"},
        {"backspace deletes the last", true, "ab\bc\n", "ac", "? ac"},
        {"backspace on nothing keeps the prompt", true, "\b\bx\n", "x", "? x"},
        {"everything deleted", true, "ab\b\b\n", "", "?"},
        {"case and blanks kept", false, "A b", "A b", "? A b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own backend and screen, so a key left unread by one cannot feed the
        // next.
        ScriptedBackend keys;
        Screen s(keys);
        s.setGraphicsMode();
        s.locate(4, 1);
        if (c.typed)
            keys.keys(c.input);
        else
            keys.line(c.input);
        EXPECT_EQ(s.readLine(), c.result);
        EXPECT_EQ(textRow(s.frame(), 4), c.shown);
        EXPECT_EQ(textRow(s.frame(), 5), "");
        EXPECT_EQ(s.cursorRow(), 5);
        EXPECT_EQ(s.cursorColumn(), 1);
        // Shows that readLine took the whole script, including the key that ends the line.
        EXPECT_TRUE(keys.scriptDone());
    }
}

TEST_F(TextGrid, ReadLineBackspaceReachesBackOverAWrap) {
    // The prompt "? " takes columns 37 and 38, "ab" fills 39 and 40, and "cd" wraps to row 2. The
    // third backspace must therefore step back to row 1 to remove "b".
    screen.locate(1, 37);
    backend.keys("abcd\b\b\b\n");
    EXPECT_EQ(screen.readLine(), "a");
    EXPECT_EQ(textRow(screen.frame(), 1), std::string(36, ' ') + "? a");
    EXPECT_EQ(textRow(screen.frame(), 2), "");
}

TEST_F(TextGrid, ReadLineShowsTheEchoBeforeWaiting) {
    // After "ab" the script runs out: the frame shown at that poll must already hold the echo.
    backend.keys("ab");
    EXPECT_THROW(screen.readLine(), ScriptExhausted);
    EXPECT_EQ(textRow(backend.lastFrame(), 1).substr(0, 4), "? ab");
}

class Keys : public ::testing::Test {
protected:
    ScriptedBackend backend;
    Screen screen{backend};
};

TEST_F(Keys, PollReturnsNothingOrTheKeyThenThrowsWhenTheScriptEnds) {
    // keys() puts an empty poll before each key, typeAhead() does not; a scripted "\n" arrives as
    // "\r".
    backend.keys("a\n\b\x1b").typeAhead("Q");
    const char* expected[] = {"", "a", "", "\r", "", "\b", "", "\x1b", "Q"};
    for (const char* key : expected) EXPECT_EQ(screen.pollKey(), key);
    EXPECT_TRUE(backend.scriptDone());
    EXPECT_THROW(screen.pollKey(), ScriptExhausted);
}

TEST_F(Keys, WaitForKeySkipsOtherKeysWithoutEcho) {
    screen.setGraphicsMode();
    // "x" and the upper case "Q" must be passed over. The "z" is still there for the next poll,
    // which proves that the wait read nothing beyond "q".
    backend.keys("xQq").typeAhead("z");
    screen.waitForKey('q');
    EXPECT_EQ(screen.pollKey(), "z");
    EXPECT_EQ(textRow(screen.frame(), 1), "");
}

TEST_F(Keys, FrameIsPresentedBeforeAPollOnlyWhenChanged) {
    screen.setGraphicsMode();
    screen.print("hi");
    backend.typeAhead("ab");
    EXPECT_EQ(screen.pollKey(), "a");
    // Clearing the screen and printing are two changes but make one present, since the frame goes
    // out at the poll.
    EXPECT_EQ(backend.presents(), 1);
    EXPECT_EQ(textRow(backend.lastFrame(), 1), "hi");

    EXPECT_EQ(screen.pollKey(), "b");
    EXPECT_EQ(backend.presents(), 1);

    // The frame goes out even when the poll then finds the script used up.
    screen.print("!");
    EXPECT_THROW(screen.pollKey(), ScriptExhausted);
    EXPECT_EQ(backend.presents(), 2);
    EXPECT_EQ(textRow(backend.lastFrame(), 1), "hi!");
}

TEST_F(Keys, BeepsAreCounted) {
    screen.beep();
    screen.beep();
    EXPECT_EQ(backend.beeps(), 2);
}

}  // namespace
}  // namespace ineq
