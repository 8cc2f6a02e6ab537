#include "host/window/x_connection.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace XConnection {

namespace {

// Xlib's own handler prints a message and its exit handler ends the process; the render thread
// logs the loss itself once its call has failed.
int QuietIoError(::Display*) {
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
    XSetIOErrorHandler(QuietIoError);
    XSetIOErrorExitHandler(display, MarkLost, lost);
}

}  // namespace XConnection
