/*
 * Runs a private Xvfb server and drives programs' windows on it. The constructor starts the
 * server, reads its display number from a pipe and opens one Xlib connection; it throws if a step
 * fails, so the methods use display_ without checking it. Window ids found by windowOf feed the
 * focus, capture and close methods, while xdotool runs as a separate process that reaches the same
 * server through DISPLAY. A window can vanish between two calls, so X errors land in lastXError,
 * which is shared by the whole process.
 */
#include "tests/e2e/x_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace ineq::e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Large enough for the biggest window size the tests ask for, wherever the program places it.
constexpr const char* kScreenGeometry = "2048x1536x24";

// Errors about windows that have just gone are expected: note them instead of ending the test.
int lastXError = 0;
// Xlib ignores the returned value, and a later error overwrites an earlier one. Requests are
// buffered, so a caller that wants the outcome clears lastXError first and reads it after a round
// trip to the server.
int noteXError(Display*, XErrorEvent* event) {
    lastXError = event->error_code;
    return 0;
}

// Keeps the last 2000 bytes, where the final errors are; a file that can't be opened gives an
// empty string.
std::string tailOf(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    return s.size() > 2000 ? s.substr(s.size() - 2000) : s;
}

// A colour channel of a pixel value, widened to 8 bits.
std::uint32_t channel(unsigned long pixel, unsigned long mask) {
    // An empty mask has no bits, so top would be 0 and the division below would fail. For mask
    // 0xF800 the shift is 11 and top is 31, so a field value of 16 becomes 16 * 255 / 31 = 131 and
    // 31 becomes 255.
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const unsigned long value = (pixel & mask) >> shift;
    const unsigned long top = (1UL << bits) - 1;
    return std::uint32_t(value * 255 / top);
}

}  // namespace

VirtualDisplay::VirtualDisplay(const fs::path& logPrefix) : xdotoolLog_(logPrefix.string() + "-xdotool.log") {
    const fs::path serverLog = logPrefix.string() + "-Xvfb.log";
    // Xvfb writes the number of the display it took to this pipe once it accepts clients.
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe for Xvfb");
    Spawn launch;
    launch.argv = {"Xvfb", "-displayfd", "3", "-screen", "0", kScreenGeometry, "-nolisten", "tcp", "-noreset"};
    launch.log = serverLog;
    launch.passFd = pipeFds[1];
    launch.deathSignal = SIGTERM;  // lets the server remove its lock file and socket
    try {
        server_ = std::make_unique<ChildProcess>(launch);
    } catch (...) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        throw;
    }
    // While this process held a write end, the read below would never see end of file if the
    // server died.
    close(pipeFds[1]);

    std::string number;
    // One deadline covers both reading the number and connecting, so a slow start leaves less time
    // for the connection.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    bool done = false;
    while (!done && std::chrono::steady_clock::now() < deadline) {
        pollfd p{pipeFds[0], POLLIN, 0};
        // The short wait brings the loop back to check the deadline even when the server stays
        // silent.
        if (poll(&p, 1, 100) <= 0) continue;
        char buffer[32];
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // the server closed the pipe without a number: it did not start
        // The number may arrive in pieces and counts only once its newline is read: "1" and then
        // "2\n" give display ":12".
        for (ssize_t i = 0; i < n && !done; ++i) {
            if (buffer[i] == '\n') {
                done = true;
            } else {
                number += buffer[i];
            }
        }
    }
    close(pipeFds[0]);
    if (!done || number.empty()) {
        const std::optional<int> status = server_->waitExit(0ms);
        std::string why = status && *status == 127 ? "Xvfb could not be run (scripts/install-deps.sh installs it)"
                                                   : "Xvfb did not report a display";
        throw std::runtime_error(why + "; its log " + serverLog.string() + ":\n" + tailOf(serverLog));
    }
    name_ = ":" + number;

    XSetErrorHandler(noteXError);
    while (!(display_ = XOpenDisplay(name_.c_str())) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(50ms);
    if (!display_) throw std::runtime_error("cannot connect to the X server on " + name_);
}

// The connection goes before the server, because Xlib by default ends the process when it finds
// its connection lost.
VirtualDisplay::~VirtualDisplay() {
    if (display_) XCloseDisplay(display_);
    server_.reset();
}

std::pair<int, int> VirtualDisplay::screenSize() {
    const int screen = DefaultScreen(display_);
    return {DisplayWidth(display_, screen), DisplayHeight(display_, screen)};
}

