// The window programs as built, in a private X server: keys typed and clicks made with xdotool, the
// windows read back pixel for pixel and compared with what the same input draws on the scripted
// backend, the files they save, their idle CPU, the close button and resizing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <regex>
#include <sstream>
#include <thread>

#include "editor/editor_app.h"
#include "model/game_id.h"
#include "player/player_app.h"
#include "views/player_view.h"
#include "screen/scripted_backend.h"
#include "screen/screen.h"
#include "solver/solver_app.h"
#include "tests/e2e/child_process.h"
#include "tests/e2e/picture.h"
#include "tests/e2e/x_display.h"
#include "tests/editor/editor_run.h"
#include "tests/support/board_builder.h"
#include "tests/support/brute_force.h"
#include "tests/support/session.h"

namespace ineq::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Generous, for a machine busy with other builds and tests: every wait polls and ends as soon as
// what it waits for is there.
constexpr auto kWindowTimeout = 60s;
constexpr auto kScreenTimeout = 30s;
constexpr auto kExitTimeout = 30s;

#ifdef INEQ_E2E_SANITIZED
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
// Under the sanitizers a program's CPU time says nothing about the release build's idle loop.
constexpr bool kCheckIdleCpu = !kSanitized;

const fs::path kOutputDir = INEQ_E2E_OUTPUT_DIR;

std::string tailOf(const fs::path& path) {
    std::string text = readFile(path);
    return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
}

// The running test's name, fit for a file name.
std::string testName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& ch : name)
        if (ch == '/') ch = '_';
    return name;
}

// The CPU time, user and system, that a process has used so far, in clock ticks.
long cpuTicks(int pid) {
    const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    // The command name in parentheses may hold blanks: the fields are counted after its end.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int n = 3; n <= 15 && fields >> field; ++n) {
        if (n == 14) utime = std::stol(field);
        if (n == 15) stime = std::stol(field);
    }
    return utime + stime;
}

// The xdotool key name for a character the programs take.
std::optional<std::string> keyName(char ch) {
    if (std::isalnum(static_cast<unsigned char>(ch))) return std::string(1, ch);
    switch (ch) {
        case '\n': return "Return";
        case ' ': return "space";
        case '#': return "numbersign";
        default: return std::nullopt;
    }
}

