// The desktop backend: an SDL2 window showing the frame scaled up, the keyboard, the mouse and touch,
// and a square-wave beep.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "screen/backend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace ineq {

class SdlBackend final : public Backend {
public:
    // Opens a resizable window of the frame times scale; throws std::runtime_error "no display (...)"
    // when there is no display to open it on, and another when the window cannot be made.
    explicit SdlBackend(const char* title, int scale = 3);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    void present(const Framebuffer& frame) override;
    // Keys come from the text typed, the four keys without a character, the arrows and Delete (on
    // the keypad too, without Num Lock); a top-row digit typed with Shift as that digit, alternate.
    // A left or right button press, or a touch, on the picture is a press at the frame pixel under
    // it (right: secondary); one on the black around the picture is dropped.
    // Throws SessionEnded{0} once for each time the window is closed, after the keys typed before
    // the close, so a program may go on to ask a last question; after a quit request (SIGINT,
    // SIGTERM) it throws on every call.
    std::optional<Key> pollKey() override;
    // Silent, but still takes its time, when no audio device can be opened; cut short by a close or
    // a quit request, which the next poll reports.
    void beep(int hertz, int milliseconds) override;

private:
    void releaseAll();
    bool makeTexture();
    void handle(const SDL_Event& event);
    void pumpPending();
    bool pushKey(Key key);  // false when the buffer is full and the key is dropped
    void keyDown(const SDL_Event& event);
    void text(const char* utf8);
    // The frame pixel under a point of the window (in window coordinates), if the picture is there.
    std::optional<Key> pressAt(double windowX, double windowY, bool secondary) const;
    void redraw();
    void toggleFullscreen();
    bool openAudio();
    void waitPumping(std::uint64_t milliseconds);
    bool endPending() const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::vector<std::uint32_t> argb_;  // the last frame shown, for redraws and texture rebuilds
    bool coveringScreen_ = false;  // full screen made by hand: the window covers the display
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } windowed_;  // where the window stood before it covered the display
    std::deque<std::optional<Key>> keys_;  // nullopt: the window was closed at this point
    bool quit_ = false;                     // the program was told to quit: every poll reports it
    // Shift+digit arrives as a key down and then as its text: the text is the key's typed character
    // and no key of its own. Counting every push and take finds the key while it is queued.
    std::uint64_t pushed_ = 0, taken_ = 0;
    std::optional<std::uint64_t> awaitingText_;  // the number of the shifted digit its text is due for

    std::uint32_t audio_ = 0;  // SDL audio device id, 0 while none is open
    bool audioFailed_ = false;  // no device could be opened: do not try again on every beep
    int audioRate_ = 0;
    int audioChannels_ = 0;
    int audioBufferFrames_ = 0;
};

}  // namespace ineq
