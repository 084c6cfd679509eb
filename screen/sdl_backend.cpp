#include "screen/sdl_backend.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "screen/palette.h"

namespace ineq {

namespace {

constexpr std::size_t kMaxQueuedKeys = 64;  // like a keyboard buffer: keys beyond it are dropped
// How long an empty poll sleeps waiting for an event. Any event ends the wait at once, so a longer
// wait costs no response time; each wake-up costs SDL some 50 to 80 us, so 10 ms came near 1 % of a core.
constexpr int kIdleWaitMs = 50;
constexpr int kBeepAmplitude = 6000;        // of 32767: audible without being harsh

// Where a window of this many pixels shows the frame: the largest whole factor that fits, centred;
// whatever is left over stays black.
SDL_Rect pictureIn(int width, int height) {
    const int factor = std::max(1, std::min(width / kScreenWidth, height / kScreenHeight));
    return {(width - kScreenWidth * factor) / 2, (height - kScreenHeight * factor) / 2, kScreenWidth * factor,
            kScreenHeight * factor};
}

std::runtime_error sdlFailure(const char* what) {
    return std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

// ALSA's library prints every error to stderr unless it is given a handler, and SDL gives it none:
// without a sound card a beep would fill the terminal. The library loaded here is the one SDL's
// ALSA driver gets later (one copy per process), so its handler is set before SDL uses it; the
// library stays loaded, since it keeps the handler. Where there is no ALSA, nothing happens.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void quietAlsa() {
    static const bool loaded = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!alsa) return false;
        using SetHandler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
        SetHandler setHandler = nullptr;
        // POSIX's way to take a function from dlsym; a cast between object and function pointers is not C++.
        void* symbol = dlsym(alsa, "snd_lib_error_set_handler");
        static_assert(sizeof symbol == sizeof setHandler);
        std::memcpy(&setHandler, &symbol, sizeof symbol);
        if (setHandler) setHandler(ignoreAlsaError);
        return true;
    }();
    (void)loaded;
}

#if defined(SDL_VIDEO_DRIVER_X11)
int xErrors = 0;
int countXError(Display*, XErrorEvent*) {
    ++xErrors;
    return 0;
}

// The 32-bit items of a window property; empty when it is missing or the window has gone.
std::vector<unsigned long> xProperty(Display* display, Window window, const char* name, Atom type) {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4096, False, type, &actualType,
                           &format, &count, &after, &data) == Success &&
        data && format == 32) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        items.assign(values, values + count);
    }
    if (data) XFree(data);
    return items;
}

// Whether a running window manager of the freedesktop kind offers the full-screen state: it names a
// window of its own on the root window, which names itself back while the manager runs.
bool x11ManagerDoesFullscreen(Display* display) {
    XSync(display, False);
    xErrors = 0;
    auto* const previous = XSetErrorHandler(countXError);  // a stale check window must not end the program
    const Window root = DefaultRootWindow(display);
    const auto check = xProperty(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    bool offered = false;
    if (!check.empty() && check[0] != 0 &&
        xProperty(display, check[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW) == check) {
        const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
        const auto supported = xProperty(display, root, "_NET_SUPPORTED", XA_ATOM);
        offered = std::find(supported.begin(), supported.end(), fullscreen) != supported.end();
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    return offered && xErrors == 0;
}
#endif

// Whether the platform makes a window full screen when SDL asks. Only a bare X server, or a window
// manager without that state, does not, and SDL then believes in a size the window never gets.
bool platformDoesFullscreen(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        return x11ManagerDoesFullscreen(info.info.x11.display);
#endif
    (void)window;
    return true;
}

// Starts SDL's video on a display: the driver SDL_VIDEODRIVER names, else X11 where DISPLAY is set,
// else Wayland where WAYLAND_DISPLAY is. Left to itself SDL falls back to a driver that shows
// nothing, and the program would wait for keys that can never come.
void startVideo() {
    if (const char* asked = std::getenv("SDL_VIDEODRIVER"); asked && *asked) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            throw std::runtime_error(std::string("no display (SDL_VIDEODRIVER=") + asked + ": " + SDL_GetError() + ")");
        return;
    }
    std::string tried;
    for (const auto& [variable, driver] : {std::pair{"DISPLAY", "x11"}, std::pair{"WAYLAND_DISPLAY", "wayland"}}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        if (SDL_Init(SDL_INIT_VIDEO) == 0) return;
        tried += std::string(tried.empty() ? "cannot open " : " nor ") + variable + "=" + value;
    }
    throw std::runtime_error("no display (" + (tried.empty() ? std::string("DISPLAY is not set") : tried) + ")");
}

}  // namespace

SdlBackend::SdlBackend(const char* title, int scale) : argb_(std::size_t(kScreenWidth) * kScreenHeight, 0xFF000000u) {
    // A closed window is reported as such and not also as a quit, which SDL keeps for signals.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A click that gives the window the focus is a press too: left alone, SDL drops it.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    startVideo();
    // Only whole-number scale factors are used, so nearest-neighbour keeps every pixel sharp.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    scale = std::max(scale, 1);
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * scale,
                               kScreenHeight * scale, SDL_WINDOW_RESIZABLE);
    if (window_) {
        SDL_SetWindowMinimumSize(window_, kScreenWidth, kScreenHeight);
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
    }
    if (!window_ || !renderer_ || !makeTexture()) {
        std::runtime_error failure = sdlFailure("cannot open the SDL window");
        releaseAll();
        throw failure;
    }
    SDL_StartTextInput();
    redraw();
}

