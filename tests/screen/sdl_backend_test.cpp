// The SDL backend on SDL's dummy drivers: no display or sound card needed. The dummy video driver
// renders into the window surface, so the test reads back what the window shows.
#include "screen/sdl_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "screen/palette.h"
#include "tests/support/session.h"

namespace ineq {
namespace {

using Clock = std::chrono::steady_clock;

class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The dummy driver needs no display; with one named and no session bus running, the D-Bus
        // library SDL starts would try to launch a bus through X and leak in the attempt.
        if (const char* display = std::getenv("DISPLAY")) savedDisplay_ = display;
        unsetenv("DISPLAY");
    }
    void TearDown() override {
        if (savedDisplay_) setenv("DISPLAY", savedDisplay_->c_str(), 1);
    }

private:
    std::optional<std::string> savedDisplay_;
};

// The backend keeps its window private; it is the only window, so look it up by id.
SDL_Window* theWindow() {
    for (Uint32 id = 1; id < 1000; ++id)
        if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
    return nullptr;
}

// The colour the window shows at a pixel, as 0xRRGGBB.
std::uint32_t shownAt(int x, int y) {
    SDL_Surface* surface = SDL_GetWindowSurface(theWindow());
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return 0xDEAD;
    std::uint32_t value = 0;
    std::memcpy(&value, static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4, 4);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(value, surface->format, &r, &g, &b);
    return std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b;
}

void pushKeyDown(SDL_Keycode sym, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = sym;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
}

void pushText(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, text, sizeof event.text.text - 1);
    SDL_PushEvent(&event);
}

TEST_F(SdlBackendTest, WindowIsTheFrameTimesTheScale) {
    struct Case {
        int scale, width, height;
    };
    for (const Case c : {Case{3, 960, 600}, Case{2, 640, 400}, Case{0, 320, 200}}) {
        SCOPED_TRACE(c.scale);
        SdlBackend backend("Inequality test", c.scale);
        SDL_Window* window = theWindow();
        ASSERT_NE(window, nullptr);
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        EXPECT_STREQ(SDL_GetWindowTitle(window), "Inequality test");
        EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE, 0u);
    }
}

TEST_F(SdlBackendTest, FrameIsScaledByWholeFactorAndCentredOnResize) {
    SdlBackend backend("t");
    Framebuffer frame;
    frame.pset(0, 0, 15);
    frame.pset(1, 0, 4);
    frame.pset(319, 199, 9);
    backend.present(frame);

    // Window size, the factor that fits, and where the frame's top-left corner lands.
    struct Case {
        int width, height, factor, left, top;
    };
    const Case cases[] = {
        {960, 600, 3, 0, 0},    // as opened
        {1000, 700, 3, 20, 50},  // slack on both sides
        {700, 450, 2, 30, 25},   // too small for 3
        {1300, 610, 3, 170, 5},  // wide: height decides
        {700, 800, 2, 30, 200},  // tall: width decides
        {330, 205, 1, 5, 2},     // factor never drops below 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        SDL_SetWindowSize(theWindow(), c.width, c.height);
        EXPECT_EQ(backend.pollKey(), std::nullopt);  // handles the resize, which redraws the kept frame
        const int f = c.factor, x0 = c.left, y0 = c.top;
        EXPECT_EQ(shownAt(x0, y0), kPalette[15]);
        EXPECT_EQ(shownAt(x0 + f - 1, y0 + f - 1), kPalette[15]);
        EXPECT_EQ(shownAt(x0 + f, y0), kPalette[4]);
        EXPECT_EQ(shownAt(x0, y0 + f), kPalette[0]);
        EXPECT_EQ(shownAt(x0 + 320 * f - 1, y0 + 200 * f - 1), kPalette[9]);
        if (x0 > 0) {
            EXPECT_EQ(shownAt(x0 - 1, y0), 0u);
        }
        if (y0 > 0) {
            EXPECT_EQ(shownAt(x0, y0 - 1), 0u);
        }
        EXPECT_EQ(shownAt(x0 + 320 * f, y0 + 200 * f - 1), c.width > x0 + 320 * f ? 0u : 0xDEADu);
    }

    // A new frame replaces the old one everywhere it differs.
    frame.pset(0, 0, 2);
    backend.present(frame);
    EXPECT_EQ(shownAt(5, 2), kPalette[2]);
}

