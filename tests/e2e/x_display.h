// A private X server (Xvfb) for the end-to-end tests, with the few things a window manager and a
// person would do to a program's window: find it, look at it, type into it, resize it, close it.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/child_process.h"
#include "tests/e2e/picture.h"

typedef struct _XDisplay Display;

namespace ineq::e2e {

using XWindow = unsigned long;

class VirtualDisplay {
public:
    // Starts Xvfb on a display number it picks itself and connects to it; throws std::runtime_error,
    // naming the server's log, when either fails. The logs are logPrefix-Xvfb.log and
    // logPrefix-xdotool.log.
    explicit VirtualDisplay(const std::filesystem::path& logPrefix);
    // Disconnects and stops the server.
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const std::string& name() const { return name_; }  // ":N"
    std::pair<int, int> screenSize();                   // width and height of the root window

    // The viewable top-level window of process pid, if it has one. Callers ask again each time
    // rather than keep the answer, so that they never act on a window that has since gone.
    std::optional<XWindow> windowOf(int pid);
    // The same, once there is one; nullopt after timeout.
    std::optional<XWindow> waitForWindow(int pid, std::chrono::milliseconds timeout);
    // Gives the window the keyboard focus, as a window manager would on a click; false when the
    // server refuses.
    bool focus(XWindow window);
    // The window's pixels as the server holds them; nullopt when the window is gone or not viewable.
    std::optional<Image> capture(XWindow window);
    // Whether the window asks to be sent WM_DELETE_WINDOW rather than be killed by the window manager.
    bool takesDeleteRequests(XWindow window);
    // What a window manager does when the close button is pressed: a WM_DELETE_WINDOW client message.
    void requestClose(XWindow window);

    // Runs xdotool on this display; "" when it succeeded, else what went wrong with its output.
    std::string xdotool(const std::vector<std::string>& args);

private:
    std::unique_ptr<ChildProcess> server_;
    std::filesystem::path xdotoolLog_;
    std::string name_;
    Display* display_ = nullptr;
};

}  // namespace ineq::e2e