SdlBackend::~SdlBackend() { releaseAll(); }

void SdlBackend::releaseAll() {
    if (audio_) SDL_CloseAudioDevice(audio_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    audio_ = 0;
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    SDL_Quit();
}

bool SdlBackend::makeTexture() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                                 kScreenHeight);
    if (!texture_) return false;
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    SDL_UpdateTexture(texture_, nullptr, argb_.data(), kScreenWidth * int(sizeof(std::uint32_t)));
    return true;
}

void SdlBackend::present(const Framebuffer& frame) {
    std::uint32_t argbOf[16];
    for (int i = 0; i < 16; ++i) argbOf[i] = 0xFF000000u | kPalette[i];
    const std::uint8_t* px = frame.pixels();
    for (std::size_t i = 0; i < argb_.size(); ++i) argb_[i] = argbOf[px[i] & 15];
    if (texture_) SDL_UpdateTexture(texture_, nullptr, argb_.data(), kScreenWidth * int(sizeof(std::uint32_t)));
    redraw();
}

void SdlBackend::redraw() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return;
    const SDL_Rect target = pictureIn(w, h);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (texture_) SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
}

void SdlBackend::toggleFullscreen() {
    if (coveringScreen_) {
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        coveringScreen_ = false;
    } else if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0) {
        SDL_SetWindowFullscreen(window_, 0);
    } else if (platformDoesFullscreen(window_)) {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        // Nobody would honour the full-screen state: a borderless window the size of the display
        // looks the same, and its size is real, so the picture is scaled to what is shown.
        SDL_Rect display{};
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0) return;
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
        coveringScreen_ = true;
    }
    redraw();
}

bool SdlBackend::pushKey(Key key) {
    awaitingText_.reset();  // a later event: the shifted digit before it typed no text
    if (keys_.size() >= kMaxQueuedKeys) return false;
    keys_.push_back(key);
    ++pushed_;
    return true;
}

