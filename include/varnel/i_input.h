// Keyboard and mouse state collected by the host's windows, read by plug-ins and hot keys.
#pragma once

#include <cstdint>

/// Key indices of IInput.
enum InputKey : uint32_t {
    kKeyOther = 0,  // every key not listed below, middle mouse button included
    kKeyMouseLeft = 1,
    kKeyMouseRight = 2,
    kKeyUp = 3,
    kKeyDown = 4,
    kKeyLeft = 5,
    kKeyRight = 6,
    kKeyF1 = 7,
    kKeyF2 = 8,
    kKeyPrintScreen = 9,
    kKeyCount = 10
};

class IInput {
public:
    /// The calling render thread's mouse position in its own window, pixels, y up from the
    /// bottom edge; (0, 0) on a thread that owns no window.
    virtual void GetMousePosition(int32_t* x, int32_t* y) = 0;
    /// True while the key's flag is set.
    virtual bool IsKeyDown(uint32_t key) = 0;
    /// True if the key's flag was set; clears it.
    virtual bool WasKeyPressed(uint32_t key) = 0;

protected:
    ~IInput() = default;
};
