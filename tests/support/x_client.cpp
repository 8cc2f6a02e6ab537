/*
 * Opens its own Xlib connection and acts on windows by id. FindWindow gives the id that the pixel,
 * pointer, map, close and focus calls take. Window management calls are flushed right away. MoveTo
 * and MouseButton use XSync, so the server has handled each step before the next one starts.
 * TapKey and MouseButton send synthetic input through the XTest extension.
 */
#include "tests/support/x_client.h"
#include "tests/support/mesa_leak_guard.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace TestSupport {

XClient::XClient(const std::string& displayName) {
    // The program under test draws with Mesa in this process.
    PinGlDriver();
    // Up to five attempts in a row, with no delay between them. Ok() reports whether one
    // succeeded.
    for (int attempt = 0; attempt < 5 && !display; ++attempt) display = XOpenDisplay(displayName.c_str());
}

XClient::~XClient() {
    if (display) XCloseDisplay(display);
}

unsigned long XClient::FindWindow(const std::string& title, int x) {
    ::Window root = DefaultRootWindow(display), parent, *children = nullptr;
    unsigned int count = 0;
    ::Window found = 0;
    // Only the root's direct children are searched, so only top-level windows can match.
    XQueryTree(display, root, &root, &parent, &children, &count);
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        char* name = nullptr;
        // Thanks to short-circuit evaluation, the name is fetched only for viewable windows at the
        // requested x.
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.x == x && attributes.map_state == IsViewable &&
            XFetchName(display, children[i], &name) && name && title == name)
            found = children[i];
        // Every fetched name is freed, whether it matched or not.
        if (name) XFree(name);
    }
    if (children) XFree(children);
    return found;
}

uint32_t XClient::PixelAt(unsigned long window, int x, int y) {
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0xdeadbeef;
    // Only the low 24 bits of the server pixel value are kept.
    uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0) & 0xffffff);
    XDestroyImage(image);
    return pixel;
}

std::vector<uint32_t> XClient::Capture(unsigned long window, int* width, int* height) {
    std::vector<uint32_t> pixels;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return pixels;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) return pixels;
    *width = attributes.width;
    *height = attributes.height;
    pixels.reserve(static_cast<size_t>(attributes.width) * attributes.height);
    // Row-major, top row first, so the index is y * width + x.
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
            pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y) & 0xffffff));
    XDestroyImage(image);
    return pixels;
}

void XClient::WarpPointer(unsigned long window, int x, int y) {
    // With source None, the pointer moves to (x, y) relative to the window, wherever it was
    // before.
    XWarpPointer(display, None, window, 0, 0, 0, 0, x, y);
    XFlush(display);
}

void XClient::Unmap(unsigned long window) {
    XUnmapWindow(display, window);
    XFlush(display);
}

void XClient::Map(unsigned long window) {
    XMapWindow(display, window);
    XFlush(display);
}

void XClient::SendClose(unsigned long window) {
    XEvent close = {};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    // The event goes straight to the window with no event mask, so it reaches the client that owns
    // the window.
    XSendEvent(display, window, False, NoEventMask, &close);
    XFlush(display);
}

void XClient::Focus(unsigned long window) {
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XFlush(display);
}

bool XClient::TapKey(const std::string& keySymbolName) {
    KeySym symbol = XStringToKeysym(keySymbolName.c_str());
    // An unknown name or a key symbol with no key in the current keymap gives code 0, and the
    // function reports false.
    KeyCode code = XKeysymToKeycode(display, symbol);
    if (!code) return false;
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
    return true;
}

void XClient::MoveTo(unsigned long window, int x, int y) {
    WarpPointer(window, x, y);
    // XSync waits until the server has handled the move, so a following button event happens at
    // the new spot.
    XSync(display, False);
}

void XClient::MouseButton(unsigned int button, bool down) {
    XTestFakeButtonEvent(display, button, down ? True : False, CurrentTime);
    XSync(display, False);
}

}  // namespace TestSupport