std::optional<Key> SdlBackend::pressAt(double windowX, double windowY, bool secondary) const {
    int windowW = 0, windowH = 0, w = 0, h = 0;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    if (windowW <= 0 || windowH <= 0 || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return std::nullopt;
    // Window coordinates to the renderer's pixels, which differ where the display scales windows.
    const double px = windowX * w / windowW, py = windowY * h / windowH;
    const SDL_Rect picture = pictureIn(w, h);
    if (px < picture.x || py < picture.y || px >= picture.x + picture.w || py >= picture.y + picture.h)
        return std::nullopt;
    const int factor = picture.w / kScreenWidth;
    const int x = std::min(kScreenWidth - 1, int((px - picture.x) / factor));
    const int y = std::min(kScreenHeight - 1, int((py - picture.y) / factor));
    return Key::press(x, y, secondary);
}

void SdlBackend::text(const char* utf8) {
    if (awaitingText_) {
        // The text of a shifted digit: its typed character, if the key is still queued (it may have
        // been taken already, or dropped from a full buffer).
        const std::uint64_t number = *awaitingText_;
        awaitingText_.reset();
        if (number >= taken_ && number < pushed_) {
            std::optional<Key>& key = keys_[std::size_t(number - taken_)];
            const auto byte = static_cast<unsigned char>(utf8[0]);
            if (key && byte >= 0x20 && byte < 0x7F) key->typed = char(byte);
        }
        return;
    }
    // UTF-8 text: ASCII printables become keys, bytes of other characters are skipped.
    for (const char* p = utf8; *p; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        if (byte >= 0x20 && byte < 0x7F) pushKey(Key::character(char(byte)));
    }
}

void SdlBackend::keyDown(const SDL_Event& event) {
    awaitingText_.reset();  // any later key: the shifted digit before it typed no text
    const SDL_Keysym& keysym = event.key.keysym;
    const bool numLock = (keysym.mod & KMOD_NUM) != 0;
    switch (keysym.scancode) {
    // Without Num Lock the keypad's digits are its arrows and its point is Delete; with it they type.
    case SDL_SCANCODE_KP_8:
        if (!numLock) pushKey(Key::of(Key::Kind::Up));
        return;
    case SDL_SCANCODE_KP_2:
        if (!numLock) pushKey(Key::of(Key::Kind::Down));
        return;
    case SDL_SCANCODE_KP_4:
        if (!numLock) pushKey(Key::of(Key::Kind::Left));
        return;
    case SDL_SCANCODE_KP_6:
        if (!numLock) pushKey(Key::of(Key::Kind::Right));
        return;
    case SDL_SCANCODE_KP_PERIOD:
        if (!numLock) pushKey(Key::of(Key::Kind::Delete));
        return;
    default:
        break;
    }
    // A top-row digit with Shift alone is that digit, by the key's place, whatever the layout types.
    if (keysym.scancode >= SDL_SCANCODE_1 && keysym.scancode <= SDL_SCANCODE_0 && (keysym.mod & KMOD_SHIFT) != 0 &&
        (keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI | KMOD_MODE)) == 0) {
        const char digit = keysym.scancode == SDL_SCANCODE_0 ? '0' : char('1' + (keysym.scancode - SDL_SCANCODE_1));
        // Its text is swallowed even when the buffer had no room for the key.
        awaitingText_ = pushKey(Key::shiftedDigit(digit, 0)) ? pushed_ - 1 : pushed_;
        return;
    }
    switch (keysym.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        pushKey(Key::enter());
        break;
    case SDLK_BACKSPACE:
        pushKey(Key::backspace());
        break;
    case SDLK_ESCAPE:
        pushKey(Key::escape());
        break;
    case SDLK_DELETE:
        pushKey(Key::of(Key::Kind::Delete));
        break;
    case SDLK_UP:
        pushKey(Key::of(Key::Kind::Up));
        break;
    case SDLK_DOWN:
        pushKey(Key::of(Key::Kind::Down));
        break;
    case SDLK_LEFT:
        pushKey(Key::of(Key::Kind::Left));
        break;
    case SDLK_RIGHT:
        pushKey(Key::of(Key::Kind::Right));
        break;
    case SDLK_F11:
        if (!event.key.repeat) toggleFullscreen();
        break;
    default:  // keys with a character arrive as text input; the rest mean nothing to the programs
        break;
    }
}

void SdlBackend::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        quit_ = true;
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            keys_.push_back(std::nullopt);  // never dropped, however full the buffer
            ++pushed_;
            awaitingText_.reset();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            redraw();
            break;
        default:
            break;
        }
        break;
    case SDL_RENDER_DEVICE_RESET:  // every texture is gone and must be made again
        makeTexture();
        redraw();
        break;
    case SDL_RENDER_TARGETS_RESET:
        redraw();
        break;
    case SDL_TEXTINPUT:
        text(event.text.text);
        break;
    case SDL_KEYDOWN:
        keyDown(event);
        break;
    case SDL_MOUSEBUTTONDOWN:
        // A touch also comes as a mouse press, which its finger event below already reports.
        if (event.button.which != SDL_TOUCH_MOUSEID &&
            (event.button.button == SDL_BUTTON_LEFT || event.button.button == SDL_BUTTON_RIGHT))
            if (const std::optional<Key> press =
                    pressAt(event.button.x, event.button.y, event.button.button == SDL_BUTTON_RIGHT))
                pushKey(*press);
        break;
    case SDL_FINGERDOWN:
        // Fingers made up from the mouse are the mouse's presses again.
        if (event.tfinger.touchId != SDL_MOUSE_TOUCHID) {
            int w = 0, h = 0;
            SDL_GetWindowSize(window_, &w, &h);
            if (const std::optional<Key> press = pressAt(double(event.tfinger.x) * w, double(event.tfinger.y) * h, false))
                pushKey(*press);
        }
        break;
    case SDL_AUDIODEVICEREMOVED:
        // An unplugged output device: drop it so the next beep opens whatever is there now.
        if (!event.adevice.iscapture && audio_ != 0 && event.adevice.which == audio_) {
            SDL_CloseAudioDevice(audio_);
            audio_ = 0;
        }
        break;
    default:
        break;
    }
}

void SdlBackend::pumpPending() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
}