// Every event the backend has waiting, one line each (test::describe).
std::vector<std::string> waitingEvents(SdlBackend& backend) {
    std::vector<std::string> got;
    while (auto key = backend.pollKey()) got.push_back(test::describe(*key));
    return got;
}

TEST_F(SdlBackendTest, KeysComeFromTextInputAndTheKeysWithoutACharacter) {
    SdlBackend backend("t");
    pushText("aZ 9");
    pushKeyDown(SDLK_a, SDL_SCANCODE_A);  // a key with a character counts only through its text
    pushText("\xC3\xA9!");  // é is not ASCII: only the ! is a key
    pushKeyDown(SDLK_RETURN, SDL_SCANCODE_RETURN);
    pushKeyDown(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER);
    pushKeyDown(SDLK_F1, SDL_SCANCODE_F1);
    pushKeyDown(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
    pushKeyDown(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    pushKeyDown(SDLK_UP, SDL_SCANCODE_UP);
    pushKeyDown(SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_LSHIFT);
    pushKeyDown(SDLK_LEFT, SDL_SCANCODE_LEFT);
    pushKeyDown(SDLK_RIGHT, SDL_SCANCODE_RIGHT);
    pushKeyDown(SDLK_DELETE, SDL_SCANCODE_DELETE);
    // The keypad without Num Lock: its arrows and Delete; with it, its digits come as text.
    pushKeyDown(SDLK_KP_8, SDL_SCANCODE_KP_8);
    pushKeyDown(SDLK_KP_2, SDL_SCANCODE_KP_2);
    pushKeyDown(SDLK_KP_4, SDL_SCANCODE_KP_4);
    pushKeyDown(SDLK_KP_6, SDL_SCANCODE_KP_6);
    pushKeyDown(SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD);
    pushKeyDown(SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM);
    pushText("8");
    pushKeyDown(SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NUM);
    pushText(".");
    EXPECT_EQ(waitingEvents(backend),
              (std::vector<std::string>{"char 'a'", "char 'Z'", "char ' '", "char '9'", "char '!'", "enter", "enter",
                                        "backspace", "escape", "up", "down", "left", "right", "delete", "up", "down",
                                        "left", "right", "delete", "char '8'", "char '.'"}));
}

// A top-row digit with Shift is that digit, by the key's place, carrying what the layout typed for
// it; its text is no second key, even when the key has been taken before the text arrives.
TEST_F(SdlBackendTest, AShiftedDigitIsTheDigitWithWhatItTyped) {
    SdlBackend backend("t");
    pushKeyDown(SDLK_1, SDL_SCANCODE_1, KMOD_LSHIFT);
    pushText("!");
    pushKeyDown(SDLK_0, SDL_SCANCODE_0, KMOD_RSHIFT);
    pushText(")");
    pushKeyDown(SDLK_AMPERSAND, SDL_SCANCODE_1, KMOD_LSHIFT);  // a layout whose digits need Shift
    pushText("1");
    pushKeyDown(SDLK_3, SDL_SCANCODE_3, KMOD_LSHIFT);
    pushText("\xC2\xA7");  // § is not ASCII: the digit typed nothing a program could read
    pushKeyDown(SDLK_5, SDL_SCANCODE_5, KMOD_LSHIFT);  // no text at all, then another key
    pushKeyDown(SDLK_b, SDL_SCANCODE_B, KMOD_LSHIFT);
    pushText("B");
    pushKeyDown(SDLK_2, SDL_SCANCODE_2, KMOD_LSHIFT | KMOD_LCTRL);  // with Ctrl it is no shifted digit
    pushKeyDown(SDLK_7, SDL_SCANCODE_7, KMOD_NONE);                  // without Shift it types as ever
    pushText("7");
    EXPECT_EQ(waitingEvents(backend),
              (std::vector<std::string>{"char '1' shift '!'", "char '0' shift ')'", "char '1' shift '1'",
                                        "char '3' shift", "char '5' shift", "char 'B'", "char '7'"}));

    pushKeyDown(SDLK_4, SDL_SCANCODE_4, KMOD_LSHIFT);
    ASSERT_EQ(waitingEvents(backend), std::vector<std::string>{"char '4' shift"});
    pushText("$");
    EXPECT_EQ(waitingEvents(backend), std::vector<std::string>{});
}

void pushButton(int x, int y, Uint8 button, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.state = SDL_PRESSED;
    event.button.button = button;
    event.button.which = which;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

void pushFinger(float x, float y, SDL_TouchID touch = 1) {
    SDL_Event event{};
    event.type = SDL_FINGERDOWN;
    event.tfinger.touchId = touch;
    event.tfinger.fingerId = 1;
    event.tfinger.x = x;
    event.tfinger.y = y;
    SDL_PushEvent(&event);
}

// A press is the frame pixel under it, through the whole factor and the centring the window shows the
// frame with (FrameIsScaledByWholeFactorAndCentredOnResize); on the black around it, nothing.
TEST_F(SdlBackendTest, PressesAreTheFramePixelUnderThePointer) {
    SdlBackend backend("t");
    struct Case {
        int width, height;  // the window
        int x, y;           // the press, in the window
        const char* event;  // what it gives, "" for nothing
    };
    const Case cases[] = {
        {960, 600, 0, 0, "press 0,0"},
        {960, 600, 2, 2, "press 0,0"},
        {960, 600, 3, 5, "press 1,1"},
        {960, 600, 959, 599, "press 319,199"},
        {960, 600, 31, 61, "press 10,20"},
        {1000, 700, 19, 300, ""},  // left of the picture
        {1000, 700, 20, 50, "press 0,0"},
        {1000, 700, 979, 649, "press 319,199"},
        {1000, 700, 980, 300, ""},  // right of it
        {1000, 700, 500, 49, ""},   // above
        {1000, 700, 500, 650, ""},  // below
        {700, 450, 30, 25, "press 0,0"},
        {700, 450, 31, 26, "press 0,0"},
        {700, 450, 32, 27, "press 1,1"},
        {700, 450, 669, 424, "press 319,199"},
        {1300, 610, 169, 300, ""},
        {1300, 610, 170 + 3 * 160 + 2, 5 + 3 * 100, "press 160,100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.x) + "," +
                     std::to_string(c.y));
        SDL_SetWindowSize(theWindow(), c.width, c.height);
        ASSERT_EQ(waitingEvents(backend), std::vector<std::string>{});
        pushButton(c.x, c.y, SDL_BUTTON_LEFT);
        const std::vector<std::string> expected = *c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{};
        EXPECT_EQ(waitingEvents(backend), expected);
    }

    // The right button is the secondary press; the middle one, and a touch made into a mouse press,
    // give nothing; a finger is a press where it touches (the window is 1300x610 now).
    pushButton(170, 5, SDL_BUTTON_RIGHT);
    pushButton(170, 5, SDL_BUTTON_MIDDLE);
    pushButton(170, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    pushFinger(0.5f, 0.5f);
    pushFinger(0.05f, 0.5f);  // on the black at the left
    pushFinger(0.5f, 0.5f, SDL_MOUSE_TOUCHID);
    EXPECT_EQ(waitingEvents(backend), (std::vector<std::string>{"press 0,0 secondary", "press 160,100"}));
}

TEST_F(SdlBackendTest, IdlePollingSleepsInsteadOfSpinning) {
    SdlBackend backend("t");
    const auto start = Clock::now();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(backend.pollKey(), std::nullopt);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(50));
}

void pushClose() {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&event);
}

void pushQuit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

// What the next poll gives: a character, "" for no key, "<end>" for SessionEnded.
std::string nextPoll(SdlBackend& backend) {
    try {
        const std::optional<Key> key = backend.pollKey();
        return key ? std::string(1, key->ch) : "";
    } catch (const SessionEnded& ended) {
        return ended.status == 0 ? "<end>" : "<end " + std::to_string(ended.status) + ">";
    }
}

// A close is reported once, after the keys typed before it, so that a program can still ask a
// question; a quit request (a signal) is reported on every poll.
TEST_F(SdlBackendTest, ACloseEndsTheSessionOnceAQuitForGood) {
    SdlBackend backend("t");
    pushText("x");
    pushClose();
    pushText("y");
    EXPECT_EQ(nextPoll(backend), "x");
    EXPECT_EQ(nextPoll(backend), "<end>");
    EXPECT_EQ(nextPoll(backend), "y");
    EXPECT_EQ(nextPoll(backend), "");
    pushClose();
    EXPECT_EQ(nextPoll(backend), "<end>");

    // A close during a beep cuts it short; the poll after it reports the close.
    pushClose();
    const auto start = Clock::now();
    backend.beep(800, 2000);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1000));
    EXPECT_EQ(nextPoll(backend), "<end>");

    pushQuit();
    EXPECT_EQ(nextPoll(backend), "<end>");
    EXPECT_EQ(nextPoll(backend), "<end>");
}

