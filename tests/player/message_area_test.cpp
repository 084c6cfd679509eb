// The message area's wrapping and pages: words whole where they fit, never a character lost, long
// texts paged with a line that says so; held to every hint text of the sample puzzles' paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "check/explain.h"
#include "model/puzzle_file.h"
#include "play/hint.h"
#include "views/message_area.h"

namespace ineq {
namespace {

using Lines = std::vector<std::string>;

// The text's characters without its blanks and line ends, and the same of lines.
std::string inked(const std::string& text) {
    std::string out;
    for (char ch : text)
        if (ch != ' ' && ch != '\n') out += ch;
    return out;
}
std::string inked(const Lines& lines) {
    std::string out;
    for (const std::string& l : lines) out += inked(l);
    return out;
}

TEST(WrapWords, KeepsWordsWholeWhereTheyFitAndBreaksOnlyLongerOnes) {
    struct Case {
        const char* text;
        int width;
        Lines lines;
    };
    const Case cases[] = {
        {"", 10, {}},
        {"one", 10, {"one"}},
        {"one two three", 7, {"one two", "three"}},
        {"one two three", 8, {"one two", "three"}},
        {"one two three", 13, {"one two three"}},
        {"  one   two  ", 20, {"one two"}},
        // A word as long as the line fills it; a longer one starts where it stands.
        {"abcdefgh ij", 8, {"abcdefgh", "ij"}},
        {"game 5:0,0,0D,0,3", 10, {"game 5:0,0", ",0D,0,3"}},
        {"abcdefghijklmnopqrst", 8, {"abcdefgh", "ijklmnop", "qrst"}},
        {"a abcdefghijk", 5, {"a abc", "defgh", "ijk"}},
        // No room left on the line for a piece of it: the long word starts a line of its own.
        {"abcd abcdefghijk", 5, {"abcd", "abcde", "fghij", "k"}},
        {"one\ntwo three\n\nfour", 20, {"one", "two three", "", "four"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\" in " + std::to_string(c.width));
        EXPECT_EQ(wrapWords(c.text, c.width), c.lines);
    }
}

TEST(MessagePages, ShowATextThatFitsWholeAndPageALongerOneWithAPageLine) {
    const MessagePages fits("one two three four five", 10, 3);
    EXPECT_FALSE(fits.paged());
    EXPECT_EQ(fits.shown(), (Lines{"one two", "three four", "five"}));

    // Seven lines in an area of three: pages of two lines and the page line.
    MessagePages longer("a1 b1 c1 d1 e1 f1 g1 h1 i1 j1 k1 l1 m1 n1", 5, 3);
    ASSERT_EQ(longer.pages(), 4);
    EXPECT_EQ(longer.shown(), (Lines{"a1 b1", "c1 d1", "page 1 of 4, space: more"}));
    longer.turn();
    longer.turn();
    longer.turn();
    EXPECT_EQ(longer.shown(), (Lines{"m1 n1", "", "page 4 of 4, space: the first"}));
    longer.turn();
    EXPECT_EQ(longer.page(), 0);
}

// Every step's words on the explained paths of the sample puzzles, from their starts: over the
// message area's 40 columns and 5 rows, each page in the area and all of them together every
// character of the words, in order.
TEST(MessagePages, HoldEveryHintTextOfTheSamplePathsWholeInTheArea) {
    int texts = 0, pagedTexts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(INEQ_SOURCE_DIR) + "/puzzles")) {
        Board puzzle;
        readPuzzle(entry.path().string(), puzzle);
        for (const ExplainedStep& step : explainPath(positionBoard(puzzle, {}), everyTechnique()).steps) {
            SCOPED_TRACE(step.text);
            MessagePages pages(step.text, 40, 5);
            Lines all;
            for (int p = 0; p < pages.pages(); ++p, pages.turn()) {
                const Lines shown = pages.shown();
                ASSERT_LE(shown.size(), 5u);
                for (const std::string& l : shown) EXPECT_LE(l.size(), 40u) << l;
                all.insert(all.end(), shown.begin(), shown.end() - (pages.paged() ? 1 : 0));
            }
            EXPECT_EQ(inked(all), inked(step.text));
            ++texts;
            pagedTexts += pages.paged();
        }
    }
    EXPECT_GT(texts, 100);
    EXPECT_GT(pagedTexts, 0) << "no text was long enough to need pages";
}

}  // namespace
}  // namespace ineq