bool SdlBackend::endPending() const {
    return quit_ || std::find(keys_.begin(), keys_.end(), std::nullopt) != keys_.end();
}

std::optional<Key> SdlBackend::pollKey() {
    if (!keys_.empty()) {
        pumpPending();
    } else {
        // The wait returns at once with any event already pending, and otherwise sleeps briefly:
        // that is what keeps a program polling in a loop from spinning a core.
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, kIdleWaitMs)) {
            handle(event);
            pumpPending();
        }
    }
    if (quit_) throw SessionEnded{0};
    if (keys_.empty()) return std::nullopt;
    const std::optional<Key> key = keys_.front();
    keys_.pop_front();
    ++taken_;
    if (!key) throw SessionEnded{0};
    return key;
}

void SdlBackend::waitPumping(std::uint64_t milliseconds) {
    const std::uint64_t deadline = SDL_GetTicks64() + milliseconds;
    while (!endPending()) {
        const std::uint64_t now = SDL_GetTicks64();
        if (now >= deadline) break;
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, int(std::min<std::uint64_t>(deadline - now, kIdleWaitMs)))) handle(event);
    }
}

bool SdlBackend::openAudio() {
    if (audio_) return true;
    if (audioFailed_) return false;
    quietAlsa();
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        audioFailed_ = true;
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = nullptr;  // fed with SDL_QueueAudio
    SDL_AudioSpec have{};
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                 SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (audio_ != 0 && (have.freq <= 0 || have.channels == 0)) {
        SDL_CloseAudioDevice(audio_);
        audio_ = 0;
    }
    if (audio_ == 0) {
        audioFailed_ = true;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    audioRate_ = have.freq;
    audioChannels_ = have.channels;
    audioBufferFrames_ = have.samples;
    return true;
}

void SdlBackend::beep(int hertz, int milliseconds) {
    if (milliseconds <= 0) return;
    if (hertz <= 0 || !openAudio()) {
        // No sound to make, but the pause the program expects still happens.
        waitPumping(std::uint64_t(milliseconds));
        return;
    }
    const std::int64_t rate = audioRate_;
    const std::int64_t freq = std::min<std::int64_t>(hertz, rate / 2);  // nothing above Nyquist can be played
    const std::int64_t totalFrames = rate * milliseconds / 1000;
    const std::int64_t chunkFrames = rate / 20;
    const Uint32 bytesPerFrame = Uint32(audioChannels_) * Uint32(sizeof(Sint16));
    const Uint32 queueAhead = bytesPerFrame * Uint32(rate / 10);
    // A device that stops draining its queue must not hang the program.
    const std::uint64_t giveUpAt = SDL_GetTicks64() + std::uint64_t(milliseconds) + 1000;

    SDL_ClearQueuedAudio(audio_);
    SDL_PauseAudioDevice(audio_, 0);
    std::vector<Sint16> chunk;
    std::int64_t made = 0;
    while (audio_ != 0 && !endPending() && SDL_GetTicks64() < giveUpAt) {
        // The tone is made a chunk at a time, about a tenth of a second ahead of the device.
        while (made < totalFrames && SDL_GetQueuedAudioSize(audio_) < queueAhead) {
            const std::int64_t frames = std::min(chunkFrames, totalFrames - made);
            chunk.resize(std::size_t(frames) * std::size_t(audioChannels_));
            for (std::int64_t i = 0; i < frames; ++i) {
                // Which half of its period this frame falls in, counted exactly in whole numbers.
                const bool high = ((2 * (made + i) * freq) / rate) % 2 == 0;
                const Sint16 sample = Sint16(high ? kBeepAmplitude : -kBeepAmplitude);
                std::fill_n(chunk.begin() + i * audioChannels_, audioChannels_, sample);
            }
            if (SDL_QueueAudio(audio_, chunk.data(), Uint32(chunk.size() * sizeof(Sint16))) != 0) {
                made = totalFrames;  // the device refuses more: end the tone here
                break;
            }
            made += frames;
        }
        if (made >= totalFrames && SDL_GetQueuedAudioSize(audio_) == 0) {
            // The queue is empty once the device holds the last buffer; let that buffer play out.
            waitPumping(std::uint64_t(audioBufferFrames_) * 1000 / std::uint64_t(rate) + 1);
            break;
        }
        pumpPending();
        SDL_Delay(5);
    }
    if (audio_ != 0) {
        SDL_ClearQueuedAudio(audio_);
        SDL_PauseAudioDevice(audio_, 1);  // a paused device leaves the sound server idle between beeps
    }
}

}  // namespace ineq