// A program started as a person would, on a display of the test's own.
class ProgramWindow : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(kOutputDir / "logs");
        // Pictures from an earlier failure of this test would only mislead.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(kOutputDir / "failures", ec))
            if (entry.path().filename().string().starts_with(testName() + "-")) fs::remove(entry.path(), ec);
        try {
            x_ = std::make_unique<VirtualDisplay>(kOutputDir / "logs" / testName());
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
    }
    void TearDown() override {
        program_.reset();
        x_.reset();
    }

    // Starts the program in dir with these arguments and waits for its window.
    // With realAudio the program finds for itself whatever sound there is, as it would for a user.
    ::testing::AssertionResult start(const fs::path& binary, const fs::path& dir, bool realAudio = false,
                                     const std::vector<std::string>& args = {}) {
        Spawn launch;
        launch.argv = {binary.string()};
        launch.argv.insert(launch.argv.end(), args.begin(), args.end());
        launch.cwd = dir;
        // No sound card, no input method and no other display server may get in the way; the video
        // driver is left for the program to choose, as it is for a user.
        launch.env = {"DISPLAY=" + x_->name(), realAudio ? "SDL_AUDIODRIVER" : "SDL_AUDIODRIVER=dummy",
                      "SDL_VIDEODRIVER", "XMODIFIERS", "WAYLAND_DISPLAY"};
        launch.env.insert(launch.env.end(), extraEnv_.begin(), extraEnv_.end());
        if (kSanitized) {
            // Memory errors still end the program, but at exit LeakSanitizer reports what the system's
            // libraries (D-Bus, the GL driver) keep for good; the scripted tests check our own leaks.
            const char* options = std::getenv("ASAN_OPTIONS");
            launch.env.push_back(std::string("ASAN_OPTIONS=") + (options ? options : "") + ":detect_leaks=0");
        }
        programLog_ = kOutputDir / "logs" / (testName() + "-" + binary.filename().string() + ".log");
        launch.log = programLog_;
        program_ = std::make_unique<ChildProcess>(launch);
        if (!x_->waitForWindow(program_->pid(), kWindowTimeout))
            return failure() << "no window of " << binary << " appeared within " << kWindowTimeout.count() << " s";
        return ::testing::AssertionSuccess();
    }

    // The program's window as it is now.
    // The program's window, waited for a while: on a loaded machine it can be between an unmap and
    // the next map at the moment it is asked for.
    std::optional<XWindow> window() { return x_->waitForWindow(program_->pid(), 10s); }

    std::optional<Image> capture() {
        const std::optional<XWindow> w = window();
        return w ? x_->capture(*w) : std::nullopt;
    }

    // Waits until the window shows frame exactly, at the size asked for (any size when none is).
    ::testing::AssertionResult shows(const Framebuffer& frame, const std::string& step,
                                     std::optional<std::pair<int, int>> size = std::nullopt) {
        std::optional<Image> last;
        std::string difference = "the window could not be read";
        const auto deadline = std::chrono::steady_clock::now() + kScreenTimeout;
        do {
            if (!program_->running()) return failure() << "the program ended before showing " << step;
            if (std::optional<Image> picture = capture()) {
                last = std::move(picture);
                const int width = size ? size->first : last->width;
                const int height = size ? size->second : last->height;
                difference = pictureDifference(*last, windowPicture(frame, width, height));
                if (difference.empty()) return ::testing::AssertionSuccess();
            }
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < deadline);

        ::testing::AssertionResult result = failure();
        result << "after " << kScreenTimeout.count() << " s the window does not show " << step << ": " << difference;
        if (last) {
            const int width = size ? size->first : last->width;
            const int height = size ? size->second : last->height;
            result << saved(*last, step + "-window") << saved(windowPicture(frame, width, height), step + "-expected");
        }
        return result;
    }

    // Waits until the window shows a whole frame (palette colours in whole blocks) for which holds()
    // is true; the frame goes to *seen.
    ::testing::AssertionResult showsFrameWhere(const std::function<bool(const Framebuffer&)>& holds,
                                               const std::string& step, Framebuffer* seen = nullptr) {
        std::optional<Image> last;
        const auto deadline = std::chrono::steady_clock::now() + kScreenTimeout;
        do {
            if (!program_->running()) return failure() << "the program ended before showing " << step;
            if (std::optional<Image> picture = capture()) {
                last = std::move(picture);
                const std::optional<Framebuffer> frame = frameShownIn(*last);
                if (frame && holds(*frame)) {
                    if (seen) *seen = *frame;
                    return ::testing::AssertionSuccess();
                }
            }
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < deadline);
        ::testing::AssertionResult result = failure();
        result << "after " << kScreenTimeout.count() << " s the window does not show " << step;
        if (last) result << (frameShownIn(*last) ? "" : " (nor any frame scaled whole)") << saved(*last, step + "-window");
        return result;
    }

    // Types the keys into the window, one xdotool call each, the window given the focus first.
    ::testing::AssertionResult type(const std::string& keys) {
        for (char ch : keys) {
            const std::optional<std::string> name = keyName(ch);
            if (!name) return ::testing::AssertionFailure() << "no key name for '" << ch << "'";
            if (::testing::AssertionResult r = press(*name); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }

    // Presses the key of this xdotool name, the window given the focus first.
    ::testing::AssertionResult press(const std::string& name) {
        if (::testing::AssertionResult r = focused(); !r) return r;
        if (const std::string error = x_->xdotool({"key", name}); !error.empty()) return failure() << error;
        return ::testing::AssertionSuccess();
    }

    // A click of this button (1 left, 3 right) on the frame pixel (x, y) of the window as it opened,
    // at scale 3 from its corner: the pointer moved onto the middle of that pixel's square first.
    ::testing::AssertionResult click(int x, int y, int button = 1) {
        const std::optional<XWindow> w = window();
        if (!w) return failure() << "the window has gone";
        const std::string error = x_->xdotool({"mousemove", "--window", std::to_string(*w), std::to_string(3 * x + 1),
                                               std::to_string(3 * y + 1), "click", std::to_string(button)});
        if (!error.empty()) return failure() << error;
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult focused() {
        const auto deadline = std::chrono::steady_clock::now() + kScreenTimeout;
        do {
            if (const std::optional<XWindow> w = window(); w && x_->focus(*w)) return ::testing::AssertionSuccess();
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return failure() << "the window could not get the keyboard focus within " << kScreenTimeout.count() << " s";
    }

    // Types each key once the window shows what the scripted run showed when it read that key.
    ::testing::AssertionResult typeAsScripted(const std::string& keys, const std::vector<test::Seen>& seen,
                                              const std::string& step) {
        if (seen.size() != keys.size())
            return ::testing::AssertionFailure() << "the scripted run read " << seen.size() << " keys of " << keys.size();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const std::string name = step + "-key" + std::to_string(i);
            if (::testing::AssertionResult r = shows(seen[i].frame, name); !r) return r;
            if (::testing::AssertionResult r = type(keys.substr(i, 1)); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult endsWithStatus(int expected) {
        const std::optional<int> status = program_->waitExit(kExitTimeout);
        if (!status) return failure() << "the program still runs " << kExitTimeout.count() << " s later";
        if (*status != expected) return failure() << "the program ended with status " << *status << ", expected " << expected;
        return ::testing::AssertionSuccess();
    }

    // A failure that tells how the program stands and where its output went.
    ::testing::AssertionResult failure() {
        ::testing::AssertionResult r = ::testing::AssertionFailure();
        if (program_) {
            if (std::optional<int> status = program_->waitExit(0ms)) r << "[the program has ended with status " << *status << "] ";
            const std::string log = tailOf(programLog_);
            if (!log.empty()) r << "[program log " << programLog_ << ":\n" << log << "] ";
        }
        return r;
    }

    // Saves a picture for the failure message and says where.
    std::string saved(const Image& picture, const std::string& step) {
        fs::create_directories(kOutputDir / "failures");
        const fs::path path = kOutputDir / "failures" / (testName() + "-" + step + ".png");
        return writePicturePng(picture, path) ? "; saved " + path.string() : "; could not save " + path.string();
    }

    std::unique_ptr<VirtualDisplay> x_;
    std::unique_ptr<ChildProcess> program_;  // declared after the display, so it ends first
    fs::path programLog_;
    std::vector<std::string> extraEnv_;  // more of the program's environment, "NAME=value"
};

TEST_F(ProgramWindow, SolverDrawsTheScriptedFramesAndKeepsTheirShapeWhenResized) {
    const std::string puzzle = readFile(fs::path(INEQ_SOURCE_DIR) / "puzzles" / "easy1.txt");
    ASSERT_FALSE(puzzle.empty());
    // The name, then one step, which enters digits in colour.
    const std::string name = "easy1\n";
    const std::string keys = name + " ";

    test::RecordingBackend recorded;
    {
        test::ScratchDir scratch;
        scratch.write("easy1.txt", puzzle);
        recorded.script.keys(keys);
        Screen screen(recorded);
        bool waitsForMore = false;
        try {
            runSolver(screen);
        } catch (const ScriptExhausted&) {
            waitsForMore = true;
        }
        ASSERT_TRUE(waitsForMore) << "the scripted solver ended instead of waiting for the key after the step";
    }
    ASSERT_EQ(recorded.seen.size(), keys.size());
    const Framebuffer& firstBoard = recorded.seen.back().frame;
    const Framebuffer& afterStep = recorded.script.lastFrame();
    ASSERT_NE(test::frameDifference(afterStep, firstBoard), "") << "the step changed nothing on the screen";

    TempDir dir("solver");
    std::ofstream(dir.path() / "easy1.txt", std::ios::binary) << puzzle;
    ASSERT_TRUE(start(INEQ_SOLVER, dir.path()));
    const std::vector<test::Seen> dialogue(recorded.seen.begin(), recorded.seen.begin() + std::ptrdiff_t(name.size()));
    ASSERT_TRUE(typeAsScripted(name, dialogue, "dialogue"));
    ASSERT_TRUE(shows(firstBoard, "first-board"));
    ASSERT_TRUE(type(" "));
    ASSERT_TRUE(shows(afterStep, "after-step"));

    // Any window size: the picture scaled by the largest whole factor that fits, centred, black
    // around it; never stretched out of its 8:5 shape.
    const std::pair<int, int> sizes[] = {{1000, 700}, {700, 450}, {1280, 800}, {400, 640}};
    for (const auto& [width, height] : sizes) {
        const std::string step = "resized-" + std::to_string(width) + "x" + std::to_string(height);
        const std::optional<XWindow> w = window();
        ASSERT_TRUE(w) << "the window has gone";
        EXPECT_EQ(x_->xdotool({"windowsize", std::to_string(*w), std::to_string(width), std::to_string(height)}), "");
        ASSERT_TRUE(shows(afterStep, step, std::pair{width, height}));
    }

    ASSERT_TRUE(type("e"));
    EXPECT_TRUE(endsWithStatus(0));
}

// F11 on a bare X server, where no window manager grants full screen: the window itself covers the
// screen, the picture scaled by the largest whole factor that fits it; F11 again gives the old window.
TEST_F(ProgramWindow, SolverFullScreenCoversTheScreenAndScalesTheFrameWhole) {
    const std::string puzzle = readFile(fs::path(INEQ_SOURCE_DIR) / "puzzles" / "easy1.txt");
    ASSERT_FALSE(puzzle.empty());
    const std::string name = "easy1\n";
    test::RecordingBackend recorded;
    {
        test::ScratchDir scratch;
        scratch.write("easy1.txt", puzzle);
        recorded.script.keys(name);
        Screen screen(recorded);
        EXPECT_THROW(runSolver(screen), ScriptExhausted);
    }
    const Framebuffer& board = recorded.script.lastFrame();

    TempDir dir("solver");
    std::ofstream(dir.path() / "easy1.txt", std::ios::binary) << puzzle;
    ASSERT_TRUE(start(INEQ_SOLVER, dir.path()));
    ASSERT_TRUE(typeAsScripted(name, recorded.seen, "dialogue"));
    ASSERT_TRUE(shows(board, "windowed", std::pair{960, 600}));
    const std::pair<int, int> screen = x_->screenSize();
    ASSERT_TRUE(press("F11"));
    ASSERT_TRUE(shows(board, "full-screen", screen));
    ASSERT_TRUE(press("F11"));
    ASSERT_TRUE(shows(board, "windowed-again", std::pair{960, 600}));

    ASSERT_TRUE(type("e"));
    EXPECT_TRUE(endsWithStatus(0));
}

// A missing file beeps. This machine has no sound card, and the sound libraries' complaints about
// that would reach the terminal: the beep is silent and so is the program.
TEST_F(ProgramWindow, SolverBeepsWithoutASoundCardAndPrintsNothing) {
    test::RecordingBackend recorded;
    {
        test::ScratchDir scratch;
        recorded.script.keys("absent\ne");  // the name, then the key that ends the message
        Screen screen(recorded);
        ASSERT_EQ(runSolver(screen), 1);
        ASSERT_EQ(recorded.script.beeps(), 1);
    }
    TempDir dir("solver");
    ASSERT_TRUE(start(INEQ_SOLVER, dir.path(), true));
    ASSERT_TRUE(typeAsScripted("absent\ne", recorded.seen, "dialogue"));
    ASSERT_TRUE(endsWithStatus(1));
    EXPECT_EQ(readFile(programLog_), "") << "the solver's output and errors, in " << programLog_;
}

// A puzzle whose solution is the Latin square (c + 2r) % 5 + 1: four givens, two signs across and
// two down, of both codes; a digit and a sign set and cleared again on the way.
TEST_F(ProgramWindow, EditorSavesATypedPuzzleAsTheScriptedEditorDoes) {
    struct Edit {
        int x, y;  // lattice position: cells at even x and y, gaps between them
        char key;
    };
    const Edit edits[] = {
        {0, 0, '1'}, {4, 2, '5'}, {4, 4, '2'}, {4, 4, '0'}, {5, 2, '1'}, {5, 2, '0'}, {8, 6, '1'},
        {2, 8, '5'}, {7, 0, '1'}, {1, 4, '2'}, {2, 1, '1'}, {6, 7, '2'},
    };
    const std::string expected = test::puzzleFile({"10000", "00500", "00000", "00001", "05000",  //
                                                   "00010", "00000", "20000", "00000", "00000",  //
                                                   "01000", "00000", "00000", "00020", "00000"});
    ASSERT_GE(test::countSolutions(test::puzzleBoard(expected)), 1);
    // Not loading, the cursor wrapped round both ways, the edits, then the end, the save and its name.
    std::string keys = "njkim";
    int x = 0, y = 0;
    for (const Edit& e : edits) keys += test::pathTo(x, y, e.x, e.y) + e.key;
    keys += "eytyped\n";

    test::EditorRun scripted;
    std::string scriptedFile;
    {
        test::ScratchDir scratch;
        scripted.script().keys(keys);
        scripted.run();
        ASSERT_FALSE(scripted.pollsAfterScript);
        ASSERT_EQ(scripted.status, 0);
        scriptedFile = scratch.read("typed.txt");
    }
    ASSERT_EQ(scriptedFile, expected);

    TempDir dir("editor");
    ASSERT_TRUE(start(INEQ_EDITOR, dir.path()));
    ASSERT_TRUE(typeAsScripted(keys, scripted.backend.seen, "editing"));
    ASSERT_TRUE(endsWithStatus(0));
    EXPECT_EQ(readFile(dir.path() / "typed.txt"), expected);
}

struct CloseCase {
    const char* name;
    const char* afterClose;  // keys typed at the save question; none: the window is closed again
    const char* saved;       // the file then written, if any
};

void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

class EditorClosed : public ProgramWindow, public ::testing::WithParamInterface<CloseCase> {};

// The close button while a puzzle is being edited brings the save question, as "e" does; the
// window closed again at the question ends the editor.
TEST_P(EditorClosed, AsksWhetherToSaveAndEndsOnASecondClose) {
    const CloseCase& c = GetParam();
    const std::string editing = "nkk3";  // not loading, a 3 in the second cell of the top row
    const std::string answer = c.afterClose;

    test::EditorRun beforeClose;
    test::EditorRun scripted;
    {
        test::ScratchDir scratch;
        beforeClose.script().keys(editing);
        beforeClose.run();
        ASSERT_TRUE(beforeClose.pollsAfterScript);
        scripted.script().keys(editing).close();
        if (answer.empty()) {
            scripted.script().close();
        } else {
            scripted.script().keys(answer);
        }
        scripted.run();
        ASSERT_FALSE(scripted.pollsAfterScript);
        ASSERT_EQ(scripted.endedByClose, answer.empty());
    }
    const Framebuffer& edited = beforeClose.backend.script.lastFrame();
    const Framebuffer& question = answer.empty() ? scripted.frame() : scripted.key(editing.size()).frame;
    ASSERT_EQ(test::textRow(question, 1), "do you want to save this?");

    TempDir dir("editor");
    ASSERT_TRUE(start(INEQ_EDITOR, dir.path()));
    ASSERT_TRUE(typeAsScripted(editing, beforeClose.backend.seen, "editing"));
    ASSERT_TRUE(shows(edited, "edited"));
    std::optional<XWindow> w = window();
    ASSERT_TRUE(w) << "the window has gone";
    x_->requestClose(*w);
    ASSERT_TRUE(shows(question, "save-question"));
    if (answer.empty()) {
        ASSERT_TRUE(w = window()) << "the window has gone";
        x_->requestClose(*w);
    } else {
        const std::vector<test::Seen> answering(scripted.backend.seen.begin() + std::ptrdiff_t(editing.size()),
                                                scripted.backend.seen.end());
        ASSERT_TRUE(typeAsScripted(answer, answering, "answer"));
    }
    ASSERT_TRUE(endsWithStatus(0));

    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(dir.path())) files.push_back(entry.path().filename().string());
    if (c.saved) {
        EXPECT_EQ(files, std::vector<std::string>{c.saved});
        EXPECT_EQ(readFile(dir.path() / c.saved),
                  test::puzzleFile({"03000", "00000", "00000", "00000", "00000", "00000", "00000", "00000", "00000",
                                    "00000", "00000", "00000", "00000", "00000", "00000"}));
    } else {
        EXPECT_TRUE(files.empty()) << files.front();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorClosed,
                         ::testing::Values(CloseCase{"saved", "yclosed\n", "closed.txt"},
                                           CloseCase{"not_saved", "n", nullptr},
                                           CloseCase{"closed_twice", "", nullptr}),
                         [](const ::testing::TestParamInfo<CloseCase>& p) { return std::string(p.param.name); });

TEST_F(ProgramWindow, GeneratorSavesAPuzzleWithExactlyOneSolution) {
    TempDir dir("generator");
    ASSERT_TRUE(start(INEQ_GENERATOR, dir.path()));
    ASSERT_TRUE(showsFrameWhere([](const Framebuffer& f) { return test::textRow(f, 1) == "do you want to save this?"; },
                                "save-question"));
    ASSERT_TRUE(type("y"));
    ASSERT_TRUE(showsFrameWhere(
        [](const Framebuffer& f) { return test::textRow(f, 2) == "enter filename (max 8 characters):"; },
        "name-dialogue"));
    ASSERT_TRUE(type("fresh\n"));
    ASSERT_TRUE(endsWithStatus(0));

    const std::string text = readFile(dir.path() / "fresh.txt");
    // Givens 0 to 5, then signs 0 to 2 across and down, five digits a line, each line ended by CR LF.
    static const std::regex format("(([0-5]{5})\r\n){5}(([0-2]{5})\r\n){10}");
    ASSERT_TRUE(std::regex_match(text, format)) << "fresh.txt holds:\n" << text;
    EXPECT_EQ(test::countSolutions(test::puzzleBoard(text), 2), 1) << "fresh.txt holds:\n" << text;
}

// The player's frame without the panel's time, which a real clock moves and the scripted one does
// not, and optionally without the message area.
Framebuffer withoutTime(const Framebuffer& frame, bool message = false) {
    Framebuffer f = frame;
    const int row = player_layout::kTimeRow;
    f.fillBox((player_layout::kPanelColumn - 1) * 8, (row - 1) * 8, kScreenWidth - 1, row * 8 - 1, 0);
    if (message) f.fillBox(0, (player_layout::kMessageRow - 1) * 8, kScreenWidth - 1, kScreenHeight - 1, 0);
    return f;
}

// The player started on a game ID: clicks select cells and a right click turns a pencil mark, typed
// digits are entered, the hint key shows the pattern, each as the scripted player draws it (the
// clock aside); then every cell clicked and typed to "solved", and the position kept on the end.
TEST_F(ProgramWindow, PlayerTakesClicksAndKeysShowsTheHintAndIsSolved) {
    const Board pairs = test::puzzleBoard(readFile(fs::path(INEQ_SOURCE_DIR) / "puzzles" / "pairs.txt"));
    constexpr const char* kSolution[5] = {"21453", "43215", "54321", "35142", "12534"};
    struct Event {
        bool click = false;
        int x = 0, y = 0, button = 1;
        char key = 0;
    };
    auto middleOf = [](int c, int r) {
        const Point p = cellCorner(c, r);
        return Event{true, p.x + 12, p.y + 3};
    };
    std::vector<Event> events = {middleOf(0, 0), Event{.key = '2'}};
    const Point mark = markPoint(1, 1, 4);
    events.push_back({true, mark.x, mark.y, 3});
    events.push_back({.key = 'h'});
    const std::size_t hintShown = events.size();
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c)
            if (pairs.givens[c][r] == 0 && !(c == 0 && r == 0)) {
                events.push_back(middleOf(c, r));
                events.push_back({.key = kSolution[r][c]});
            }

    test::RecordingBackend recorded;
    {
        test::ScratchDir scratch;
        const char* state = std::getenv("XDG_STATE_HOME");
        const std::optional<std::string> oldState = state ? std::optional<std::string>(state) : std::nullopt;
        setenv("XDG_STATE_HOME", (scratch.path() / "state").c_str(), 1);
        for (const Event& e : events) {
            if (e.click) recorded.script.press(e.x, e.y, e.button == 3);
            else recorded.script.keys(std::string(1, e.key));
        }
        Screen screen(recorded);
        EXPECT_THROW(runPlayer(screen, &pairs), ScriptExhausted);
        if (oldState) {
            setenv("XDG_STATE_HOME", oldState->c_str(), 1);
        } else {
            unsetenv("XDG_STATE_HOME");
        }
    }
    ASSERT_EQ(recorded.seen.size(), events.size());
    const Framebuffer& solved = recorded.script.lastFrame();
    ASSERT_EQ(test::textRow(solved, player_layout::kMessageRow), "solved in 0:00 with 1 hint");
    ASSERT_NE(test::frameDifference(recorded.seen[hintShown].frame, recorded.seen[hintShown - 1].frame), "")
        << "the hint changed nothing on the screen";

    TempDir dir("player");
    extraEnv_ = {"XDG_STATE_HOME=" + (dir.path() / "state").string()};
    ASSERT_TRUE(start(INEQ_PLAYER, dir.path(), false, {gameIdOf(pairs)}));
    for (std::size_t i = 0; i < events.size(); ++i) {
        const std::string step = "event" + std::to_string(i);
        const Framebuffer expected = withoutTime(recorded.seen[i].frame);
        ASSERT_TRUE(showsFrameWhere([&](const Framebuffer& f) { return test::frameDifference(withoutTime(f), expected).empty(); },
                                    step));
        const Event& e = events[i];
        ASSERT_TRUE(e.click ? click(e.x, e.y, e.button) : type(std::string(1, e.key)));
    }
    Framebuffer end;
    const Framebuffer expected = withoutTime(solved, true);
    ASSERT_TRUE(showsFrameWhere([&](const Framebuffer& f) { return test::frameDifference(withoutTime(f, true), expected).empty(); },
                                "solved", &end));
    static const std::regex said("solved in [0-9]+:[0-9][0-9] with 1 hint");
    ASSERT_TRUE(showsFrameWhere([&](const Framebuffer& f) { return std::regex_match(test::textRow(f, player_layout::kMessageRow), said); },
                                "the solved message"));
    ASSERT_TRUE(type("e"));
    ASSERT_TRUE(endsWithStatus(0));
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(dir.path() / "state" / "ineq" / "positions")) kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(readFile(kept[0]).find("hints 1\n"), std::string::npos) << readFile(kept[0]);
}

struct ProgramCase {
    const char* name;
    const char* binary;
    const char* waitingText;  // row 1 of its first screen that waits for a key
};

void PrintTo(const ProgramCase& c, std::ostream* out) { *out << c.name; }

class IdleProgram : public ProgramWindow, public ::testing::WithParamInterface<ProgramCase> {};

TEST_P(IdleProgram, UsesAlmostNoCpuAndTheCloseButtonEndsItWithStatusZero) {
    const ProgramCase& c = GetParam();
    TempDir dir(c.name);
    ASSERT_TRUE(start(c.binary, dir.path()));
    const std::string waiting = c.waitingText;
    ASSERT_TRUE(showsFrameWhere([&](const Framebuffer& f) { return test::textRow(f, 1) == waiting; }, "waiting"));

    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    const auto begin = std::chrono::steady_clock::now();
    const long ticksBefore = cpuTicks(program_->pid());
    std::this_thread::sleep_for(5s);
    const long ticks = cpuTicks(program_->pid()) - ticksBefore;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    const double percent = 100.0 * double(ticks) / double(ticksPerSecond) / seconds;
    std::cout << c.name << " waiting for a key: " << percent << " % of a core (" << ticks << " ticks of 1/"
              << ticksPerSecond << " s in " << seconds << " s)\n";
    RecordProperty("idle_cpu_percent", std::to_string(percent));
    if (kCheckIdleCpu) {
        EXPECT_LT(percent, 1.0);
    }

    const std::optional<XWindow> w = window();
    ASSERT_TRUE(w) << "the window has gone";
    ASSERT_TRUE(x_->takesDeleteRequests(*w)) << "a window manager would have to kill the program";
    x_->requestClose(*w);
    EXPECT_TRUE(endsWithStatus(0));
}

INSTANTIATE_TEST_SUITE_P(EachProgram, IdleProgram,
                         ::testing::Values(ProgramCase{"solver", INEQ_SOLVER, "enter filename (max 8 characters):"},
                                           ProgramCase{"editor", INEQ_EDITOR, "load a puzzle from a file?"},
                                           ProgramCase{"generator", INEQ_GENERATOR, "do you want to save this?"},
                                           ProgramCase{"player", INEQ_PLAYER, "play a puzzle"}),
                         [](const ::testing::TestParamInfo<ProgramCase>& p) { return std::string(p.param.name); });

// Started with a puzzle file or a game ID (blanks around it, as pasted), the solver and the editor
// show the puzzle as they do once its file is loaded through their questions.
struct PuzzleArgument {
    const char* name;
    bool editor;  // else the solver
    bool gameId;  // else the file's path
};

void PrintTo(const PuzzleArgument& c, std::ostream* out) { *out << c.name; }

class StartedOnAPuzzle : public ProgramWindow, public ::testing::WithParamInterface<PuzzleArgument> {};

TEST_P(StartedOnAPuzzle, ShowsItAsAfterLoadingItsFile) {
    const PuzzleArgument& c = GetParam();
    const fs::path file = fs::path(INEQ_SOURCE_DIR) / "puzzles" / "pairs.txt";
    const std::string text = readFile(file);
    ASSERT_FALSE(text.empty());
    Framebuffer loaded;
    {
        test::ScratchDir scratch;
        scratch.write("pairs.txt", text);
        if (c.editor) {
            test::EditorRun e;
            e.script().keys("y").line("pairs");
            e.run();
            ASSERT_TRUE(e.pollsAfterScript);
            loaded = e.frame();
        } else {
            test::RecordingBackend recorded;
            recorded.script.keys("pairs\n");
            Screen screen(recorded);
            EXPECT_THROW(runSolver(screen), ScriptExhausted);
            loaded = screen.frame();
        }
    }
    const std::string argument = c.gameId ? "  " + gameIdOf(test::puzzleBoard(text)) + " \n" : file.string();
    TempDir dir(c.name);
    ASSERT_TRUE(start(c.editor ? INEQ_EDITOR : INEQ_SOLVER, dir.path(), false, {argument}));
    ASSERT_TRUE(shows(loaded, "started"));
    ASSERT_TRUE(type(c.editor ? "en" : "e"));
    EXPECT_TRUE(endsWithStatus(0));
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

INSTANTIATE_TEST_SUITE_P(Cases, StartedOnAPuzzle,
                         ::testing::Values(PuzzleArgument{"solver_file", false, false},
                                           PuzzleArgument{"solver_game_id", false, true},
                                           PuzzleArgument{"editor_file", true, false},
                                           PuzzleArgument{"editor_game_id", true, true}),
                         [](const ::testing::TestParamInfo<PuzzleArgument>& p) { return std::string(p.param.name); });

// A display number that no X server has taken.
std::string unservedDisplay() {
    for (int n = 5000;; ++n) {
        const std::string number = std::to_string(n);
        if (!fs::exists("/tmp/.X11-unix/X" + number) && !fs::exists("/tmp/.X" + number + "-lock")) return ":" + number;
    }
}

// Asked for help, given a wrong command line, or left without a display, each program answers on its
// standard streams and ends at once: no window is waited for.
TEST(CommandLine, EachProgramAnswersAndEndsWithoutAWindow) {
    const std::string unserved = unservedDisplay();
    struct Case {
        std::string what;
        std::vector<std::string> args{};
        std::vector<std::string> env{};  // on top of an environment without a display
        std::string puzzleFile{};        // a puzzle file of this name is put in the folder first
        int status = 0;
        std::string out{};               // how standard output begins; "": it stays empty
        std::string err{};               // standard error
        bool errBegins = false;          // err is how the one line of standard error begins
        const char* binary = nullptr;
    };
    struct Program {
        std::string name;
        const char* binary;
        bool takesPuzzle;
    };
    std::vector<Case> cases;
    for (const Program& p : {Program{"solver", INEQ_SOLVER, true}, Program{"editor", INEQ_EDITOR, true},
                             Program{"generator", INEQ_GENERATOR, false}, Program{"player", INEQ_PLAYER, true}}) {
        const std::string& name = p.name;
        const std::string usage = "usage: " + name + (p.takesPuzzle ? " [FILE | GAME-ID]" : "");
        const std::string usageError = usage + " (" + name + " --help tells more)\n";
        auto add = [&](Case c) {
            c.what = name + ": " + c.what;
            c.binary = p.binary;
            cases.push_back(std::move(c));
        };
        add({.what = "no display", .status = 1, .err = name + ": no display (DISPLAY is not set)\n"});
        add({.what = "a display no server serves",
             .env = {"DISPLAY=" + unserved},
             .status = 1,
             .err = name + ": no display (cannot open DISPLAY=" + unserved + ")\n"});
        add({.what = "--help", .args = {"--help"}, .out = usage + "\n"});
        add({.what = "-h with a display named", .args = {"-h"}, .env = {"DISPLAY=" + unserved}, .out = usage + "\n"});
        add({.what = "an unknown option",
             .args = {"--frobnicate"},
             .status = 2,
             .err = name + ": unknown option '--frobnicate'\n" + usageError});
        if (!p.takesPuzzle) {
            add({.what = "a puzzle",
                 .args = {"a.txt"},
                 .status = 2,
                 .err = name + ": takes no argument, but was given 'a.txt'\n" + usageError});
            continue;
        }
        add({.what = "a missing file", .args = {"absent.txt"}, .status = 1, .err = name + ": absent.txt: No such file or directory\n"});
        add({.what = "a game ID that cannot be read", .args = {"5:1,2"}, .status = 1, .err = name + ": game ID '5:1,2': ", .errBegins = true});
        add({.what = "two puzzles",
             .args = {"a.txt", "b.txt"},
             .status = 2,
             .err = name + ": one puzzle at most, but was given 2\n" + usageError});
        add({.what = "a file named after --", .args = {"--", "-x.txt"}, .status = 1, .err = name + ": -x.txt: No such file or directory\n"});
        // A colon makes an argument a game ID only where no file has its name: this one is read as a
        // puzzle, and then the window cannot be opened.
        add({.what = "a file with a colon in its name",
             .args = {"5:x.txt"},
             .puzzleFile = "5:x.txt",
             .status = 1,
             .err = name + ": no display (DISPLAY is not set)\n"});
    }
    fs::create_directories(kOutputDir / "logs");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir("command_line");
        if (!c.puzzleFile.empty())
            std::ofstream(dir.path() / c.puzzleFile, std::ios::binary) << readFile(fs::path(INEQ_SOURCE_DIR) / "puzzles" / "pairs.txt");
        Spawn launch;
        launch.argv = {c.binary};
        launch.argv.insert(launch.argv.end(), c.args.begin(), c.args.end());
        launch.cwd = dir.path();
        launch.env = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy"};
        if (kSanitized) {
            const char* options = std::getenv("ASAN_OPTIONS");
            launch.env.push_back(std::string("ASAN_OPTIONS=") + (options ? options : "") + ":detect_leaks=0");
        }
        launch.env.insert(launch.env.end(), c.env.begin(), c.env.end());
        const fs::path out = kOutputDir / "logs" / ("CommandLine-" + std::to_string(&c - cases.data()) + ".out");
        launch.log = out;
        launch.errorLog = out.string() + ".err";
        const std::optional<int> status = runCommand(launch, kExitTimeout);
        ASSERT_TRUE(status) << "still running " << kExitTimeout.count() << " s later";
        EXPECT_EQ(*status, c.status);
        const std::string stdoutText = readFile(out), stderrText = readFile(launch.errorLog);
        if (c.out.empty()) {
            EXPECT_EQ(stdoutText, "");
        } else {
            EXPECT_EQ(stdoutText.substr(0, c.out.size()), c.out);
            EXPECT_GT(stdoutText.size(), c.out.size()) << "the usage says nothing more";
        }
        if (c.errBegins) {
            EXPECT_EQ(stderrText.substr(0, c.err.size()), c.err);
            EXPECT_TRUE(std::count(stderrText.begin(), stderrText.end(), '\n') == 1 && stderrText.back() == '\n')
                << "not one line: " << stderrText;
        } else {
            EXPECT_EQ(stderrText, c.err);
        }
    }
}

}  // namespace
}  // namespace ineq::e2e