TEST_F(SdlBackendTest, BeepTakesItsTimeWithOrWithoutSound) {
    for (const char* driver : {"dummy", "no-such-driver"}) {
        SCOPED_TRACE(driver);
        setenv("SDL_AUDIODRIVER", driver, 1);
        SdlBackend backend("t");
        const auto start = Clock::now();
        EXPECT_NO_THROW(backend.beep(800, 60));
        const auto took = Clock::now() - start;
        EXPECT_GE(took, std::chrono::milliseconds(55));
        EXPECT_LT(took, std::chrono::milliseconds(1000));  // well short of the backend giving up on the device
    }
}

// SDL's disk driver writes what the device plays to a file: a square wave of f Hz for t ms has
// 2*f*t/1000 half-periods whatever sample rate or channel count the device picked.
TEST_F(SdlBackendTest, BeepIsASquareWaveOfTheGivenPitchAndLength) {
    struct Case {
        int hertz, milliseconds, halfPeriods;
    };
    for (const Case c : {Case{800, 100, 160}, Case{440, 250, 220}}) {
        SCOPED_TRACE(c.hertz);
        const std::string path = ::testing::TempDir() + "ineq_beep_" + std::to_string(getpid()) + ".raw";
        std::remove(path.c_str());
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
        {
            SdlBackend backend("t");
            backend.beep(c.hertz, c.milliseconds);
        }  // the file is complete once the device is closed
        std::ifstream in(path, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::vector<std::int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);

        std::size_t first = 0, last = samples.size();
        while (first < last && samples[first] == 0) ++first;
        while (last > first && samples[last - 1] == 0) --last;
        ASSERT_LT(first, last) << "no sound written";
        std::vector<std::size_t> runs{1};
        for (std::size_t i = first + 1; i < last; ++i) {
            ASSERT_TRUE(samples[i] == samples[first] || samples[i] == -samples[first]) << "not two levels at " << i;
            if (samples[i] == samples[i - 1]) ++runs.back();
            else runs.push_back(1);
        }
        EXPECT_GT(std::abs(int(samples[first])), 1000);  // audible
        EXPECT_LT(std::abs(int(samples[first])), 16384);  // and not at full blast
        EXPECT_NEAR(double(runs.size()), c.halfPeriods, 1.0);
        for (std::size_t i = 1; i + 1 < runs.size(); ++i)
            EXPECT_LE(std::max(runs[i], runs[0]) - std::min(runs[i], runs[0]), 2u) << "uneven half-period " << i;
        std::remove(path.c_str());
    }
}

}  // namespace
}  // namespace ineq
