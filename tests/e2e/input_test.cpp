// The SDL window's input in a private X server: clicks made with xdotool at window points arrive
// as presses at the frame pixels under them, at the opening scale, after a resize that letterboxes
// the picture and in full screen; a click on the black around the picture is no event; the arrows,
// Delete, the keypad and Shift+digit arrive as their kinds. The input_echo program prints each event.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "tests/e2e/child_process.h"
#include "tests/e2e/x_display.h"

namespace ineq::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Generous, for a machine busy with other builds and tests: every wait ends as soon as it can.
constexpr auto kTimeout = 60s;

const fs::path kOutputDir = INEQ_E2E_OUTPUT_DIR;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class WindowInput : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(kOutputDir / "logs");
        const std::string name = "WindowInput." + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
        try {
            x_ = std::make_unique<VirtualDisplay>(kOutputDir / "logs" / name);
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
        Spawn launch;
        launch.argv = {INEQ_INPUT_ECHO};
        launch.env = {"DISPLAY=" + x_->name(), "SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER", "XMODIFIERS", "WAYLAND_DISPLAY"};
        // Under the sanitizers, LeakSanitizer would report at exit what the system's libraries keep.
        const char* options = std::getenv("ASAN_OPTIONS");
        launch.env.push_back(std::string("ASAN_OPTIONS=") + (options ? options : "") + ":detect_leaks=0");
        // The process id keeps copies of the test run side by side (under stress, say) apart.
        events_ = kOutputDir / "logs" / (name + "-" + std::to_string(getpid()) + "-events.log");
        launch.log = events_;
        launch.errorLog = events_.string() + ".err";
        program_ = std::make_unique<ChildProcess>(launch);
        ASSERT_TRUE(x_->waitForWindow(program_->pid(), kTimeout)) << "no window of input_echo appeared";
    }
    void TearDown() override {
        program_.reset();
        x_.reset();
        if (!HasFailure()) {
            std::error_code ec;
            fs::remove(events_, ec);
            fs::remove(events_.string() + ".err", ec);
        }
    }

    // The program's window, waited for a while: on a loaded machine it can be between an unmap and
    // the next map at the moment it is asked for.
    std::string window() {
        const std::optional<XWindow> w = x_->waitForWindow(program_->pid(), 10s);
        return w ? std::to_string(*w) : "";
    }

    // Waits until the window is this size, as the X server has it.
    ::testing::AssertionResult hasSize(int width, int height) {
        const auto deadline = std::chrono::steady_clock::now() + kTimeout;
        std::string seen = "no picture";
        do {
            if (const std::optional<XWindow> w = x_->windowOf(program_->pid()))
                if (const std::optional<Image> picture = x_->capture(*w)) {
                    if (picture->width == width && picture->height == height) return ::testing::AssertionSuccess();
                    seen = std::to_string(picture->width) + "x" + std::to_string(picture->height);
                }
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return ::testing::AssertionFailure() << "the window is " << seen << ", not " << width << "x" << height;
    }

    // A click of this button (1 left, 3 right) at a point of the window: the pointer moved there first.
    ::testing::AssertionResult click(int x, int y, int button = 1) {
        const std::string w = window();
        if (w.empty()) return ::testing::AssertionFailure() << "the window has gone";
        const std::string error = x_->xdotool(
            {"mousemove", "--window", w, std::to_string(x), std::to_string(y), "click", std::to_string(button)});
        if (!error.empty()) return ::testing::AssertionFailure() << error;
        return ::testing::AssertionSuccess();
    }

    // Keys by their xdotool names, the window given the keyboard focus first.
    ::testing::AssertionResult keys(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            const auto deadline = std::chrono::steady_clock::now() + kTimeout;
            while (true) {
                if (const std::optional<XWindow> w = x_->windowOf(program_->pid()); w && x_->focus(*w)) break;
                if (std::chrono::steady_clock::now() > deadline)
                    return ::testing::AssertionFailure() << "the window did not get the keyboard focus";
                std::this_thread::sleep_for(20ms);
            }
            if (const std::string error = x_->xdotool({"key", name}); !error.empty())
                return ::testing::AssertionFailure() << error;
        }
        return ::testing::AssertionSuccess();
    }

    // Waits until the program has printed these next lines, and says what it printed instead.
    ::testing::AssertionResult printed(const std::vector<std::string>& next) {
        const std::size_t want = seen_ + next.size();
        const auto deadline = std::chrono::steady_clock::now() + kTimeout;
        std::vector<std::string> lines;
        do {
            lines = linesOf(readFile(events_));
            if (lines.size() >= want) break;
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < deadline);
        const std::vector<std::string> got(lines.begin() + std::ptrdiff_t(std::min(seen_, lines.size())),
                                           lines.begin() + std::ptrdiff_t(std::min(want, lines.size())));
        seen_ = want;
        if (got == next) return ::testing::AssertionSuccess();
        ::testing::AssertionResult r = ::testing::AssertionFailure() << "the program printed:";
        for (const std::string& line : got) r << "\n  " << line;
        r << "\ninstead of:";
        for (const std::string& line : next) r << "\n  " << line;
        return r << "\n(all it printed is in " << events_ << ")";
    }

    std::unique_ptr<VirtualDisplay> x_;
    std::unique_ptr<ChildProcess> program_;  // declared after the display, so it ends first
    fs::path events_;
    std::size_t seen_ = 0;  // lines of the program's output already compared
};

