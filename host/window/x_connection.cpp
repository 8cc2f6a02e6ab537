#include "host/window/x_connection.h"

#include <X11/Xlib.h>

#include <cstdlib>

#include "shared/debug/debug.h"

namespace XConnection {

namespace {

// Xlib's own handler prints a message and its exit handler ends the process; the render thread
// logs the loss itself once its call has failed.
int QuietIoError(::Display*) {
    return 0;
}

// Xlib's default for a failed request prints it and ends the process. A server going away
// frees our window before it closes the connection, so a swap in flight fails with
// GLXBadDrawable just before the connection is lost; the loss then ends the render loop in order.
// A few are logged; a request failing every frame would flood the log.
int LoggedProtocolError(::Display* display, XErrorEvent* event) {
    static std::atomic<int> logged{0};
    constexpr int kMaxLogged = 8;
    if (logged.fetch_add(1) >= kMaxLogged) return 0;
    char text[128] = "";
    XGetErrorText(display, event->error_code, text, sizeof(text));
    Log(kLogWarning, "Window", "X request %d.%d failed: %s", event->request_code, event->minor_code, text);
    return 0;
}

std::atomic<bool> anyLost{false};

void MarkLost(::Display*, void* flag) {
    static_cast<std::atomic<bool>*>(flag)->store(true);
    anyLost = true;
}

}  // namespace

bool CanOpenDisplay(std::string* name) {
    XInitThreads();
    ::Display* display = nullptr;
    for (int attempt = 0; attempt < 5 && !display; ++attempt) display = XOpenDisplay(nullptr);
    if (display) {
        XCloseDisplay(display);
        return true;
    }
    const char* value = getenv("DISPLAY");
    if (name) *name = value ? value : "";
    return false;
}

bool AnyLost() {
    return anyLost;
}

void WatchForLoss(::Display* display, std::atomic<bool>* lost) {
    if (!display || !lost) return;
    XSetErrorHandler(LoggedProtocolError);
    XSetIOErrorHandler(QuietIoError);
    XSetIOErrorExitHandler(display, MarkLost, lost);
}

}  // namespace XConnection
