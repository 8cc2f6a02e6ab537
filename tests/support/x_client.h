// A test's own connection to an X server, to look at and poke the program's windows the way a
// user or window manager would: find, read pixels, move the pointer, minimise, close, type keys.
// It hides the X headers, whose Font and Window names clash with the program's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct _XDisplay;

namespace TestSupport {

class XClient {
public:
    explicit XClient(const std::string& displayName);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool Ok() const { return display != nullptr; }
    /// The shown top-level window with this title whose left edge is at x, or 0.
    unsigned long FindWindow(const std::string& title, int x);
    /// 0xRRGGBB of a window pixel (y from the top), or 0xdeadbeef.
    uint32_t PixelAt(unsigned long window, int x, int y);
    /// Every pixel of a window as 0xRRGGBB, rows top-down; empty on failure.
    std::vector<uint32_t> Capture(unsigned long window, int* width, int* height);
    void WarpPointer(unsigned long window, int x, int y);
    void Unmap(unsigned long window);
    void Map(unsigned long window);
    /// Asks the window to close, as a window manager's close button does.
    void SendClose(unsigned long window);
    void Focus(unsigned long window);
    /// Presses and releases a key by its X key symbol name ("F1", "Print") through XTest.
    bool TapKey(const std::string& keySymbolName);
    /// Moves the pointer to window pixel (x, y from the top) and presses or releases a mouse
    /// button there through XTest (1 left, 3 right), as a hand on the mouse does.
    void MoveTo(unsigned long window, int x, int y);
    void MouseButton(unsigned int button, bool down);

private:
    ::_XDisplay* display = nullptr;
};

}  // namespace TestSupport