TEST_F(WindowInput, ClicksAndKeysArriveAsTheirEvents) {
    // As opened: 960x600, the frame at scale 3 from the corner.
    ASSERT_TRUE(hasSize(960, 600));
    ASSERT_TRUE(click(31, 61));
    ASSERT_TRUE(click(959, 599, 3));
    ASSERT_TRUE(printed({"press 10,20", "press 319,199 secondary"}));

    // Resized to 1000x700: still scale 3, centred 20 from the left and 50 from the top. The clicks on
    // the black around it give nothing, which the key after them shows.
    ASSERT_EQ(x_->xdotool({"windowsize", window(), "1000", "700"}), "");
    ASSERT_TRUE(hasSize(1000, 700));
    ASSERT_TRUE(click(20 + 3 * 100 + 2, 50 + 3 * 50 + 1));
    ASSERT_TRUE(click(10, 300));
    ASSERT_TRUE(click(500, 30, 3));
    ASSERT_TRUE(click(985, 300));
    ASSERT_TRUE(click(20, 50, 3));
    ASSERT_TRUE(keys({"a"}));
    ASSERT_TRUE(printed({"press 100,50", "press 0,0 secondary", "char 'a'"}));

    // Smaller than scale 3: scale 2, centred 30 across and 25 down.
    ASSERT_EQ(x_->xdotool({"windowsize", window(), "700", "450"}), "");
    ASSERT_TRUE(hasSize(700, 450));
    ASSERT_TRUE(click(30 + 2 * 319 + 1, 25 + 2 * 199 + 1));
    ASSERT_TRUE(click(29, 100));
    ASSERT_TRUE(keys({"b"}));
    ASSERT_TRUE(printed({"press 319,199", "char 'b'"}));

    // Full screen on this bare server is the window covering the screen (2048x1536): scale 6, the
    // picture 1920x1200, 64 from the left and 168 from the top.
    const auto [screenWidth, screenHeight] = x_->screenSize();
    ASSERT_EQ(screenWidth, 2048);
    ASSERT_EQ(screenHeight, 1536);
    ASSERT_TRUE(keys({"F11"}));
    ASSERT_TRUE(hasSize(2048, 1536));
    ASSERT_TRUE(click(64 + 6 * 160 + 5, 168 + 6 * 100));
    ASSERT_TRUE(click(63, 600));
    ASSERT_TRUE(click(1000, 167, 3));
    ASSERT_TRUE(click(64, 168, 3));
    ASSERT_TRUE(keys({"F11"}));
    ASSERT_TRUE(hasSize(700, 450));
    ASSERT_TRUE(printed({"press 160,100", "press 0,0 secondary"}));

    // The keys without a character, the keypad's arrows and Delete without Num Lock, shifted digits.
    ASSERT_TRUE(keys({"Up", "Down", "Left", "Right", "Delete", "KP_Up", "KP_Left", "KP_Delete", "shift+1", "shift+0",
                      "2", "exclam", "BackSpace", "Return"}));
    ASSERT_TRUE(printed({"up", "down", "left", "right", "delete", "up", "left", "delete", "char '1' shift '!'",
                         "char '0' shift ')'", "char '2'", "char '1' shift '!'", "backspace", "enter"}));
    ASSERT_TRUE(keys({"Escape"}));
    ASSERT_TRUE(printed({"escape"}));
    const std::optional<int> status = program_->waitExit(kTimeout);
    ASSERT_TRUE(status) << "input_echo still runs after Escape";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(linesOf(readFile(events_)).size(), seen_) << "more events than the test made";
}

}  // namespace
}  // namespace ineq::e2e
