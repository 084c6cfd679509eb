#include <gtest/gtest.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "model/puzzle_file.h"
#include "tests/support/board_builder.h"

namespace ineq {
namespace {

namespace fs = std::filesystem;

TEST(FileNameDialogue, ItemsAndNames) {
    struct Case {
        const char* typed;
        const char* name;  // nullptr: the item is too long and the prompt comes again
    };
    const Case cases[] = {
        {"game1", "game1.txt"},
        {"game.txt", "game.txt"},
        {"game1.txt", nullptr},
        {"abcd.txt", "abcd.txt"},
        {"abcdefgh", "abcdefgh.txt"},
        {"abcdefghi", nullptr},
        {"abcdefgh.txt", nullptr},
        {"G1.TXT", "G1.TXT.txt"},
        {"   lead", "lead.txt"},
        {"ab,cdefghijk", "ab.txt"},
        {"\"a,b\"", "a,b.txt"},
        {"\"quoted", "quoted.txt"},
        {"x.tx", "x.tx.txt"},
    };
    for (const Case& c : cases) {
        std::string item = dialogueItem(c.typed);
        if (!c.name) {
            EXPECT_GT(item.size(), kMaxNameLength) << c.typed;
            continue;
        }
        ASSERT_LE(item.size(), kMaxNameLength) << c.typed;
        EXPECT_EQ(fileNameFor(item), c.name) << c.typed;
    }
}

// Names that could leave the directory, hold a control character, or are empty before ".txt".
TEST(FileNameDialogue, BadNames) {
    for (const char* item : {"../x", "a/b", "/etc", "a\\b", "tab\there", "nl\x01", "", "   ", ".txt", "  .txt"}) {
        EXPECT_THROW(fileNameFor(item), BadFileName) << '"' << item << '"';
    }
}

struct FakeConsole : LineConsole {
    std::vector<std::string> lines;
    std::size_t next = 0;
    int prompts = 0;
    void printText(std::string_view t) override {
        if (t == "enter filename (max 8 characters):") ++prompts;
    }
    void endLine() override {}
    std::string readLine() override { return lines.at(next++); }
};

TEST(FileNameDialogue, AsksAgainUntilTheItemFits) {
    FakeConsole console;
    console.lines = {"abcdefghi", "toolongname", "abcdefgh"};
    EXPECT_EQ(fileNameDialogue(console), "abcdefgh.txt");
    EXPECT_EQ(console.prompts, 3);
}

const char* kPuzzle =
    "10000\r\n02000\r\n00300\r\n00040\r\n00005\r\n"
    "10000\r\n00000\r\n00000\r\n00200\r\n00000\r\n"
    "01000\r\n00020\r\n00000\r\n10000\r\n00000\r\n";

TEST(PuzzleReader, ReadsTheThreeBlocks) {
    Board b = test::puzzleBoard(kPuzzle);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(b.givens[i][i], i + 1);
    EXPECT_EQ(b.givens[1][0], 0);
    EXPECT_EQ(b.relation[0][0][kAcross], 1);
    EXPECT_EQ(b.relation[2][3][kAcross], 2);
    EXPECT_EQ(b.relation[1][0][kDown], 1);
    EXPECT_EQ(b.relation[3][1][kDown], 2);
    EXPECT_EQ(b.relation[0][3][kDown], 1);
}

// The first line of a file whose other 14 lines are zeros, and the givens of row 0 it yields.
TEST(PuzzleReader, ItemRules) {
    struct Case {
        const char* name;
        std::string firstLine;
        int row[5];
    };
    const std::string zeros = "00000\r\n";
    const Case cases[] = {
        {"plain", "12345\r\n", {1, 2, 3, 4, 5}},
        {"short item is right-aligned", "12\r\n", {1, 1, 1, 1, 2}},
        {"empty line", "\r\n", {0, 0, 0, 0, 0}},
        {"six digits keep the last five", "123450\r\n", {2, 3, 4, 5, 0}},
        {"leading blank skipped", " 12345\r\n", {1, 2, 3, 4, 5}},
        {"tab dropped inside", "12\t345\r\n", {1, 2, 3, 4, 5}},
        {"quoted item", "\"54321\"\r\n", {5, 4, 3, 2, 1}},
        {"blanks after the closing quote", "\"54321\"  \r\n", {5, 4, 3, 2, 1}},
        {"long item keeps its tail", std::string(100000, '9') + "12345\r\n", {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        std::string text = c.firstLine;
        for (int i = 1; i < 15; ++i) text += zeros;
        Board b = test::puzzleBoard(text);
        for (int col = 0; col < 5; ++col) EXPECT_EQ(b.givens[col][0], c.row[col]) << c.name << ", column " << col;
    }
}

TEST(PuzzleReader, CommasSplitALineIntoItems) {
    // "1,2" is two items: the first line gives 1 1 1 1 1 and the second 2 2 2 2 2; the rest shifts by one.
    std::string text = "1,2\r\n";
    for (int i = 0; i < 13; ++i) text += "00000\r\n";
    Board b = test::puzzleBoard(text);
    EXPECT_EQ(b.givens[4][0], 1);
    EXPECT_EQ(b.givens[0][1], 2);
    EXPECT_EQ(b.givens[0][2], 0);
}

TEST(PuzzleReader, RejectsWhatIsNotAPuzzle) {
    struct Case {
        const char* name;
        std::string text;
    };
    std::string fourteen;
    for (int i = 0; i < 14; ++i) fourteen += "00000\r\n";
    const Case cases[] = {
        {"14 lines", fourteen},
        {"empty file", ""},
        {"one LF line end, then digits run together", std::string("00000\n").append(std::string(14 * 6, '0'))},
        {"given 6", "60000\r\n" + fourteen},
        {"given 9", "00009\r\n" + fourteen},
        {"items running past the size bound", std::string(kMaxPuzzleFileBytes + 10, '0')},
        {"fourteen lines, then a run past the bound", fourteen + std::string(kMaxPuzzleFileBytes, ' ')},
    };
    for (const Case& c : cases) {
        Board b;
        b.givens[2][2] = 3;
        EXPECT_THROW(parsePuzzle(c.text, "bad.txt", b), NotPuzzleFile) << c.name;
        EXPECT_EQ(b.givens[2][2], 3) << c.name << ": the board must be untouched";
    }
}

// Anything but a digit in one of the 15 items refuses the file, naming the line it stands on.
TEST(PuzzleReader, RefusesItemsThatHoldMoreThanDigits) {
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    auto withLine = [](int at, const std::string& line, const char* end = "\r\n") {
        std::string text;
        for (int i = 1; i <= 15; ++i) text += (i == at ? line : std::string("00000")) + end;
        return text;
    };
    const Case cases[] = {
        {"letters among digits", withLine(1, "1x3y5"), "line 1 holds \"x\", not a digit"},
        {"a letter on line 12", withLine(12, "0000a"), "line 12 holds \"a\", not a digit"},
        {"a blank inside", withLine(3, "12 45"), "line 3 holds a blank, not a digit"},
        {"a trailing blank", withLine(5, "12345 "), "line 5 holds a blank, not a digit"},
        {"a NUL byte", withLine(2, std::string("12\0" "45", 5)), "line 2 holds byte 0x00, not a digit"},
        {"a picture's header", "\x89PNG\r\n\x1a\n" + withLine(0, ""), "line 1 holds byte 0x89, not a digit"},
        {"a text with a heading", "# ineq\r\n\r\nsome words\r\n", "line 1 holds \"#\", not a digit"},
        {"the item after a comma", withLine(4, "00000,1-2"), "line 4 holds \"-\", not a digit"},
        {"a line end inside quotes", withLine(6, "\"12\r\n34\""), "line 6: a quote runs past the line end"},
        {"text after a closing quote", withLine(7, "\"12345\"x"), "line 7 holds \"x\", not a digit"},
        {"a letter in a file of LF line ends", withLine(9, "0z000", "\n"), "line 9 holds \"z\", not a digit"},
        {"a sign digit 3 across", withLine(6, "33000"), "line 6: a sign digit 3, not 0, 1 or 2"},
        {"a sign digit 9 down", withLine(14, "00900"), "line 14: a sign digit 9, not 0, 1 or 2"},
        {"a short sign item", withLine(11, "3"), "line 11: a sign digit 3, not 0, 1 or 2"},
        {"a given above 5", withLine(2, "00600"), "line 2: a given digit above 5"},
    };
    for (const Case& c : cases) {
        Board b;
        b.givens[2][2] = 3;
        try {
            parsePuzzle(c.text, "bad.txt", b);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const NotPuzzleFile& e) {
            EXPECT_EQ(std::string(e.what()), "bad.txt: " + c.message) << c.name;
        }
        EXPECT_EQ(b.givens[2][2], 3) << c.name << ": the board must be untouched";
    }
}

// A file without any CR is read with LF as the line end and gives what the same file with CR LF
// gives; one CR anywhere makes the whole file a CR LF file.
TEST(PuzzleReader, LineFeedOnlyFilesReadAsTheirCrLfTwin) {
    const std::string lfPuzzle = std::regex_replace(std::string(kPuzzle), std::regex("\r\n"), "\n");
    const std::string cases[] = {
        lfPuzzle,
        " 12345\n\t02000\n" + lfPuzzle.substr(12),  // a leading blank, a tab
        "1,2\n\n" + lfPuzzle.substr(18),             // two items on a line, an empty line
        lfPuzzle + "more lines\nthat are never read\n",
        lfPuzzle.substr(0, lfPuzzle.size() - 1),  // no line end after the last line
    };
    for (const std::string& lf : cases) {
        const std::string crlf = std::regex_replace(lf, std::regex("\n"), "\r\n");
        EXPECT_EQ(puzzleText(test::puzzleBoard(lf)), puzzleText(test::puzzleBoard(crlf))) << lf;
    }
    EXPECT_EQ(puzzleText(test::puzzleBoard(lfPuzzle)), kPuzzle);
    Board b;
    EXPECT_THROW(parsePuzzle(lfPuzzle.substr(0, 14 * 6), "short.txt", b), NotPuzzleFile);
    // The CR at the end joins the 15 lines into one item, as it always has.
    EXPECT_THROW(parsePuzzle(lfPuzzle + "\r", "mixed.txt", b), NotPuzzleFile);
}

TEST(PuzzleReader, ReadsOnlyWhatTheBoardNeeds) {
    // Whatever follows the 15th item is never read, however long it is.
    std::string text = kPuzzle + std::string(3 * kMaxPuzzleFileBytes, 'x');
    EXPECT_EQ(puzzleText(test::puzzleBoard(text)), kPuzzle);
}

// The entries without a neighbour (the fifth digit of lines 6 to 10, all of line 15) carry no sign
// and are loaded as they stand, whatever digit they hold.
TEST(PuzzleReader, DigitsWithoutANeighbourAreKept) {
    std::string text;
    for (int i = 0; i < 5; ++i) text += "00000\r\n";
    text += "10007\r\n";
    for (int i = 0; i < 8; ++i) text += "00000\r\n";
    text += "97979\r\n";
    const Board b = test::puzzleBoard(text);
    EXPECT_EQ(b.relation[0][0][kAcross], 1);
    EXPECT_EQ(b.relation[4][0][kAcross], 7);
    EXPECT_EQ(b.relation[0][4][kDown], 9);
    EXPECT_EQ(b.relation[1][4][kDown], 7);
}

class PuzzleFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("ineq_files_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        fs::permissions(dir_, fs::perms::owner_all);
        fs::remove_all(dir_);
    }
    std::string path(const char* name) const { return (dir_ / name).string(); }
    static std::string contents(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    fs::path dir_;
};

TEST_F(PuzzleFiles, WriteThenReadGivesTheSameTables) {
    Board b;
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r) {
            b.givens[c][r] = Int((c * 3 + r) % 6);
            b.relation[c][r][0] = Int((c + 2 * r) % 3);
            b.relation[c][r][1] = Int((2 * c + r) % 3);
        }
    b.relation[4][2][kAcross] = 2;  // entries without a neighbour travel too
    b.relation[1][4][kDown] = 1;
    writePuzzle(path("p.txt"), b);
    std::string text = contents(path("p.txt"));
    EXPECT_EQ(text.size(), 15u * 7u);
    EXPECT_EQ(text, puzzleText(b));
    Board back;
    readPuzzle(path("p.txt"), back);
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r) {
            EXPECT_EQ(back.givens[c][r], b.givens[c][r]);
            EXPECT_EQ(back.relation[c][r][0], b.relation[c][r][0]);
            EXPECT_EQ(back.relation[c][r][1], b.relation[c][r][1]);
        }
}

TEST_F(PuzzleFiles, WriterLineLayout) {
    Board b = test::puzzleBoard(kPuzzle);
    EXPECT_EQ(puzzleText(b), kPuzzle);
}

TEST_F(PuzzleFiles, MissingFileIsNotFound) {
    Board b;
    EXPECT_THROW(readPuzzle(path("none.txt"), b), FileNotFound);
}

TEST_F(PuzzleFiles, ADirectoryIsSaidToBeOne) {
    fs::create_directories(dir_ / "sub.txt");
    Board b;
    try {
        readPuzzle(path("sub.txt"), b);
        ADD_FAILURE() << "a directory was read";
    } catch (const NotPuzzleFile& e) {
        EXPECT_EQ(std::string(e.what()), path("sub.txt") + ": is a directory");
    }
}

TEST_F(PuzzleFiles, EndlessOrSilentSourcesAreRefusedNotWaitedFor) {
    // A device that never ends, and a FIFO that nobody writes to: both give an answer at once.
    ASSERT_EQ(mkfifo(path("fifo.txt").c_str(), 0600), 0);
    for (std::string source : {std::string("/dev/zero"), path("fifo.txt")}) {
        Board b;
        EXPECT_THROW(readPuzzle(source, b), NotPuzzleFile) << source;
    }
}

TEST_F(PuzzleFiles, AFifoWhoseWriterHasNotWrittenYetIsWaitedFor) {
    // The writer holds the FIFO open from before the read until after it, so that what it writes is
    // there for the reader whenever it opens; the reader mostly comes first and finds nothing yet.
    ASSERT_EQ(mkfifo(path("fifo.txt").c_str(), 0600), 0);
    const int writer = ::open(path("fifo.txt").c_str(), O_RDWR);
    ASSERT_GE(writer, 0);
    Board b;
    std::string failure;
    std::thread reader([&] {
        try {
            readPuzzle(path("fifo.txt"), b);
        } catch (const PuzzleFileError& e) {
            failure = e.what();
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::string text = puzzleText(test::puzzleBoard(kPuzzle));
    EXPECT_EQ(::write(writer, text.data(), text.size()), ssize_t(text.size()));
    reader.join();
    ::close(writer);
    EXPECT_EQ(failure, "");
    EXPECT_EQ(puzzleText(b), text);
}

// Files in the writer's layout, at the edges of what the rules take, and texts a byte away from it:
// the file reader gives the board or the refusal that the text reader gives.
TEST_F(PuzzleFiles, TheFileReaderAgreesWithTheTextReaderInAndNearTheWrittenLayout) {
    // kPuzzle with some of its lines changed; its other lines differ, so that a shift shows.
    auto lines = [&](std::initializer_list<std::pair<int, const char*>> changed) {
        std::string text;
        for (int line = 0; line < 15; ++line) {
            std::string l = std::string(kPuzzle).substr(std::size_t(line) * 7, 7);
            for (const auto& [at, content] : changed)
                if (at == line) l = content;
            text += l;
        }
        return text;
    };
    const std::string top = lines({{0, "55555\r\n"}, {5, "22229\r\n"}, {10, "21212\r\n"}, {14, "99999\r\n"}});
    const std::string texts[] = {
        kPuzzle,
        top,                                        // the highest digits, 9 where no neighbour is
        top + "trailing text\r\n",                  // what follows the 15 lines is never read
        lines({{2, "00060\r\n"}}),                  // a given above 5
        lines({{7, "00300\r\n"}}),                  // a sign digit above 2 with a neighbour
        lines({{13, "00003\r\n"}}),                 // the same down
        lines({{3, "0a000\r\n"}}),                  // a letter
        lines({{4, "00 00\r\n"}}),                  // a blank inside
        lines({{9, "0000\r\n0"}}),                  // a short line, the rest shifted
        lines({{11, "00000\n\r"}}),                 // LF before CR
        lines({{6, "00000\r\r"}}),                  // CR in place of LF
        lines({{1, "123450\n"}}),                   // no CR: the item runs on into the next line
        std::string(kPuzzle).substr(0, 15 * 7 - 1),  // no final LF
        std::string(kPuzzle).substr(0, 14 * 7),      // 14 lines
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(::testing::PrintToString(text));
        std::ofstream(path("p.txt"), std::ios::binary) << text;
        Board fromText, fromFile;
        std::string textError, fileError;
        try {
            parsePuzzle(text, path("p.txt"), fromText);
        } catch (const NotPuzzleFile& e) {
            textError = e.what();
        }
        try {
            readPuzzle(path("p.txt"), fromFile);
        } catch (const NotPuzzleFile& e) {
            fileError = e.what();
        }
        EXPECT_EQ(fileError, textError);
        EXPECT_EQ(puzzleText(fromFile), puzzleText(fromText));  // every given and sign entry
    }
}

TEST_F(PuzzleFiles, FailedRenameLeavesNoTemporary) {
    // A directory in the way of the target makes the final rename fail.
    fs::create_directories(dir_ / "taken.txt" / "inside");
    Board b;
    EXPECT_THROW(writePuzzle(path("taken.txt"), b), SaveFailed);
    EXPECT_TRUE(fs::is_directory(dir_ / "taken.txt" / "inside"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// Saves an empty board to p as an unprivileged user, in a child process; that user is told apart
// from root by what it may not do. Run as root only.
void expectRefusedToNobody(const std::string& p) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        try {
            writePuzzle(p, Board{});
        } catch (const SaveFailed&) {
            _exit(0);
        } catch (...) {
            _exit(2);
        }
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the save went through, 2: another failure, 3: could not drop root";
}

TEST_F(PuzzleFiles, UnwritableDirectoryKeepsTheOldFile) {
    Board old = test::puzzleBoard(kPuzzle);
    writePuzzle(path("keep.txt"), old);
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(dir_, readOnly);
    if (geteuid() == 0) {
        // Root writes anywhere, so the save is tried by a child that has dropped to an unprivileged user.
        expectRefusedToNobody(path("keep.txt"));
    } else {
        EXPECT_THROW(writePuzzle(path("keep.txt"), Board{}), SaveFailed);
    }
    fs::permissions(dir_, fs::perms::owner_all);
    EXPECT_EQ(contents(path("keep.txt")), kPuzzle);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// A file without any write bit is not replaced, not even by root; nor is a file another user may
// only read, though the directory would let that user replace it.
TEST_F(PuzzleFiles, AFileTheUserMayNotWriteIsNotReplaced) {
    writePuzzle(path("keep.txt"), test::puzzleBoard(kPuzzle));
    ASSERT_EQ(chmod(path("keep.txt").c_str(), 0444), 0);
    EXPECT_THROW(writePuzzle(path("keep.txt"), Board{}), SaveFailed);
    if (geteuid() == 0) {
        ASSERT_EQ(chmod(path("keep.txt").c_str(), 0644), 0);
        ASSERT_EQ(chmod(dir_.c_str(), 0777), 0);
        expectRefusedToNobody(path("keep.txt"));
    }
    struct stat st {};
    ASSERT_EQ(stat(path("keep.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, geteuid() == 0 ? 0644u : 0444u);
    EXPECT_EQ(contents(path("keep.txt")), kPuzzle);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// A replaced file keeps its permission bits, and (for root, who may give files away) its owner.
TEST_F(PuzzleFiles, AReplacedFileKeepsItsModeAndOwner) {
    const unsigned modes[] = {0600, 0640, 0664, 0604, 0200};
    for (unsigned mode : modes) {
        SCOPED_TRACE(mode);
        writePuzzle(path("x.txt"), Board{});
        ASSERT_EQ(chmod(path("x.txt").c_str(), mode_t(mode)), 0);
        const bool giveAway = geteuid() == 0;
        if (giveAway) {
            ASSERT_EQ(chown(path("x.txt").c_str(), 65534, 65534), 0);
        }
        Board next;
        next.givens[0][0] = 4;
        writePuzzle(path("x.txt"), next);
        EXPECT_EQ(contents(path("x.txt")), puzzleText(next));
        struct stat st {};
        ASSERT_EQ(stat(path("x.txt").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        if (giveAway) {
            EXPECT_EQ(st.st_uid, 65534u);
            EXPECT_EQ(st.st_gid, 65534u);
        }
        fs::remove(path("x.txt"));
    }
}

TEST_F(PuzzleFiles, WriteReplacesAnExistingFile) {
    Board first = test::puzzleBoard(kPuzzle);
    writePuzzle(path("x.txt"), first);
    Board second;
    second.givens[4][4] = 2;
    writePuzzle(path("x.txt"), second);
    EXPECT_EQ(contents(path("x.txt")), puzzleText(second));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace ineq