// Looks only at direct children of the root, from the bottom of the stack up, and returns the
// first viewable one whose _NET_WM_PID equals pid. A program that doesn't set that property is not
// found.
std::optional<XWindow> VirtualDisplay::windowOf(int pid) {
    const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", False);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::optional<XWindow> found;
    lastXError = 0;
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) return found;
    for (unsigned int i = 0; i < count && !found; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                               &after, &data) == Success &&
            data && format == 32 && items == 1) {
            XWindowAttributes a;
            // Xlib hands back format 32 items as C longs, even where a long has 64 bits, so the
            // data must be read as unsigned long and not as a 32-bit type.
            if (long(*reinterpret_cast<unsigned long*>(data)) == pid &&
                XGetWindowAttributes(display_, children[i], &a) && a.map_state == IsViewable)
                found = children[i];
        }
        if (data) XFree(data);
    }
    if (children) XFree(children);
    return found;
}

std::optional<XWindow> VirtualDisplay::waitForWindow(int pid, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const std::optional<XWindow> found = windowOf(pid);
        // The search comes before the deadline check, so even a zero timeout looks once.
        if (found || std::chrono::steady_clock::now() >= deadline) return found;
        std::this_thread::sleep_for(20ms);
    }
}

bool VirtualDisplay::focus(XWindow window) {
    Window focused = 0;
    int revert = 0;
    XGetInputFocus(display_, &focused, &revert);
    if (focused == window) return true;
    lastXError = 0;
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    // Waits until the server has handled the request, so that a refusal, such as for a window that
    // is not viewable, has reached lastXError before it is tested. Reading the focus back then
    // confirms the change.
    XSync(display_, False);
    XGetInputFocus(display_, &focused, &revert);
    return lastXError == 0 && focused == window;
}

std::optional<Image> VirtualDisplay::capture(XWindow window) {
    lastXError = 0;
    XWindowAttributes a;
    if (!XGetWindowAttributes(display_, window, &a) || lastXError != 0 || a.map_state != IsViewable)
        return std::nullopt;
    // The server refuses this with an error, giving null, if the window has gone since the check
    // above or reaches past the edge of the screen.
    XImage* image = XGetImage(display_, window, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    XSync(display_, False);
    if (!image) return std::nullopt;
    Image out{a.width, a.height, std::vector<std::uint32_t>(std::size_t(a.width) * std::size_t(a.height))};
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // Pixels are stored row by row as 0xRRGGBB: in a window 100 wide, x = 2, y = 1 is
            // entry 102. Going through the masks keeps the result independent of the server's own
            // channel order.
            out.rgb[std::size_t(y) * std::size_t(a.width) + std::size_t(x)] =
                channel(pixel, image->red_mask) << 16 | channel(pixel, image->green_mask) << 8 |
                channel(pixel, image->blue_mask);
        }
    // Frees the pixel data along with the structure.
    XDestroyImage(image);
    return out;
}

bool VirtualDisplay::takesDeleteRequests(XWindow window) {
    const Atom deleteAtom = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    Atom* protocols = nullptr;
    int count = 0;
    bool found = false;
    // Fails when the window has no WM_PROTOCOLS property, which leaves the answer false and
    // nothing to free.
    if (XGetWMProtocols(display_, window, &protocols, &count)) {
        for (int i = 0; i < count; ++i) found = found || protocols[i] == deleteAtom;
        XFree(protocols);
    }
    return found;
}

void VirtualDisplay::requestClose(XWindow window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With no event mask the message goes to the client that made the window, as the ICCCM asks.
    XSendEvent(display_, window, False, NoEventMask, &event);
    // Pushes the message out of Xlib's buffer and waits for the server to process it, not for the
    // program to react; callers must wait for the close themselves.
    XSync(display_, False);
}

std::string VirtualDisplay::xdotool(const std::vector<std::string>& args) {
    Spawn launch;
    launch.argv = {"xdotool"};
    launch.argv.insert(launch.argv.end(), args.begin(), args.end());
    launch.env = {"DISPLAY=" + name_};
    launch.log = xdotoolLog_;
    // An empty status means the time ran out, which the message below keeps apart from a failing
    // exit.
    const std::optional<int> status = runCommand(launch, 30s);
    if (status && *status == 0) return "";
    std::string command = "xdotool";
    for (const std::string& a : args) command += " " + a;
    std::string why = !status ? "did not end within 30 s" : *status == 127 ? "could not be run" : "failed";
    // For args {"key", "a"} and exit status 1 the text starts "xdotool key a failed (status 1): ",
    // followed by the end of the log.
    return command + " " + why + (status ? " (status " + std::to_string(*status) + ")" : "") + ": " +
           tailOf(xdotoolLog_);
}

}  // namespace ineq::e2e
