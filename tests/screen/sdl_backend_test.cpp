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

void pushKeyDown(SDL_Keycode sym) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = sym;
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

TEST_F(SdlBackendTest, KeysComeFromTextInputAndTheFourSpecialKeys) {
    SdlBackend backend("t");
    pushText("aZ 9");
    pushKeyDown(SDLK_a);  // a key with a character counts only through its text
    pushText("\xC3\xA9!");  // é is not ASCII: only the ! is a key
    pushKeyDown(SDLK_RETURN);
    pushKeyDown(SDLK_KP_ENTER);
    pushKeyDown(SDLK_F1);
    pushKeyDown(SDLK_LEFT);
    pushKeyDown(SDLK_BACKSPACE);
    pushKeyDown(SDLK_ESCAPE);

    std::string got;
    while (auto key = backend.pollKey()) {
        switch (key->kind) {
        case Key::Kind::Char: got += key->ch; break;
        case Key::Kind::Enter: got += "<enter>"; break;
        case Key::Kind::Backspace: got += "<bs>"; break;
        case Key::Kind::Escape: got += "<esc>"; break;
        }
    }
    EXPECT_EQ(got, "aZ 9!<enter><enter><bs><esc>");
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
