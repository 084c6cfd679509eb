// `ineq show`: the solver's first screen for a puzzle file as a PNG, run through the built binary.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "model/board.h"
#include "screen/backend.h"
#include "screen/board_view.h"
#include "screen/palette.h"
#include "screen/screen.h"
#include "tests/support/board_builder.h"
#include "tests/support/cli_run.h"
#include "tests/support/png_read.h"
#include "tests/support/session.h"

namespace ineq::test {
namespace {

namespace fs = std::filesystem;

// Fifteen rows of five digits, each ended by CR LF. Digits up to 5 appear in the first five rows,
// and only 0 to 2 in the other ten.
const char* kPuzzle =
    "10300\r\n00000\r\n04020\r\n00005\r\n20000\r\n"
    "10000\r\n00020\r\n00000\r\n01000\r\n00100\r\n"
    "00000\r\n20000\r\n00010\r\n00000\r\n01000\r\n";


// The first screen as described: the switch panel with every switch off, the two lines about e,
// row 3's line, and the board set up from its givens in the pattern view.
Framebuffer expectedFirstScreen(const std::string& fileText) {
    Board b = puzzleBoard(fileText);
    setUpFromGivens(b);
    // The picture is read back from the screen's own frame, so nothing has to be shown and a null
    // backend will do.
    NullBackend none;
    Screen s(none);
    s.setGraphicsMode();
    const char* panel[10][2] = {{"n", "cc:n"}, {"p", "np:n"}, {"w", "hp:n"}, {"x", "xw:n"}, {"c", "ch:n"},
                                {"f", "ii:n"}, {"u", "lc:n"}, {"l", "mc:n"}, {"o", "nl:n"}, {"v", "ac:n"}};
    // Switch i goes on text row 5 + i, so n is on row 5 and v on row 14, with the key bright in
    // column 33 and its label dimmer in column 36.
    for (int i = 0; i < 10; ++i) {
        s.setTextColour(15);
        s.locate(5 + i, 33);
        s.print(panel[i][0]);
        s.setTextColour(8);
        s.locate(5 + i, 36);
        s.print(panel[i][1]);
    }
    // The loop ends in colour 8, so without this the three messages would be expected in the
    // labels' colour.
    s.setTextColour(15);
    s.locate(22, 33);
    s.print("press e");
    s.locate(23, 33);
    s.print("to end");
    s.locate(3, 1);
    s.print("press space for next solutions");
    drawBoard(s, b, BoardViewState{});
    return s.frame();
}

TEST(ShowCommand, WritesTheFirstScreenAtTheScale) {
    struct Case {
        const char* options;
        int scale;
    };
    // The empty options pin the default: scale 3, an image of 960 by 600.
    const Case cases[] = {{"", 3}, {"--scale 1", 1}, {"--scale 2", 2}};
    const Framebuffer expected = expectedFirstScreen(kPuzzle);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("options \"") + c.options + "\"");
        ScratchDir dir;
        dir.write("p1.txt", kPuzzle);
        const CliResult r = runIneq(std::string("show p1.txt --png shot.png ") + c.options);
        ASSERT_EQ(r.status, 0) << r.err;
        Png png = readPng(dir.read("shot.png"), "shot.png");
        EXPECT_EQ(png.ihdrWidth, 320u * c.scale);
        EXPECT_EQ(png.ihdrHeight, 200u * c.scale);
        // These stop the test where the header checks above let it go on, because the loop below
        // looks up a screen pixel for each image pixel and a larger image would index past the 320
        // by 200 frame.
        ASSERT_EQ(png.width, 320u * c.scale);
        ASSERT_EQ(png.height, 200u * c.scale);
        // Each screen pixel a square of scale x scale in its palette colour.
        int wrong = 0;
        std::string first;
        for (unsigned y = 0; y < png.height; ++y)
            for (unsigned x = 0; x < png.width; ++x) {
                // Rows follow one another at three bytes a pixel: in an image 640 wide, pixel (2,
                // 1) starts at byte (640 + 2) * 3 = 1926.
                const png_byte* px = &png.rgb[(std::size_t(y) * png.width + x) * 3];
                unsigned got = unsigned(px[0]) << 16 | unsigned(px[1]) << 8 | px[2];
                // Integer division maps a whole square to one screen pixel: at scale 3, image
                // columns 3 to 5 all read screen column 1.
                unsigned want = kPalette[expected.at(int(x) / c.scale, int(y) / c.scale)];
                // The count goes up only on a mismatch, since && skips it otherwise, and its old
                // value is 0 just once, so the first bad pixel is kept and one failure is reported
                // at the end.
                if (got != want && wrong++ == 0)
                    first = "image pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        EXPECT_EQ(wrong, 0) << "first at " << first;
    }
}

// The PNG goes through a new temporary file beside the target: a file or a symlink that bears the
// target's name with ".part" stays as it was, and no temporary file is left.
TEST(ShowCommand, WritesThroughANewTemporaryFileBesideTheTarget) {
    ScratchDir dir;
    dir.write("p1.txt", kPuzzle);
    dir.write("shot.png.part", "someone's file");
    dir.write("victim.txt", "keep");
    // Writing to this name would follow the link and change victim.txt, which is why that file's
    // content is checked afterwards.
    fs::create_symlink("victim.txt", "link.png.part");
    for (const char* target : {"shot.png", "link.png"}) {
        SCOPED_TRACE(target);
        const CliResult r = runIneq(std::string("show p1.txt --png ") + target + " --scale 1");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(readPng(dir.read(target), target).width, 320u);
    }
    EXPECT_EQ(dir.read("shot.png.part"), "someone's file");
    EXPECT_EQ(dir.read("victim.txt"), "keep");
    EXPECT_TRUE(fs::is_symlink("link.png.part"));
    // A leftover temporary file is looked for by a leading dot in its name; the iterator itself
    // skips the "." and ".." entries.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
}

TEST(ShowCommand, DashWritesThePngToStandardOutput) {
    ScratchDir dir;
    dir.write("p1.txt", kPuzzle);
    const CliResult file = runIneq("show p1.txt --png shot.png --scale 2");
    ASSERT_EQ(file.status, 0) << file.err;
    CliResult r = runIneq("show p1.txt --png - --scale 2");
    ASSERT_EQ(r.status, 0) << r.err;
    // Both runs use the same scale, so equal bytes mean that nothing but the PNG went to standard
    // output.
    EXPECT_EQ(r.out, dir.read("shot.png"));
    EXPECT_FALSE(fs::exists("-"));
}

TEST(ShowCommand, UnreadablePuzzleExitsOneNamingTheFile) {
    struct Case {
        const char* file;
        const char* content;  // nullptr: no such file
    };
    // The second file stops after two rows of the fifteen; the third has all fifteen, and its 6 is
    // the only digit that is not 0.
    const Case cases[] = {
        {"nothere.txt", nullptr},
        {"short.txt", "10300\r\n00000\r\n"},
        {"six.txt", "60000\r\n00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n"
                    "00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ScratchDir dir;
        if (c.content) dir.write(c.file, c.content);
        const CliResult r = runIneq(std::string("show ") + c.file + " --png shot.png");
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.file), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists("shot.png"));
    }
}

TEST(ShowCommand, UsageErrorsExitTwo) {
    // In order: no --png, an unknown option, a scale of 0, no puzzle file, no command at all, and
    // an unknown command.
    for (const char* args : {"show p1.txt", "show p1.txt --png shot.png --bogus", "show p1.txt --png shot.png --scale 0",
                             "show --png shot.png", "", "paint p1.txt --png shot.png"}) {
        SCOPED_TRACE(std::string("arguments \"") + args + "\"");
        ScratchDir dir;
        // The puzzle is there and readable, so the status 2 comes from the arguments and not from
        // the file, which would give 1.
        dir.write("p1.txt", kPuzzle);
        EXPECT_EQ(runIneq(args).status, 2);
        EXPECT_FALSE(fs::exists("shot.png"));
    }
}

}  // namespace
}  // namespace ineq::test
